#include "kwprint/epson.h"

#include <array>
#include <cmath>
#include <vector>

#include "kwprint/byte_reader.h"
#include "kwprint/pcl_grammar.h"

namespace kw::printer {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr double kLineWidth = 8.0;    // 80 columns of 1/10 inch

// Commands this printer knows but that change nothing on the page here
// (typefaces, character tables, paper sensing, print speed ...), with the
// number of parameter bytes after the command letter.
struct SkippedCommand {
    std::uint8_t letter;
    int parameters;
};
constexpr std::array<SkippedCommand, 39> kSkipped{{
    {'#', 0},  {'=', 0},  {'>', 0},  {'<', 0},  {'6', 0},  {'7', 0}, {'8', 0}, {'9', 0}, {'T', 0}, {'Q', 1},
    {'x', 1},  {'k', 1},  {'p', 1},  {'S', 1},  {'R', 1},  {'t', 1}, {'U', 1}, {'s', 1}, {'a', 1}, {' ', 1},
    {'r', 1},  {'w', 1},  {'h', 1},  {'q', 1},  {'%', 1},  {'/', 1}, {'i', 1}, {'I', 1}, {'m', 1}, {25, 1},
    {'c', 2},  {'e', 2},  {'f', 2},  {':', 3},  {'X', 3},  {'B', -1}, {'b', -2}, {'(', -3}, {'&', -4},
}};
// Negative counts above: 'B' a NUL-ended list; 'b' a channel byte and a
// NUL-ended list; '(' a letter, a 16-bit length and that many bytes; '&'
// downloaded character patterns.
constexpr int kList = -1;
constexpr int kChannelList = -2;
constexpr int kExtended = -3;
constexpr int kDownload = -4;
constexpr std::size_t kLongestList = 32;

// A bit-image mode: dot columns per inch, bytes per column, pins and their
// spacing.
struct GraphicsMode {
    int mode;
    double columnsPerInch;
    int bytesPerColumn;
    int pins;
    double pinsPerInch;
};
constexpr std::array<GraphicsMode, 16> kGraphicsModes{{
    {0, 60, 1, 8, 72},    {1, 120, 1, 8, 72},  {2, 120, 1, 8, 72},  {3, 240, 1, 8, 72},
    {4, 80, 1, 8, 72},    {5, 72, 1, 8, 72},   {6, 90, 1, 8, 72},   {7, 144, 1, 8, 72},
    {32, 60, 3, 24, 180}, {33, 120, 3, 24, 180}, {38, 90, 3, 24, 180}, {39, 180, 3, 24, 180},
    {40, 360, 3, 24, 180}, {71, 180, 6, 48, 360}, {72, 360, 6, 48, 360}, {73, 360, 6, 48, 360},
}};
// The 9-pin mode of ESC ^: two bytes a column, the ninth pin in the second.
constexpr int kNinePin = -1;

// The bits of one dot column, top pin first: the high bit of each byte
// is its top pin; in 9-pin mode only the high bit of the second byte
// is used.
std::uint32_t DotColumn(std::string_view bytes, const GraphicsMode& m) {
    std::uint32_t column = 0;
    for (int pin = 0; pin < m.pins; ++pin) {
        const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(pin / 8)]);
        if (byte & (0x80 >> (pin % 8))) column |= 1u << pin;
    }
    return column;
}

enum class Pitch { Pica, Elite, Fifteen };

struct EpsonStyle {
    Pitch pitch = Pitch::Pica;
    bool condensed = false;
    bool doubleWidth = false;      // ESC W: until cancelled
    bool lineDoubleWidth = false;  // SO: until the line ends
    bool emphasized = false;
    bool doubleStrike = false;
    bool italic = false;
    bool underline = false;
};

class Epson {
public:
    Epson(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes)
        : in_(bytes),
          paper_(SheetOf(paper)),
          notes_(notes),
          formLength_(FormLengthOn(paper)),
          top_(std::max(0.0, (paper_.height - formLength_) / 2)),
          carriage_(sink, form(), notes) {
        origin_ = std::max(0.1, (paper_.width - kLineWidth) / 2);
        carriage_.moveTo(origin_, 0);
    }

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
    // The form on the paper: a longer form makes a longer sheet. The first
    // form is centred on the sheet; one set by a command starts where the
    // head stands, as the printer takes that place for its top of form.
    Form form() const {
        Form f;
        f.sheet = {paper_.width, std::max(paper_.height, formLength_)};
        f.top = std::min(top_, f.sheet.height - formLength_);
        f.bottom = f.top + formLength_ - skip_;
        f.continuous = skip_ == 0;
        return f;
    }

