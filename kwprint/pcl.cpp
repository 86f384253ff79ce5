/*
 * Interprets a LaserJet PCL byte stream and drives a Carriage that places characters on cut
 * sheets. run() sends each ESC to escape(), which splits two-character codes from parameterised
 * sequences parsed by ReadPclSequence and dispatched through apply(). It sends every other byte to
 * control(), which handles the control codes and strikes printable bytes. Page state lives in
 * Pcl's fields: paper, orientation, margins, text length, fonts, HMI and VMI. Whenever the
 * vertical layout changes, form() is rebuilt and handed to the carriage through setForm(). Codes
 * that are not handled are reported to Notes and skipped.
 */
#include "kwprint/pcl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "kwprint/byte_reader.h"
#include "kwprint/epson.h"
#include "kwprint/pcl_grammar.h"

namespace kw::printer {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr double kMargin = 0.5;           // default top and bottom margins
constexpr double kPortraitOffset = 0.25;  // unprintable strip left of column 0
constexpr double kLandscapeOffset = 0.2;
// Cap on cursor positions saved by ESC &f0S; pushOrPop ignores pushes once the stack holds this
// many.
constexpr std::size_t kDeepestStack = 20;

// Groups of parameterised sequences this printer knows (fonts, raster
// graphics, macros, patterns ...): what they do not change on the page is
// ignored without a note.
constexpr std::array<std::string_view, 27> kKnownGroups{
    "&l", "&k", "&a", "*p", "&u", "&d", "&f", "&s", "(s", ")s", "(", ")", "*c", "*t",
    "*r", "*b", "*v", "*o", "*g", "*m", "*l", "*i", "&p", "&n", "&b", "&r", "%",
};

// Attributes of the primary or secondary font; selecting a font turns its pitch into the HMI as
// 1/pitch, so 10 gives 0.1 inch per character.
struct Font {
    double pitch = 10;  // characters per inch
    bool bold = false;
    bool italic = false;
};

// A cursor saved by push: x and y in inches, with the carriage's column and line so a pop restores
// both counts.
struct Position {
    double x, y;
    int column, line;
};

// Packs the three characters into one int so apply() can switch on them, and fontOf() reads the
// parameterised character back with key >> 16. For example Key('&','l','O') = 38·65536 + 108·256 +
// 79 = 2518095. A sequence with no group keeps the middle byte 0, as in Key('%', 0, 'B').
constexpr int Key(char parameterised, char group, char parameter) {
    return (static_cast<unsigned char>(parameterised) << 16) | (static_cast<unsigned char>(group) << 8) |
           static_cast<unsigned char>(parameter);
}

class Pcl {
public:
    // carriage_ is built from form(), which reads landscape_, perforationSkip_, topMargin_ and
    // textLength_; these fields and paper_ are declared before carriage_, so they are already
    // initialised when it is built.
    Pcl(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes)
        : in_(bytes), paper_(SheetOf(paper)), notes_(notes), carriage_(sink, form(), notes) {
        home();
    }

    // The loop ends at the end of input or once the carriage reports it has stopped; finish() is
    // called in both cases.
    void run() {
        while (!carriage_.stopped()) {
            auto byte = in_.next();
            if (!byte) break;
            if (*byte == kEsc)
                escape();
            else
                control(*byte);
        }
        carriage_.finish();
    }

private:
    // Landscape swaps width and height, so all layout arithmetic works in the rotated frame;
    // Letter 8.5×11 becomes 11×8.5.
    Sheet sheet() const { return landscape_ ? Sheet{paper_.height, paper_.width} : paper_; }
    double origin() const { return landscape_ ? kLandscapeOffset : kPortraitOffset; }
    // With perforation skip on, text stops at the top margin plus the text length. On portrait
    // Letter defaults that is 0.5 + 10 = 10.5. With it off, text runs to the sheet's bottom edge.
    double textBottom() const { return perforationSkip_ ? topMargin_ + textLength_ : sheet().height; }
    const Font& font() const { return secondary_ ? secondaryFont_ : primaryFont_; }

    // The vertical limits the carriage breaks pages by; continuous is false because PCL prints on
    // cut sheets.
    Form form() const {
        Form f;
        f.sheet = sheet();
        f.top = topMargin_;
        f.bottom = textBottom();
        f.continuous = false;
        return f;
    }

