/*
 * Builds tree chart pages in memory and turns a finished page into Epson printer bytes. Each line
 * is a blank-filled string of 402 characters, addressed by line and column from 1. The drawing
 * code starts lines and puts text and strokes on them, then calls prepareLines to turn crossings
 * in the connector columns into joined characters. takePage then cuts off at most one page, and
 * any overflow becomes the top of the next page. SidewaysPage prints such a page turned a quarter,
 * each character as its 11-byte dot pattern.
 */
#include "kinward/reports/tree_canvas.h"

#include <algorithm>
#include <array>

#include "common/settings/options.h"
#include "kinward/reports/sideways_patterns.h"

namespace kw {

namespace {

constexpr char kEsc = 27;
// Pages shorter than this get a left margin so the chart sits on the sheet.
constexpr int kMarginLines = 62;
// Each pattern is followed by three more graphics columns, so every chart line costs 14 bytes in
// the graphics run.
constexpr int kSpacerBytes = 3;

char ByteOf(std::uint8_t code) { return static_cast<char>(code); }

}  // namespace

// The braces follow the LineChars field order (vertical, horizontal, corner, verticalRight,
// horizontalDown), and each option value is cut to its low byte.
LineChars LineChars::fromOptions(const Options& options) {
    auto code = [](int v) { return static_cast<std::uint8_t>(v); };
    return {code(options.verticalChar()), code(options.horizontalChar()), code(options.cornerChar()),
            code(options.verticalRightChar()), code(options.horizontalDownChar())};
}

int TreeCanvas::startLine() {
    lines_.emplace_back(static_cast<std::size_t>(kWidth), ' ');
    return used();
}

// Positions off the canvas are ignored. The text is cut to the room left, so a row always keeps
// 402 characters: "abcde" put at column 400 replaces three characters with "abc".
void TreeCanvas::put(int line, int column, std::string_view text) {
    if (line < 1 || line > used() || column < 1 || column > kWidth) return;
    std::string& row = lines_[static_cast<std::size_t>(line - 1)];
    const std::size_t room = static_cast<std::size_t>(kWidth - column + 1);
    row.replace(static_cast<std::size_t>(column - 1), std::min(room, text.size()), text.substr(0, room));
}

char TreeCanvas::at(int line, int column) const {
    if (line < 1 || line > used() || column < 1 || column > kWidth) return ' ';
    return lines_[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(column - 1)];
}

void TreeCanvas::prepareLines(std::span<const int> connectorColumns, const LineChars& chars, bool finalLines) {
    const char vertical = ByteOf(chars.vertical);
    const char horizontal = ByteOf(chars.horizontal);
    // A page that is not final leaves its last line alone, because the line below it, where a
    // further sibling or spouse may go, is not drawn yet. The final call does that line too,
    // against the blank that at returns past the end.
    const int last = finalLines ? used() : used() - 1;
    for (int k = 1; k <= last; ++k) {
        for (int column : connectorColumns) {
            const char here = at(k, column);
            // Lines are joined from the top down, so line k+1 is still unjoined here. A joined
            // stroke no longer equals the plain horizontal or vertical character, so joining a
            // line a second time changes nothing.
            const bool verticalBelow = at(k + 1, column) == vertical;
            if (here == horizontal && verticalBelow) {
                put(k, column, ByteOf(chars.horizontalDown));
            } else if (here == vertical && at(k, column + 1) == horizontal) {
                put(k, column, ByteOf(verticalBelow ? chars.verticalRight : chars.corner));
            }
        }
    }
}

std::vector<std::string> TreeCanvas::takePage() {
    const auto take = static_cast<std::ptrdiff_t>(std::min(used(), pageLines_));
    std::vector<std::string> page(lines_.begin(), lines_.begin() + take);
    lines_.erase(lines_.begin(), lines_.begin() + take);
    return page;
}

namespace {

// The pattern of a character and whether it is a line character.
struct Pattern {
    int index = 0;
    bool line = false;
};

Pattern PatternFor(std::uint8_t code, const LineChars& printed) {
    // The four roles the options may change draw with their standard shapes.
    std::array<std::uint8_t, 11> lineCodes = kSidewaysLineCodes;
    lineCodes[1] = printed.vertical;
    lineCodes[2] = printed.corner;
    lineCodes[3] = printed.verticalRight;
    lineCodes[4] = printed.horizontalDown;
    for (std::size_t i = 0; i < lineCodes.size(); ++i)
        if (code == lineCodes[i]) return {kSidewaysTextPatterns + static_cast<int>(i), true};
    // Codes 32 to 168 index the text patterns from 0, so 'A' (65) takes pattern 33. Any other code
    // falls back to pattern 0 with blank spacers.
    if (code >= 32 && code < 32 + kSidewaysTextPatterns) return {code - 32, false};
    return {};
}

}  // namespace

std::string SidewaysPage(const std::vector<std::string>& page, int columns, std::span<const std::uint8_t> patterns,
                         const LineChars& printed, int graphicsSpacing) {
    const int lines = static_cast<int>(page.size());
    // With 66 lines this is 924 bytes, which ESC L below receives as the pair 156, 3, low byte
    // first.
    const int graphicsBytes = lines * (kSidewaysPatternBytes + kSpacerBytes);
    // ESC 3 sets the printer's line spacing from graphicsSpacing's low byte, and ESC 2 at the end
    // sets the default spacing back.
    std::string out{kEsc, '3', static_cast<char>(graphicsSpacing & 0xFF)};
    for (int c = 1; c <= columns; ++c) {
        const auto at = static_cast<std::size_t>(c - 1);
        const bool inked = std::any_of(page.begin(), page.end(),
                                       [at](const std::string& line) { return at < line.size() && line[at] != ' '; });
        if (inked) {
            // Blanks shift a short page's graphics along the printed line: a 40-line page gets 22.
            if (lines < kMarginLines) out.append(static_cast<std::size_t>(kMarginLines - lines), ' ');
            out += {kEsc, 'L', static_cast<char>(graphicsBytes & 0xFF), static_cast<char>(graphicsBytes >> 8)};
            // Going from the last chart line to the first turns the page a quarter, with the
            // page's top at the far end of each printed line.
            for (auto line = page.rbegin(); line != page.rend(); ++line) {
                const auto code = static_cast<std::uint8_t>(at < line->size() ? (*line)[at] : ' ');
                const Pattern p = PatternFor(code, printed);
                const auto* bytes = patterns.data() + p.index * kSidewaysPatternBytes;
                out.append(reinterpret_cast<const char*>(bytes), kSidewaysPatternBytes);
                // A line character's last pattern byte fills its three spacer columns, so strokes
                // run on into the neighbouring character; other characters get blank columns.
                out.append(kSpacerBytes, p.line ? static_cast<char>(bytes[kSidewaysPatternBytes - 1]) : '\0');
            }
        }
        // A column with nothing in it still ends a printed line, which keeps the spacing between
        // the other columns.
        out += "\r\n";
    }
    out += "\r\n";
    out += {kEsc, '2', '\r', '\f'};
    return out;
}

}  // namespace kw