    double pitch() const {
        double inches = 0.1;
        switch (style_.pitch) {
        case Pitch::Pica: inches = style_.condensed ? 7.0 / 120 : 0.1; break;
        case Pitch::Elite: inches = style_.condensed ? 0.05 : 1.0 / 12; break;
        case Pitch::Fifteen: inches = 1.0 / 15; break;
        }
        return (style_.doubleWidth || style_.lineDoubleWidth) ? 2 * inches : inches;
    }

    double leftEdge() const { return origin_ + leftMargin_; }
    int columnAt(double x) const { return ColumnOf((x - origin_) / pitch()); }
    void moveTo(double x) {
        x = std::max(x, leftEdge());
        carriage_.moveTo(x, columnAt(x));
    }

    void control(std::uint8_t byte) {
        switch (byte) {
        case 8: moveTo(carriage_.x() - pitch()); break;
        case 9: tab(); break;
        case 10:
        case 11: lineFeed(); break;
        case 12:
            style_.lineDoubleWidth = false;
            carriageReturn();
            carriage_.formFeed();
            break;
        case 13: carriageReturn(); break;
        case 14: style_.lineDoubleWidth = true; break;
        case 15: style_.condensed = true; break;
        case 18: style_.condensed = false; break;
        case 20: style_.lineDoubleWidth = false; break;
        default:
            // The other control codes (bell, select, cancel, delete ...)
            // print nothing.
            if (byte >= 32 && byte != 127) strike(byte);
            break;
        }
    }

    void strike(std::uint8_t byte) {
        Style s;
        s.pitch = pitch();
        s.bold = style_.emphasized || style_.doubleStrike;
        s.italic = style_.italic;
        s.underline = style_.underline;
        carriage_.strike(byte, s);
    }

    void carriageReturn() { carriage_.moveTo(leftEdge(), columnAt(leftEdge())); }

    // A line feed returns the carriage too, and ends double width for the line.
    void lineFeed() {
        style_.lineDoubleWidth = false;
        carriageReturn();
        carriage_.feed(lineSpacing_, true);
    }

    void tab() {
        const double from = carriage_.x() - leftEdge() + 1e-9;
        double stop = -1;
        if (tabs_.empty()) {
            const double every = 8 * pitch();
            stop = (std::floor(from / every) + 1) * every;
        } else {
            for (double t : tabs_)
                if (t > from) {
                    stop = t;
                    break;
                }
        }
        if (stop >= 0) moveTo(leftEdge() + stop);
    }

    std::optional<std::uint8_t> parameter(std::uint8_t command) {
        auto byte = in_.next();
        if (!byte) notes_.endOfInput("the input ends inside " + CommandName("ESC", command));
        return byte;
    }

    void escape() {
        auto letter = in_.next();
        if (!letter) {
            notes_.endOfInput("the input ends with an ESC");
            return;
        }
        const std::uint8_t c = *letter;
        switch (c) {
        case '@':
            style_ = EpsonStyle{};
            lineSpacing_ = 1.0 / 6;
            leftMargin_ = 0;
            tabs_.clear();
            reassigned_ = {0, 1, 2, 3};
            return;
        case 'E': style_.emphasized = true; return;
        case 'F': style_.emphasized = false; return;
        case 'G': style_.doubleStrike = true; return;
        case 'H': style_.doubleStrike = false; return;
        case '4': style_.italic = true; return;
        case '5': style_.italic = false; return;
        case 'M': style_.pitch = Pitch::Elite; return;
        case 'P': style_.pitch = Pitch::Pica; return;
        case 'g': style_.pitch = Pitch::Fifteen; return;
        case 14: style_.lineDoubleWidth = true; return;
        case 15: style_.condensed = true; return;
        case '0': lineSpacing_ = 1.0 / 8; return;
        case '1': lineSpacing_ = 7.0 / 72; return;
        case '2': lineSpacing_ = 1.0 / 6; return;
        case 'O': setSkip(0); return;
        default: break;
        }
        if (isLaserJetCode(c)) {
            const PclSequence foreign = ReadPclSequence(in_, static_cast<char>(c));
            notes_.foreignCode(foreign.text + " is a LaserJet code; it was skipped");
            if (foreign.cutShort) notes_.endOfInput(foreign.problem);
            return;
        }
        if (c == 'K' || c == 'L' || c == 'Y' || c == 'Z') {
            graphics(c, reassigned_[static_cast<std::size_t>(c == 'K' ? 0 : c == 'L' ? 1 : c == 'Y' ? 2 : 3)]);
            return;
        }
        if (c == '*') {
            if (auto mode = parameter(c)) graphics(c, *mode);
            return;
        }
        if (c == '^') {
            if (auto mode = parameter(c)) graphics(c, kNinePin, *mode == 0 ? 60 : 120);
            return;
        }
        if (c == 'D') {
            tabStops();
            return;
        }
        if (c == '$' || c == '\\' || c == '?') {
            auto a = parameter(c);
            auto b = a ? parameter(c) : std::nullopt;
            if (b) twoParameters(c, *a, *b);
            return;
        }
        if (oneParameter(c)) return;
        skip(c);
    }