    // The margins and text length a page of this size and orientation
    // starts with.
    void defaultMargins() {
        topMargin_ = kMargin;
        // Legal (14 inches) gives 13 inches, i.e. 78 lines at 6 per inch.
        textLength_ = sheet().height - 2 * kMargin;
        leftMargin_ = 0;
    }

    // ESC E: the inked page is ejected first, so it finishes under the old layout. paper_ is kept,
    // so a size chosen by ESC &lA survives the reset.
    void reset() {
        carriage_.ejectIfInked();
        landscape_ = false;
        primaryFont_ = secondaryFont_ = Font{};
        secondary_ = false;
        // 0.1 inch per character is 10 per inch; 1/6 inch per line is 6 lines per inch.
        hmi_ = 0.1;
        vmi_ = 1.0 / 6;
        perforationSkip_ = true;
        lineTermination_ = 0;
        underline_ = false;
        unitsPerInch_ = 300;
        stack_.clear();
        defaultMargins();
        // The form must be rebuilt after the margins change and before home(), which reads
        // topMargin_ and leftMargin_.
        carriage_.setForm(form());
        home();
    }

    void home() {
        carriage_.setY(topMargin_, 0);
        carriageReturn();
    }

    // Column counted in HMI steps from the left edge of the printable area. For example x = 1.25
    // portrait with HMI 0.1 gives (1.25 − 0.25)/0.1 = 10. An HMI of 0 gives column 0 instead of
    // dividing by zero.
    int columnAt(double x) const { return hmi_ > 0 ? ColumnOf((x - origin()) / hmi_) : 0; }
    void moveTo(double x) {
        // The cursor is never placed left of the unprintable strip.
        x = std::max(x, origin());
        carriage_.moveTo(x, columnAt(x));
    }
    void moveDown(double y) {
        const double top = topMargin_;
        // The line is counted in VMI steps from the top margin; with a VMI of 0 the current line
        // number is kept.
        carriage_.setY(y, vmi_ > 0 ? ColumnOf((y - top) / vmi_) : carriage_.line());
    }

    void carriageReturn() { moveTo(origin() + leftMargin_); }

    void lineFeed() { carriage_.feed(vmi_, true); }

    void control(std::uint8_t byte) {
        switch (byte) {
        // Backspace moves one HMI left but stops at the left margin.
        case 8: moveTo(std::max(carriage_.x() - hmi_, origin() + leftMargin_)); break;
        case 9: {
            // Tab stops every 8 columns from the left margin.
            const double every = 8 * hmi_;
            // A zero HMI would make every stop zero and divide by it.
            if (every <= 0) break;
            // The tiny addition makes a cursor already on a stop (e.g. 0.8 computed as 0.7999999)
            // go on to the next stop at 1.6 instead of staying.
            const double from = carriage_.x() - origin() - leftMargin_ + 1e-9;
            moveTo(origin() + leftMargin_ + (std::floor(from / every) + 1) * every);
            break;
        }
        case 10:
            // Line termination modes 2 and 3 add a carriage return before LF and FF.
            if (lineTermination_ >= 2) carriageReturn();
            lineFeed();
            break;
        case 12:
            if (lineTermination_ >= 2) carriageReturn();
            carriage_.formFeed();
            break;
        case 13:
            carriageReturn();
            // Modes 1 and 3 add a line feed after CR.
            if (lineTermination_ == 1 || lineTermination_ == 3) lineFeed();
            break;
        // SO selects the secondary font and SI the primary one.
        case 14: selectFont(true); break;
        case 15: selectFont(false); break;
        default:
            // Other control bytes below 32 are dropped silently.
            if (byte >= 32) strike(byte);
            break;
        }
    }

    void strike(std::uint8_t byte) {
        Style s;
        // The character's width is the current HMI, not the font's pitch, so an ESC &kH spacing
        // applies to every font.
        s.pitch = hmi_;
        s.bold = font().bold;
        s.italic = font().italic;
        s.underline = underline_;
        carriage_.strike(byte, s);
    }

    void selectFont(bool secondary) {
        secondary_ = secondary;
        // Selecting a font replaces any HMI set by ESC &kH with that font's own spacing.
        hmi_ = 1.0 / font().pitch;
    }

