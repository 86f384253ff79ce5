#pragma once
// What a printer puts on paper, whatever language it was told in: the
// characters struck at their places, the dots of graphics passes, and the
// sheets they fall on. The printer languages move a Carriage; finished
// pages go to a PageSink (the PDF or the text writer).
//
// Places are in inches from the top left corner of the sheet. A character's
// place is the top left corner of its cell; for the text writer it also has
// a line (line feeds since the top of the page) and a column (characters
// since the left edge, whatever their pitch).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kw::printer {

// How a character is struck.
struct Style {
    double pitch = 0.1;  // the advance of one character, in inches
    bool bold = false;   // emphasized or double-strike
    bool italic = false;
    bool underline = false;
};

struct Mark {
    double x = 0;
    double y = 0;
    int line = 0;
    int column = 0;
    std::uint8_t byte = ' ';  // code page 437
    Style style;
};

// One pass of the print head's pins: a row of dot columns, each column a
// bit set with bit 0 the top pin.
struct DotBand {
    double x = 0;            // left of the first column
    double y = 0;            // top of the top pin
    double columnPitch = 0;  // inches from one column to the next
    double pinPitch = 0;     // inches from one pin to the next, also a dot's size
    int pins = 8;
    std::vector<std::uint32_t> columns;
};

// A count of characters (or lines) from a distance measured in them, kept
// within what a page can hold.
int ColumnOf(double characters);

struct Sheet {
    double width = 8.5;
    double height = 11.0;
};

// Paper sizes a printout may be rendered on. A card is an index card, 5
// inches wide and 3 high, fed as a continuous form of its own height.
enum class Paper { Letter, A4, Card };
Sheet SheetOf(Paper paper);

// The length of the continuous form a dot-matrix printer feeds: 11 inches
// (66 lines), on card stock the card itself (18 lines).
double FormLengthOn(Paper paper);

struct Page {
    Sheet sheet;
    std::vector<Mark> marks;
    std::vector<DotBand> bands;
    int lines = 0;         // lines fed on the page
    bool ejected = false;  // sent out by a form feed or the end of the form, not by the end of the input

    bool inked() const;
    // The right edge of the rightmost ink, in inches.
    double inkRight() const;
};

class PageSink {
public:
    // A document stops taking pages once it is this large.
    static constexpr std::size_t kLargestDocument = 256u << 20;

    virtual ~PageSink() = default;
    virtual void page(const Page& page) = 0;
};

// What a printout tells its user besides the pages: sequences it did not
// know, text that fell off the carriage, input that ended inside a command.
// Each note once, and only so many; the end of the input is always told.
class Notes {
public:
    static constexpr std::size_t kMost = 20;

    void add(const std::string& note);
    // A code only the other printer language knows; the note (none when
    // empty) is added as any other, and each such code is counted.
    void foreignCode(const std::string& note);
    int foreignCodes() const { return foreignCodes_; }
    // The input ended inside a command.
    void endOfInput(const std::string& note);
    std::vector<std::string> list() const;

private:
    std::vector<std::string> list_;
    std::set<std::string> seen_;
    bool full_ = false;
    std::string ending_;
    int foreignCodes_ = 0;
};

// Where the lines of a sheet go. On continuous paper a line whose cell
// starts at or below `bottom` falls on the next form, as far below its top
// as it went past this one's bottom. On cut sheets a line that does not end
// above `bottom` goes to the top of the next sheet.
struct Form {
    Sheet sheet;
    double top = 0;
    double bottom = 11.0;
    bool continuous = true;
};

// The print head over the paper: where the next character falls, and the
// page being printed. The printer languages decide how far each command
// moves it.
class Carriage {
public:
    // The widest carriage made: ink further right is cut.
    static constexpr double kWidest = 24.0;
    // A printout stops after this many pages.
    static constexpr int kMostPages = 10000;
    // A page stops taking characters after this many, and a line after
    // this many columns (a dense page of wide compressed lines, each
    // printed over four times, holds a tenth of them): overprinting or
    // moving the head without end cannot fill the memory.
    static constexpr std::size_t kMostMarks = 200'000;
    static constexpr int kMostColumns = 1000;
    // Lines fed without moving the paper count no further than this.
    static constexpr int kMostLines = 10'000;

    Carriage(PageSink& sink, const Form& form, Notes& notes);

    // The form for the next lines; a page without ink takes its sheet at once.
    void setForm(const Form& form);
    const Form& form() const { return form_; }

    double x() const { return x_; }
    int column() const { return column_; }
    double y() const { return y_; }
    int line() const { return line_; }

    // Moves the head along the line.
    void moveTo(double x, int column);
    // Strikes a character at the head; the head moves on by its pitch.
    void strike(std::uint8_t byte, const Style& style);
    // A graphics pass at the head; the head moves past its last column.
    void dots(DotBand band);

    // Moves the paper forward by dy inches; `newLine` when this starts a new
    // line of text. Passing the bottom of the form starts the next page.
    void feed(double dy, bool newLine);
    // Moves the paper back, not above the top of this page.
    void reverse(double dy);
    // Puts the head at y on this page (not below the sheet), `line` lines
    // from its top.
    void setY(double y, int line);
    // Ejects the page, inked or not; the head goes to the top of the next.
    void formFeed();
    // Ejects the page only when something is printed on it.
    void ejectIfInked();
    // The end of the input: the last page goes out when it has ink.
    void finish();

    bool stopped() const { return stopped_; }

private:
    void eject();
    void startPage();

    PageSink& sink_;
    Form form_;
    Notes& notes_;
    Page page_;
    double x_ = 0;
    int column_ = 0;
    double y_ = 0;
    int line_ = 0;
    int pages_ = 0;
    bool stopped_ = false;
};

}  // namespace kw::printer