    // LaserJet sequences sent to this printer (the print-strings menu offers
    // both kinds) would swallow what follows as Epson parameters: they are
    // read by their own grammar instead. Their first bytes tell them apart:
    // a lower-case group letter, or a digit after ESC ( or ESC ).
    bool isLaserJetCode(std::uint8_t c) const {
        auto after = in_.peek();
        if (!after) return false;
        const bool group = *after >= 96 && *after <= 126;
        const bool digit = *after >= '0' && *after <= '9';
        return ((c == '&' || c == '*') && group) || ((c == '(' || c == ')') && (group || digit));
    }

    // The commands of one parameter byte that change the page; false when
    // c is none of them.
    bool oneParameter(std::uint8_t c) {
        static constexpr std::string_view kLetters = "-W3A+Jj!lCN";
        if (kLetters.find(static_cast<char>(c)) == std::string_view::npos) return false;
        auto p = parameter(c);
        if (!p) return true;
        const int n = *p;
        switch (c) {
        case '-': style_.underline = n == 1 || n == '1'; break;
        case 'W': style_.doubleWidth = n == 1 || n == '1'; break;
        case '3': lineSpacing_ = n / 216.0; break;
        case 'A': lineSpacing_ = n / 72.0; break;
        case '+': lineSpacing_ = n / 360.0; break;
        case 'J': carriage_.feed(n / 216.0, n > 0); break;
        case 'j': carriage_.reverse(n / 216.0); break;
        case '!': masterSelect(n); break;
        case 'l': leftMargin_ = n * pitch(); break;
        case 'C': formLengthCommand(n); break;
        case 'N': setSkip(n * lineSpacing_); break;
        }
        return true;
    }

    void twoParameters(std::uint8_t c, std::uint8_t a, std::uint8_t b) {
        const int n = a + 256 * b;
        if (c == '$') {
            moveTo(leftEdge() + n / 60.0);
        } else if (c == '\\') {
            moveTo(carriage_.x() + static_cast<std::int16_t>(n) / 120.0);
        } else {
            // ESC ? c m: the graphics commands K, L, Y and Z take mode m.
            static constexpr std::string_view kReassignable = "KLYZ";
            const auto which = kReassignable.find(static_cast<char>(a));
            if (which != std::string_view::npos) reassigned_[which] = b;
        }
    }

    void masterSelect(int n) {
        style_.pitch = (n & 1) ? Pitch::Elite : Pitch::Pica;
        style_.condensed = (n & 4) != 0;
        style_.emphasized = (n & 8) != 0;
        style_.doubleStrike = (n & 16) != 0;
        style_.doubleWidth = (n & 32) != 0;
        style_.italic = (n & 64) != 0;
        style_.underline = (n & 128) != 0;
    }

    // ESC C n: n lines of the current spacing; ESC C 0 n: n inches.
    void formLengthCommand(int n) {
        double length = n * lineSpacing_;
        if (n == 0) {
            auto inches = parameter('C');
            if (!inches) return;
            length = *inches;
        }
        if (length <= 0) return;
        formLength_ = length;
        skip_ = std::min(skip_, formLength_ / 2);
        top_ = carriage_.y();
        carriage_.setForm(form());
    }

    void setSkip(double inches) {
        skip_ = std::clamp(inches, 0.0, formLength_ / 2);
        carriage_.setForm(form());
    }

    // ESC D: up to 32 ascending columns of the current pitch, ended by NUL.
    void tabStops() {
        tabs_.clear();
        std::vector<double> stops;
        for (std::size_t i = 0; i <= kLongestList; ++i) {
            auto n = parameter('D');
            if (!n || *n == 0) break;
            const double at = *n * pitch();
            if (stops.empty() || at > stops.back()) stops.push_back(at);
        }
        tabs_ = std::move(stops);
    }