    void escape() {
        // The byte is only peeked, so when it does not start a sequence it stays unread and run()
        // prints it as an ordinary byte.
        auto next = in_.peek();
        if (!next) {
            notes_.endOfInput("the input ends with an ESC");
            return;
        }
        const std::uint8_t c = *next;
        // Bytes 33–47 start a parameterised sequence; 48–126 make a two-character code.
        if (IsParameterised(c)) {
            in_.next();
            parameterised(static_cast<char>(c));
        } else if (c >= 48 && c <= 126) {
            in_.next();
            twoCharacter(c);
        } else {
            // Not a sequence: the byte after ESC is read as itself.
            const std::string note = CommandName("ESC", c) + " is not a sequence; the ESC was skipped";
            if (IsEpsonCode(c))
                notes_.foreignCode(note);
            else
                notes_.add(note);
        }
    }

    void twoCharacter(std::uint8_t c) {
        switch (c) {
        case 'E': reset(); break;
        // Only the left margin is cleared; the cursor stays where it is.
        case '9': leftMargin_ = 0; break;
        // ESC = is a half line feed.
        case '=': carriage_.feed(vmi_ / 2, false); break;
        case 'Y':  // display functions and self test print nothing here
        case 'Z':
        case 'z':
        // The Epson reset of the print-strings menu, and the Epson bold-off
        // code the options hold by default: a LaserJet passes them over, but
        // they tell of Epson codes all the same.
        case '@':
        // foreignCode() raises the count that NotesFor in printout.cpp compares with its threshold
        // to suggest the other printer language.
        case 'F': notes_.foreignCode(""); break;
        default:
            if (IsEpsonCode(c))
                notes_.foreignCode(CommandName("ESC", c) + " is an Epson code; it was skipped");
            else
                notes_.add(CommandName("ESC", c) + " is not a known code; it was skipped");
            break;
        }
    }

    void parameterised(char p) {
        // Even an unknown group is read to its end, so its values and data bytes are not printed
        // as text.
        const PclSequence sequence = ReadPclSequence(in_, p);
        // With no group the name is just the parameterised character: ESC (10U gives "(".
        const std::string groupName = sequence.group ? std::string{p, sequence.group} : std::string{p};
        const bool known = std::find(kKnownGroups.begin(), kKnownGroups.end(), groupName) != kKnownGroups.end();
        if (!known) notes_.add("ESC " + groupName + " is not a known group of codes; it was skipped");
        for (const PclParameter& parameter : sequence.parameters) {
            // Once the carriage stops, the remaining parameters are dropped.
            if (carriage_.stopped()) return;
            if (known) apply(Key(p, sequence.group, parameter.letter), parameter.value);
            // Transparent print data is printed as it is, control codes too.
            if (parameter.letter == 'X')
                for (char b : parameter.data) strike(static_cast<std::uint8_t>(b));
        }
        // Input that ends inside the sequence goes to endOfInput(); other grammar problems become
        // ordinary notes.
        if (sequence.cutShort)
            notes_.endOfInput(sequence.problem);
        else if (!sequence.problem.empty())
            notes_.add(sequence.problem);
    }

