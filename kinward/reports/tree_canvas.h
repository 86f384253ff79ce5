#pragma once
// The tree chart's page canvas: lines of 402 characters, blank-filled, built
// in memory a page at a time. A page holds a fixed number of chart lines;
// lines drawn beyond it are the overflow, carried to the top of the next
// page. Also the connectors between a parent and its children, and the
// printer's Epson 8-dot graphics form of a page printed sideways.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class Options;

// The five line-drawing characters the chart is drawn with.
struct LineChars {
    std::uint8_t vertical = 179;
    std::uint8_t horizontal = 196;
    std::uint8_t corner = 192;
    std::uint8_t verticalRight = 195;
    std::uint8_t horizontalDown = 194;

    // The screen always uses these.
    static LineChars standard() { return {}; }
    // Printed output uses the options' characters.
    static LineChars fromOptions(const Options& options);
};

class TreeCanvas {
public:
    static constexpr int kWidth = 402;

    explicit TreeCanvas(int pageLines) : pageLines_(pageLines) {}

    int pageLines() const { return pageLines_; }
    // Lines drawn on this page so far, overflow included.
    int used() const { return static_cast<int>(lines_.size()); }
    // More lines than the page holds: the page is ready to be finished.
    bool overfull() const { return used() > pageLines_; }

    // Starts a blank line below the last one; returns its number (from 1).
    int startLine();
    // Writes text at (line, column), both from 1; what passes column 402 is cut.
    void put(int line, int column, std::string_view text);
    void put(int line, int column, char c) { put(line, column, std::string_view(&c, 1)); }
    // A character; a blank outside the drawn lines.
    char at(int line, int column) const;
    const std::string& line(int n) const { return lines_[static_cast<std::size_t>(n - 1)]; }

    // Joins the strokes in the connector columns: a horizontal character
    // with a vertical one below becomes horizontal-and-down; a vertical one
    // with a horizontal one to its right becomes the corner, or
    // vertical-and-right when a vertical continues below. Every line but
    // the last is done (its line below is drawn already); finalLines also
    // does the last, against the blank below the chart's end.
    void prepareLines(std::span<const int> connectorColumns, const LineChars& chars, bool finalLines);

    // Takes the page's lines off the canvas (at most pageLines); what lies
    // beyond moves to the top for the next page.
    std::vector<std::string> takePage();

private:
    int pageLines_;
    std::vector<std::string> lines_;
};

// A page printed sideways on an Epson graphics printer: one printed line per
// character column (columns 1 to `columns`), the page's lines from the last
// to the first across it, each character as its 11-byte pattern and 3 bytes
// that space it from the line above (a line character's top row repeated,
// so strokes join). patterns holds at least kSidewaysFileBytes bytes;
// printed names the option characters that have line patterns.
std::string SidewaysPage(const std::vector<std::string>& page, int columns, std::span<const std::uint8_t> patterns,
                         const LineChars& printed, int graphicsSpacing);

}  // namespace kw