    void graphics(std::uint8_t command, int mode, double ninePinDensity = 0) {
        auto low = parameter(command);
        auto high = low ? parameter(command) : std::nullopt;
        if (!high) return;
        const std::size_t count = *low + 256u * *high;

        GraphicsMode m{mode, ninePinDensity, 2, 9, 72};
        if (mode != kNinePin) {
            m = kGraphicsModes[0];
            bool known = false;
            for (const GraphicsMode& g : kGraphicsModes)
                if (g.mode == mode) {
                    m = g;
                    known = true;
                }
            if (!known)
                notes_.add("graphics mode " + std::to_string(mode) + " is not known; it is printed as 8-dot single density");
        }
        const std::string_view data = in_.take(count * static_cast<std::size_t>(m.bytesPerColumn));
        if (data.size() < count * static_cast<std::size_t>(m.bytesPerColumn))
            notes_.endOfInput("the input ends inside the graphics of " + CommandName("ESC", command) + " (" +
                       std::to_string(count) + " columns announced)");

        DotBand band;
        band.x = carriage_.x();
        band.y = carriage_.y();
        band.columnPitch = 1.0 / m.columnsPerInch;
        band.pinPitch = 1.0 / m.pinsPerInch;
        band.pins = m.pins;
        const std::size_t columns = data.size() / static_cast<std::size_t>(m.bytesPerColumn);
        band.columns.reserve(columns);
        for (std::size_t i = 0; i < columns; ++i)
            band.columns.push_back(DotColumn(data.substr(i * static_cast<std::size_t>(m.bytesPerColumn)), m));
        carriage_.dots(std::move(band));
        carriage_.moveTo(carriage_.x(), columnAt(carriage_.x()));
    }

    void skip(std::uint8_t c) {
        for (const SkippedCommand& s : kSkipped) {
            if (s.letter != c) continue;
            if (s.parameters >= 0) {
                for (int i = 0; i < s.parameters; ++i)
                    if (!parameter(c)) return;
            } else if (s.parameters == kList || s.parameters == kChannelList) {
                if (s.parameters == kChannelList && !parameter(c)) return;
                for (std::size_t i = 0; i <= kLongestList; ++i) {
                    auto n = parameter(c);
                    if (!n || *n == 0) break;
                }
            } else if (s.parameters == kExtended) {
                auto letter = parameter(c);
                auto low = letter ? parameter(c) : std::nullopt;
                auto high = low ? parameter(c) : std::nullopt;
                if (high) takeAll(c, *low + 256u * *high);
            } else if (s.parameters == kDownload) {
                // ESC & NUL n m: the patterns of characters n to m, each an
                // attribute byte and 11 columns.
                auto zero = parameter(c);
                auto first = zero ? parameter(c) : std::nullopt;
                auto last = first ? parameter(c) : std::nullopt;
                if (last && *last >= *first) takeAll(c, (*last - *first + 1u) * 12u);
            }
            return;
        }
        notes_.add(CommandName("ESC", c) + " is not a known code; it was skipped");
    }

    void takeAll(std::uint8_t c, std::size_t n) {
        if (in_.take(n).size() < n) notes_.endOfInput("the input ends inside " + CommandName("ESC", c));
    }

    ByteReader in_;
    Sheet paper_;
    Notes& notes_;
    double formLength_;
    double skip_ = 0;
    double top_;  // the top of form on the sheet
    Carriage carriage_;
    double origin_ = 0.25;  // where column 0 lies on the sheet
    EpsonStyle style_;
    double lineSpacing_ = 1.0 / 6;
    double leftMargin_ = 0;
    std::vector<double> tabs_;  // from the left margin; empty: every 8 columns
    std::array<int, 4> reassigned_{0, 1, 2, 3};
};

}  // namespace

bool IsEpsonCode(std::uint8_t c) {
    // The letters escape() takes, and ESC SO and ESC SI.
    static constexpr std::string_view kLetters = "@EFGH45MPg012OKLYZ*^D$\\?-W3A+JjlCN!";
    return c == 14 || c == 15 || (c != 0 && kLetters.find(static_cast<char>(c)) != std::string_view::npos);
}

void PrintEpson(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes) {
    Epson(bytes, paper, sink, notes).run();
}

}  // namespace kw::printer