    void apply(int key, const PclValue& v) {
        // The grammar clamps values to ±32767; a missing value reads as 0.
        const double n = v.number;
        switch (key) {
        case Key('&', 'l', 'O'):
            carriage_.ejectIfInked();
            // Odd values (1, 3) select landscape. The inked page is ejected first, and the margins
            // return to their defaults for the new frame.
            landscape_ = static_cast<int>(n) % 2 == 1;
            newPageLayout();
            break;
        case Key('&', 'l', 'A'): pageSize(static_cast<int>(n)); break;
        case Key('&', 'l', 'H'): carriage_.ejectIfInked(); break;
        case Key('&', 'l', 'C'):
            // VMI in 1/48 inch: 8 gives 1/6 inch.
            if (n >= 0) vmi_ = n / 48;
            break;
        case Key('&', 'l', 'D'):
            // Only these lines-per-inch values change the VMI; ESC &l8D gives 0.125 inch, while 5
            // is ignored.
            for (int lpi : {1, 2, 3, 4, 6, 8, 12, 16, 24, 48})
                if (n == lpi) vmi_ = 1.0 / lpi;
            break;
        case Key('&', 'l', 'E'):
            // Top margin in lines at the current VMI. The text length is recomputed to leave half
            // an inch at the bottom, but never less than one line. ESC &l2E on Letter gives a top
            // of 1/3 inch and 11 − 1/3 − 0.5 ≈ 10.17 inches of text.
            if (n >= 0 && n * vmi_ < sheet().height) {
                topMargin_ = n * vmi_;
                textLength_ = std::max(vmi_, sheet().height - topMargin_ - kMargin);
                carriage_.setForm(form());
            }
            break;
        case Key('&', 'l', 'F'):
            // Text length in lines; it is rejected if it would run past the sheet's bottom.
            if (n > 0 && topMargin_ + n * vmi_ <= sheet().height) {
                textLength_ = n * vmi_;
                carriage_.setForm(form());
            }
            break;
        case Key('&', 'l', 'L'):
            perforationSkip_ = n != 0;
            carriage_.setForm(form());
            break;
        case Key('&', 'k', 'H'):
            // HMI in 1/120 inch: 12 gives 0.1 inch, 10 characters per inch.
            if (n >= 0) hmi_ = n / 120;
            break;
        case Key('&', 'k', 'S'): pitchMode(static_cast<int>(n)); break;
        case Key('&', 'k', 'G'):
            if (n >= 0 && n <= 3) lineTermination_ = static_cast<int>(n);
            break;
        // Columns use the current HMI, H uses decipoints (1/720 inch), and *pX uses the units set
        // by ESC &uD.
        case Key('&', 'a', 'C'): horizontal(v, hmi_); break;
        case Key('&', 'a', 'H'): horizontal(v, 1.0 / 720); break;
        case Key('*', 'p', 'X'): horizontal(v, 1.0 / unitsPerInch_); break;
        case Key('&', 'a', 'R'):
            // A signed row count moves from the current position and line; an unsigned one counts
            // from the top margin and sets the line number to the row itself.
            if (v.signedValue) {
                carriage_.setY(carriage_.y() + n * vmi_, carriage_.line() + static_cast<int>(n));
            } else {
                carriage_.setY(topMargin_ + n * vmi_, static_cast<int>(n));
            }
            break;
        case Key('&', 'a', 'V'): vertical(v, 1.0 / 720); break;
        case Key('*', 'p', 'Y'): vertical(v, 1.0 / unitsPerInch_); break;
        case Key('&', 'a', 'L'):
            // Left margin in columns at the current HMI; a cursor left of the new margin is
            // returned to it.
            if (n >= 0) leftMargin_ = n * hmi_;
            if (carriage_.x() < origin() + leftMargin_) carriageReturn();
            break;
        case Key('&', 'u', 'D'):
            if (n >= 1 && n <= 7200) unitsPerInch_ = n;
            break;
        case Key('&', 'd', 'D'): underline_ = true; break;
        case Key('&', 'd', '@'): underline_ = false; break;
        case Key('&', 'f', 'S'): pushOrPop(static_cast<int>(n)); break;
        case Key('(', 's', 'H'):
        case Key(')', 's', 'H'):
            if (n > 0) fontOf(key).pitch = n;
            // The HMI follows only if the font changed is the one in use; ')' (secondary) is
            // matched against secondary_.
            if (n > 0 && (key >> 16 == ')') == secondary_) hmi_ = 1 / n;
            break;
        case Key('(', 's', 'S'):
        // Only style values that are multiples of 4 count as upright: 0 and 4 upright, 1 italic.
        case Key(')', 's', 'S'): fontOf(key).italic = static_cast<int>(n) % 4 != 0; break;
        case Key('(', 's', 'B'):
        // Any positive stroke weight is bold; zero and negative ones are not.
        case Key(')', 's', 'B'): fontOf(key).bold = n > 0; break;
        case Key('%', 0, 'B'): skipVectorGraphics(); break;
        case Key('%', 0, 'X'): skipJobLanguage(); break;
        default: break;  // symbol sets, typefaces, raster and macro settings
        }
    }

    Font& fontOf(int key) { return (key >> 16) == ')' ? secondaryFont_ : primaryFont_; }

    void pageSize(int code) {
        static constexpr struct {
            int code;
            Sheet sheet;
        } kSizes[] = {{1, {7.25, 10.5}}, {2, {8.5, 11}}, {3, {8.5, 14}}, {26, {210 / 25.4, 297 / 25.4}},
                      {25, {148 / 25.4, 210 / 25.4}}};
        // Codes not in the table are ignored without ejecting. Millimetres become inches by /25.4,
        // so code 26 gives about 8.27×11.69.
        for (const auto& size : kSizes)
            if (size.code == code) {
                carriage_.ejectIfInked();
                paper_ = size.sheet;
                newPageLayout();
            }
    }

    // The form is handed to the carriage before home(), so the cursor lands on the new top margin.
    void newPageLayout() {
        defaultMargins();
        carriage_.setForm(form());
        home();
    }

    void pitchMode(int mode) {
        // Mode 0 gives 10, 2 gives 16.67 and 4 gives 12 characters per inch; other modes change
        // nothing. Only the primary font is changed.
        const double pitch = mode == 2 ? 16.67 : mode == 4 ? 12 : mode == 0 ? 10 : 0;
        if (pitch == 0) return;
        primaryFont_.pitch = pitch;
        if (!secondary_) hmi_ = 1 / pitch;
    }

    void horizontal(const PclValue& v, double unit) {
        // An absolute position counts from the printable area's left edge: 720 decipoints in
        // portrait is 0.25 + 1 = 1.25 inches. A signed one adds to the current x. Both are clamped
        // to that edge.
        const double x = v.signedValue ? carriage_.x() + v.number * unit : origin() + v.number * unit;
        carriage_.moveTo(std::max(x, origin()), columnAt(std::max(x, origin())));
    }

    void vertical(const PclValue& v, double unit) {
        // Absolute vertical positions count from the top margin, relative ones from the current y.
        moveDown(v.signedValue ? carriage_.y() + v.number * unit : topMargin_ + v.number * unit);
    }

    void pushOrPop(int n) {
        // 0 pushes and 1 pops; a push onto a full stack or a pop from an empty one is ignored.
        if (n == 0 && stack_.size() < kDeepestStack) {
            stack_.push_back({carriage_.x(), carriage_.y(), carriage_.column(), carriage_.line()});
        } else if (n == 1 && !stack_.empty()) {
            const Position p = stack_.back();
            stack_.pop_back();
            carriage_.moveTo(p.x, p.column);
            carriage_.setY(p.y, p.line);
        }
    }

    // Vector graphics (HP-GL/2) are not drawn: everything up to the next
    // escape sequence, which returns to PCL, is passed over.
    void skipVectorGraphics() {
        // The ESC is left unread, so run() reads it as the start of the next sequence.
        notes_.add("HP-GL/2 vector graphics are not drawn");
        while (auto c = in_.peek()) {
            if (*c == kEsc) break;
            in_.next();
        }
    }

    // After the universal exit, job-language lines ("@PJL ...") are not text.
    void skipJobLanguage() {
        // Each line that starts with @PJL is skipped through its newline; the first line that does
        // not start so is left to be printed.
        while (in_.startsWith("@PJL")) {
            while (auto c = in_.next())
                if (*c == '\n') break;
        }
    }

    ByteReader in_;
    Sheet paper_;
    Notes& notes_;
    bool landscape_ = false;
    bool perforationSkip_ = true;
    double topMargin_ = kMargin;
    // Uses paper_, which is declared above, so it is already set.
    double textLength_ = paper_.height - 2 * kMargin;
    Carriage carriage_;
    double leftMargin_ = 0;  // from column 0
    Font primaryFont_;
    Font secondaryFont_;
    bool secondary_ = false;
    // Inches per character; 0 leaves columns at 0 and disables tabs.
    double hmi_ = 0.1;
    // Inches per line.
    double vmi_ = 1.0 / 6;
    // 0 to 3, as set by ESC &kG.
    int lineTermination_ = 0;
    bool underline_ = false;
    double unitsPerInch_ = 300;
    std::vector<Position> stack_;
};

}  // namespace

// A fresh Pcl per call, so no printer state carries over from one printout to the next.
void PrintPcl(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes) {
    Pcl(bytes, paper, sink, notes).run();
}

}  // namespace kw::printer
