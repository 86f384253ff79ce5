/*
 * Prints a person's ancestors as a bracket chart in one of formats A to H, or, when the output is
 * the display, shows a four-generation screen. AskAncestorChart runs the menu and asks for the
 * root; RunAncestorChart checks the settings and prints from them alone; AncestorChart does both
 * at the keyboard. ChartPrinter gathers the ancestors once, then print() sends each format through
 * its sheets. mainChart builds each physical line from pieces joined by a return-to-start string
 * that overprints them, while bufferedSheet and wideChart merge everything into one line buffer.
 * Each person's data lines wait in a per-generation queue; every printed line takes one from each
 * queue.
 */
#include "kinward/reports/ancestor_chart.h"

#include <algorithm>

#include "common/names_dates/fixed_text.h"
#include "common/console/prompt_line.h"
#include "common/names_dates/names.h"
#include "common/reports/person_lines.h"
#include "kinward/reports/bottom_message.h"
#include "kinward/reports/chart_layout.h"
#include "kinward/reports/print_parameters.h"
#include "kinward/reports/sheet_output.h"

namespace kw {

namespace {

// Backspaces enough to bring the head back over a chart line.
constexpr int kOverprintBackspaces = 200;

using ChartSettings = AncestorChartSettings;
using NumberingMode = AncestorChartSettings::Numbering;

// Shown on the screen when a format from C to G is chosen for an output that cannot overprint, and
// returned as the failure by RunAncestorChart.
constexpr std::string_view kNoOverprint = "A, B & H are the only routines for printers that don't backspace or CR";

// Formats C to G go back over their lines.
bool Overprints(char format) { return format >= 'C' && format <= 'G'; }

// The part of the chart one sheet shows: the generations whose names,
// data lines and numbers it prints, and the template columns it takes
// (printed from column 1, every column moved left by offset).
struct SheetWindow {
    int firstGeneration = 1;
    int lastGeneration = 5;
    int fromColumn = 1;
    int toColumn = 0;  // 0: to the end of the line
    // Subtracted from each generation's column, so the right sheet's template column 70 prints at
    // column 1.
    int offset = 0;
    bool firstSheet = true;
    bool holds(int generation) const { return generation >= firstGeneration && generation <= lastGeneration; }
};

// The whole chart covers generations 1 to 5 and every template column. The left sheet covers
// generations 1 to 3 and template columns 1 to 69. The right sheet covers generations 4 to 5 and
// columns 70 onward, and is the only one not marked as the first sheet.
constexpr SheetWindow kWholeChart{};
constexpr SheetWindow kLeftSheet{1, 3, 1, 69, 0, true};
constexpr SheetWindow kRightSheet{4, 5, 70, 0, 69, false};

// A negative count gives an empty string, so a column left of the offset prints no padding.
std::string spaces(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// Writes text into a line buffer at a 1-based column, over what is there.
void placeAt(std::string& buffer, int column, std::string_view text) {
    // The column must be at least 1. The buffer grows with spaces as needed: "ab" at column 10 of
    // a five-byte buffer makes it eleven bytes, with "ab" at indexes 9 and 10.
    const auto at = static_cast<std::size_t>(column - 1);
    if (buffer.size() < at + text.size()) buffer.resize(at + text.size(), ' ');
    buffer.replace(at, text.size(), text);
}

class ChartPrinter {
public:
    ChartPrinter(const KinwardReportContext& st, ReportWriter& out, const ChartSettings& settings)
        : st_(st), out_(out), settings_(settings), message_(settings.bottom), persons_(st.next.person - 1),
          overprint_(out.canGoBack()), return_(out.backToStart(kOverprintBackspaces)) {
        const char f = settings.format;
        // A, B and G gather 5 generations, C and D gather 6, and E, F and H gather 7.
        const int generations = f == 'A' || f == 'B' || f == 'G' ? 5 : (f == 'C' || f == 'D' ? 6 : 7);
        ancestors_ = GatherAncestors(st.files, settings.person, generations);
        // G uses the widened template and the wide-name columns, and it alone prints whole places.
        if (f == 'G') {
            template_ = template_.widened();
            columns_ = GenerationColumns::wideNames();
        }
        rules_.lastGeneration = false;
        rules_.wholePlaces = f == 'G';
        // Persons at or past this generation get the last-generation data-line rules: generation 6
        // for E, F and G, and 5 for the rest.
        lastGeneration_ = f == 'E' || f == 'F' || f == 'G' ? 6 : 5;
    }

    // Prints the sheets of the format in order; false when Esc stopped them.
    bool print();

private:
    // One physical line in overprint mode: pieces, each followed by the
    // overprint return, then the line end.
    struct Pieces {
        // Each piece is followed by the return string, so the next piece starts again from the
        // left margin of the same physical line.
        std::string bytes;
        void add(std::string_view piece, const std::string& ret) {
            bytes += piece;
            bytes += ret;
        }
    };

    bool mainChart(const SheetWindow& w, bool doubleSpaced, bool datePiece);
    bool twoSheets(bool doubleSpaced);
    bool generationSixSheet();
    bool generationsSixAndSeven();
    bool wideChart();
    bool bufferedChart();
    bool bufferedSheet(const SheetWindow& w, int width, bool emptyLineFirst);

    // checkKeyboard returning false means the user asked to stop.
    bool stopRequested() { return !out_.checkKeyboard(); }
    // The chart's own wait between sheets, not a page end of the writer's:
    // it waits on a disk file as on the printer when the options ask for a
    // pause after each page, and one sheet break (double spacing, after row
    // 15) comes without a form feed.
    bool pauseIfSet() { return !st_.options.pauseAfterPage() || out_.pause(NextSheetOrQuit(st_)); }
    void codes(PrintStyle style) { out_.style(style); }
    void line(std::string_view bytes) { out_.line(bytes); }
    void formFeed() { out_.formFeed(); }

    ChartPerson person(int number) const { return ReadChartPerson(st_.files, number, persons_); }
    ChartPerson personOfRow(int row) const { return person(ancestors_.ofRow(row)); }
    std::vector<std::string> dataLinesOf(const ChartPerson& p, int row, int generation) const;
    std::string nameOf(const ChartPerson& p) const {
        return settings_.format == 'G' ? p.name : FitName(p.name, 30);
    }
    long long numberOfRow(int row) const {
        // Standardized numbering prints the row's fixed ahnentafel position; Code numbering prints
        // the record number of the person in that row.
        return settings_.numbering == NumberingMode::Standardized ? RowAhnentafel(row) : ancestors_.ofRow(row);
    }
    // Template, queues, message piece and the line end after the line's own pieces.
    void finishLine(Pieces& p, int templateLine, const SheetWindow& w);
    // The queued data lines of the window merged into a line buffer.
    void mergeQueues(std::string& buffer, const SheetWindow& w);

    const KinwardReportContext& st_;
    ReportWriter& out_;
    ChartSettings settings_;
    const BottomMessage& message_;
    int persons_;
    bool overprint_;
    std::string return_;
    Ancestors ancestors_;
    ChartTemplate template_;
    GenerationColumns columns_ = GenerationColumns::standard();
    DataLineRules rules_;
    int lastGeneration_ = 5;
    DataLineQueues queues_;
    // True while the root's row prints; every moveUp gets this flag.
    bool rootCurrent_ = false;
    // Lines since row 30's name line on the first sheet, while the message is due.
    int messageLine_ = -1;
};

std::vector<std::string> ChartPrinter::dataLinesOf(const ChartPerson& p, int row, int generation) const {
    // The rules are copied so that the last-generation flag can be set for this person without
    // changing rules_.
    DataLineRules rules = rules_;
    rules.lastGeneration = generation >= lastGeneration_;
    // A row with no person has no marriage to look up.
    const int marriage = ancestors_.ofRow(row) != 0 ? ancestors_.marriageOfRow(row) : 0;
    return DataLines(st_.files, st_.options, p, marriage, rules);
}

void ChartPrinter::finishLine(Pieces& p, int templateLine, const SheetWindow& w) {
    if (templateLine > 0) p.add(template_.window(templateLine, w.fromColumn, w.toColumn), return_);
    for (int g = w.firstGeneration; g <= w.lastGeneration; ++g) {
        // The head of each generation's queue goes at that generation's column, and moveUp drops
        // it. A person's data lines therefore come out one per printed line below the name.
        if (!queues_.first(g).empty()) p.add(spaces(columns_.at(g) - w.offset) + queues_.first(g), return_);
        queues_.moveUp(g, rootCurrent_);
    }
    if (messageLine_ >= 1 && messageLine_ <= 4)
        p.add("   " + RightTrimmed(message_.lines[static_cast<std::size_t>(messageLine_ - 1)]), return_);
    if (messageLine_ >= 0) ++messageLine_;
    line(p.bytes);
}

bool ChartPrinter::mainChart(const SheetWindow& w, bool doubleSpaced, bool datePiece) {
    const bool wide = settings_.format == 'G';
    // Numbers sit on the second line of a row, which double spacing repeats, so they print only
    // when overprinting without double spacing.
    const bool numbers = settings_.numbering != NumberingMode::None && overprint_ && !doubleSpaced;
    Pieces first;
    if (datePiece && settings_.date) first.add("   " + st_.todayHeading, return_);
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        // The full-name chart has no room for generation 5.
        const bool shown = w.holds(g) && !(wide && g == 5);
        rootCurrent_ = r == kRootRow;
        if (r == 30 && w.firstSheet && settings_.message) messageLine_ = 0;
        ChartPerson p;
        if (shown) {
            if (stopRequested()) return false;
            p = personOfRow(r);
        }
        // Row 1's name line starts with the pending date piece; emptying it keeps later rows from
        // repeating the date.
        Pieces nameLine = std::move(first);
        first = {};
        if (shown) nameLine.add(spaces(columns_.at(g) - w.offset) + nameOf(p), return_);
        finishLine(nameLine, 2 * r - 1, w);
        // The queue is filled after the name line is written, so the data lines start on the row's
        // second line.
        if (shown) queues_.fill(g, dataLinesOf(p, r, g));
        Pieces second;
        // In the full-name chart, odd rows get no number.
        if (shown && numbers && !(wide && r % 2 == 1))
            second.add(spaces(columns_.at(g) - w.offset + 23) + PrintedNumber(numberOfRow(r)), return_);
        finishLine(second, 2 * r, w);
        // Double spacing gives each row four lines, so the 31 rows and the
        // lines around them fill two sheets of 64 lines each.
        if (doubleSpaced) {
            for (int i = 0; i < 2; ++i) {
                Pieces again;
                finishLine(again, 2 * r, w);
            }
            if (r == 15 && !pauseIfSet()) return false;
        }
    }
    rootCurrent_ = false;
    Pieces last;
    // One closing line drains one more queued line from each generation below row 31.
    finishLine(last, 0, w);
    messageLine_ = -1;
    formFeed();
    return true;
}

bool ChartPrinter::twoSheets(bool doubleSpaced) {
    // In the two-sheet layouts the date prints once, on its own line above the left sheet, rather
    // than as a piece.
    if (settings_.date) line("   " + st_.todayHeading);
    if (!mainChart(kLeftSheet, doubleSpaced, false) || !pauseIfSet()) return false;
    // Spacing before the right sheet is three empty lines when double spaced and one otherwise.
    for (int i = 0; i < (doubleSpaced ? 3 : 1); ++i) line("");
    return mainChart(kRightSheet, doubleSpaced, false);
}

bool ChartPrinter::generationSixSheet() {
    // Ahnentafel numbers 32 to 63, the sixth generation, are printed in 16 father-and-mother pairs
    // of four lines each, 64 lines in all. Each name is overprinted with underscores through the
    // return string.
    for (int i = 32; i <= 62; i += 2) {
        if (stopRequested()) return false;
        const ChartPerson father = person(ancestors_.at(i)), mother = person(ancestors_.at(i + 1));
        line(" " + FitName(father.name, 30) + return_ + std::string(31, '_'));
        line("|" + spaces(20) + PrintedNumber(father.number));
        line(" " + FitName(mother.name, 30) + return_ + "|" + std::string(30, '_'));
        line(spaces(21) + PrintedNumber(mother.number));
    }
    formFeed();
    return true;
}

bool ChartPrinter::generationsSixAndSeven() {
    const std::string underline = spaces(33) + std::string(30, '_');
    // Each pass takes the couple i/2 and i/2 + 1 from generation 6 and their four parents i to i +
    // 3 from generation 7. For example, i = 64 gives the couple 32 and 33 and the parents 64 to
    // 67. There are 16 passes of 8 lines each.
    for (int i = 64; i <= 124; i += 4) {
        if (stopRequested()) return false;
        const ChartPerson husband = person(ancestors_.at(i / 2)), wife = person(ancestors_.at(i / 2 + 1));
        std::array<ChartPerson, 4> parents;
        for (int k = 0; k < 4; ++k) parents[static_cast<std::size_t>(k)] = person(ancestors_.at(i + k));
        const auto n = [&](const ChartPerson& p) { return PrintedNumber(p.number); };
        const auto name = [&](const ChartPerson& p) { return FitName(p.name, 30); };
        // An empty slot (number 0) keeps its 30 columns blank so the layout stays aligned.
        const auto spouseName = [&](const ChartPerson& p) { return p.number == 0 ? spaces(30) : name(p); };
        // Their own generation is the last: Born and Died dates only.
        const DataLineRules datesOnly{true, false};
        std::vector<std::string> h = DataLines(st_.files, st_.options, husband, 0, datesOnly);
        std::vector<std::string> w = DataLines(st_.files, st_.options, wife, 0, datesOnly);
        // Exactly two lines are used per person, cut or padded with empty strings.
        h.resize(2);
        w.resize(2);
        line(spaces(33) + name(parents[0]) + return_ + underline);
        line(" " + spouseName(husband) + spaces(21) + n(parents[0]) + return_ + " " + std::string(31, '_') + "|");
        line("|" + h[0] + return_ + spaces(21) + n(husband) + return_ + spaces(32) + "|" + name(parents[1]) + return_ +
             underline);
        line("|" + h[1] + return_ + spaces(52) + n(parents[1]));
        line("|" + spaces(32) + name(parents[2]) + return_ + underline);
        line("|" + spouseName(wife) + spaces(21) + n(parents[2]) + return_ + " " + std::string(31, '_') + "|");
        line(" " + w[0] + return_ + spaces(21) + n(wife) + return_ + spaces(32) + "|" + name(parents[3]) + return_ +
             underline);
        line(" " + w[1] + return_ + spaces(52) + n(parents[3]));
        // i = 92 is the eighth pass, so the sheet break comes after 64 lines.
        if (i == 92 && !pauseIfSet()) return false;
    }
    formFeed();
    return true;
}

void ChartPrinter::mergeQueues(std::string& buffer, const SheetWindow& w) {
    for (int g = w.firstGeneration; g <= w.lastGeneration; ++g) {
        if (!queues_.first(g).empty()) placeAt(buffer, columns_.at(g) - w.offset + 1, queues_.first(g));
        queues_.moveUp(g, rootCurrent_);
    }
}

// The 162-column chart, built a line at a time for any printer: generation
// 6 stands in its own column at the right.
bool ChartPrinter::wideChart() {
    constexpr int kWidth = 162, kSixthColumn = 133, kBarColumn = 132;
    // Underlining needs backspaces; without them the names print plain.
    const bool underline = out_.canBackspace();
    // Ends the line at 162 columns; a name on it (start column, length) is
    // underlined by backing over it when the printer can.
    const auto write = [&](std::string buffer, int nameColumn, std::size_t nameLength) {
        buffer.resize(kWidth, ' ');
        if (underline && nameLength > 0) {
            const auto end = static_cast<std::size_t>(nameColumn - 1) + nameLength;
            // The name ends at index end. Backing up nameLength + 1 columns lands one column
            // before the name: a five-letter name at column 10 is underlined from column 9 through
            // column 14. The bytes grow past 162, but the printed width stays 162.
            buffer.insert(end, std::string(nameLength + 1, '\b') + std::string(nameLength + 1, '_'));
        }
        line(buffer);
    };
    // A generation-6 person: the name, its birth year when there is room,
    // and the underline filling the 30 columns.
    const auto sixth = [&](int ahnentafel, std::string& buffer) {
        const ChartPerson p = person(ancestors_.at(ahnentafel));
        const std::string name = RightTrimmed(FitName(p.name, 30));
        std::string text = name;
        const std::string born = RightTrimmed(p.record.events[PersonRecord::Born].date);
        // The year is the last four characters of the birth date. It is added only when the name
        // is shorter than 23, so with a 22-character name, 22 + 4 + 4 = 30 columns still fit.
        if (name.size() < 23 && !born.empty()) text += " b. " + born.substr(born.size() - std::min<std::size_t>(4, born.size()));
        // Padding with underscores draws the line to the name; longer text is cut to 30.
        text.resize(30, '_');
        placeAt(buffer, kSixthColumn, text);
        return name.size();
    };

    codes(PrintStyle::Compressed);
    {
        // The opening line holds only ancestor 32. Each row's second line then holds 32 + r, so
        // the 31 rows place ancestors 33 to 63.
        std::string first;
        const std::size_t length = sixth(32, first);
        write(first, kSixthColumn, length);
    }
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        rootCurrent_ = r == kRootRow;
        if (stopRequested()) return false;
        const ChartPerson p = personOfRow(r);
        std::string buffer = template_.line(2 * r - 1);
        const std::string name = RightTrimmed(FitName(p.name, 30));
        placeAt(buffer, columns_.at(g) + 1, name);
        // Generation-5 rows get a bar at column 132 next to the generation-6 column.
        if (g == 5) placeAt(buffer, kBarColumn, "|");
        mergeQueues(buffer, kWholeChart);
        // The root's name is never underlined.
        write(buffer, columns_.at(g) + 1, r == kRootRow ? 0 : name.size());
        queues_.fill(g, dataLinesOf(p, r, g));
        std::string second = template_.line(2 * r);
        if (settings_.numbering != NumberingMode::None)
            placeAt(second, columns_.at(g) + 25, NumberTextOf(numberOfRow(r)));
        if (g == 5) placeAt(second, kBarColumn, "|");
        const std::size_t length = sixth(32 + r, second);
        mergeQueues(second, kWholeChart);
        write(second, kSixthColumn, length);
    }
    rootCurrent_ = false;
    formFeed();
    return true;
}

bool ChartPrinter::bufferedSheet(const SheetWindow& w, int width, bool emptyLineFirst) {
    const auto write = [&](std::string buffer) {
        buffer.resize(static_cast<std::size_t>(width), ' ');
        line(buffer);
    };
    // Only the two 78-column sheets of format B start with an empty line.
    if (emptyLineFirst) line("");
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        const bool shown = w.holds(g);
        rootCurrent_ = r == kRootRow;
        ChartPerson p;
        if (shown) {
            if (stopRequested()) return false;
            p = personOfRow(r);
        }
        std::string buffer = template_.window(2 * r - 1, w.fromColumn, w.toColumn);
        if (shown) placeAt(buffer, columns_.at(g) + 1 - w.offset, RightTrimmed(FitName(p.name, 30)));
        mergeQueues(buffer, w);
        write(buffer);
        if (shown) queues_.fill(g, dataLinesOf(p, r, g));
        std::string second = template_.window(2 * r, w.fromColumn, w.toColumn);
        if (shown && settings_.numbering != NumberingMode::None)
            placeAt(second, columns_.at(g) + 25 - w.offset, NumberTextOf(numberOfRow(r)));
        mergeQueues(second, w);
        write(second);
    }
    rootCurrent_ = false;
    std::string last;
    // As in mainChart, one closing line drains one more queued line.
    mergeQueues(last, w);
    write(last);
    formFeed();
    return true;
}

// Formats A and B for a printer that can print a line only once.
bool ChartPrinter::bufferedChart() {
    // A prints one compressed sheet 132 columns wide. B prints two 78-column sheets with the
    // chart's own wait between them.
    if (settings_.format == 'A') {
        codes(PrintStyle::Compressed);
        if (!bufferedSheet(kWholeChart, 132, false)) return false;
        codes(PrintStyle::Regular);
        return true;
    }
    return bufferedSheet(kLeftSheet, 78, true) && pauseIfSet() && bufferedSheet(kRightSheet, 78, true);
}

bool ChartPrinter::print() {
    switch (settings_.format) {
        case 'A':
            // Without overprinting, A falls back to line buffers.
            if (!overprint_) return bufferedChart();
            codes(PrintStyle::Compressed);
            if (!mainChart(kWholeChart, false, true)) return false;
            codes(PrintStyle::Regular);
            return true;
        case 'B':
            return overprint_ ? twoSheets(false) : bufferedChart();
        case 'C':
            // C starts with a line holding a single space before the compressed code.
            line(" ");
            codes(PrintStyle::Compressed);
            if (!mainChart(kWholeChart, false, true) || !pauseIfSet() || !generationSixSheet()) return false;
            codes(PrintStyle::Regular);
            return true;
        case 'D':
            // D prints two sheets, then the generation-6 sheet, and stops at the first refusal or
            // Esc.
            return twoSheets(false) && pauseIfSet() && generationSixSheet();
        case 'E':
            // E starts with three empty lines and prints double spaced, then the generations 6 and
            // 7 sheets.
            for (int i = 0; i < 3; ++i) line("");
            codes(PrintStyle::Compressed);
            if (!mainChart(kWholeChart, true, true) || !pauseIfSet() || !generationsSixAndSeven()) return false;
            codes(PrintStyle::Regular);
            return true;
        case 'F':
            for (int i = 0; i < 2; ++i) line("");
            // F prints two double-spaced sheets, then the generations 6 and 7 sheets.
            return twoSheets(true) && pauseIfSet() && generationsSixAndSeven();
        case 'G':
            codes(PrintStyle::Compressed);
            if (!mainChart(kWholeChart, false, true)) return false;
            codes(PrintStyle::Regular);
            return true;
        case 'H':
            if (!wideChart()) return false;
            st_.console.pause(4000);
            codes(PrintStyle::Regular);
            return true;
    }
    // Any other letter prints nothing and counts as finished.
    return true;
}

// The chart menu, from line 1 of a cleared screen.
constexpr std::string_view kMenuLines[] = {
    "               ANCESTOR PRINT",
    "",
    "  A - Print 5 generations - 132 columns on one sheet",
    "  B - Print 5 generations - 70 columns on two sheets",
    "  C - Print 6 generations - 132 columns on two sheets",
    "  D - Print 6 generations - 70 columns on three sheets",
    "  E - Print 7 generations - 132 columns on four sheets",
    "  F - Print 7 generations - 70 columns on six sheets",
    "  G - Print 4 generations - 132 columns on one sheet (full 40 character names)",
    "  H - Print 6 generations - 162 columns on one page",
};

// A one-letter question: the prompt at (row, 1), the answer's field at
// (row, col) starting from initial; the answer upper-cased.
char askLetter(const KinwardReportContext& st, int row, int col, std::string_view prompt, char initial) {
    return PromptLine(st.screen, st.editor, st.colours().formText(), row).askKey(prompt, col, initial);
}

// The chart menu and its questions, up to the root; false when the run ends.
bool askChart(const KinwardReportContext& st, ChartSettings& settings) {
    st.screen.clear();
    for (std::size_t i = 0; i < std::size(kMenuLines); ++i)
        st.screen.at(static_cast<int>(i) + 1, 1, kMenuLines[i], st.colours().formText());
    // Any answer outside A to H, including the blank start, ends the run.
    const char format = askLetter(st, 11, 29, "           Choose a letter: ", ' ');
    if (format < 'A' || format > 'H') return false;
    settings.format = format;
    const bool overprint = CanOverprint(st.options, st.output.kind());
    // C to G overprint, so an output that cannot overprint gets the message, a pause, and the end
    // of the run.
    if (Overprints(format) && !overprint) {
        st.screen.locate(12, 1);
        st.screen.color(st.colours().formText());
        st.screen.printLine();
        st.screen.print(kNoOverprint);
        st.console.pause(5000);
        return false;
    }
    // The numbering question is for A, B, G and H only; any answer other than N or S gives Code
    // numbering.
    if (format == 'A' || format == 'B' || format == 'G' || format == 'H') {
        const char numbering =
            askLetter(st, 13, 71, "With Code numbers, No code numbers, or Standardized numbers?", 'C');
        settings.numbering = numbering == 'N'   ? NumberingMode::None
                             : numbering == 'S' ? NumberingMode::Standardized
                                                : NumberingMode::Code;
        if (format != 'H') {
            // The date answer is kept in print parameter 7. For C to F and H the date setting
            // keeps the value AskAncestorChart read from that parameter.
            settings.date = askLetter(st, 15, 39, "Do you want today's date on the page? ", 'Y') == 'Y';
            st.printParameters.setElement(7, settings.date ? 'Y' : 'N');
            // The message is offered only when the output can overprint.
            if (overprint &&
                askLetter(st, 17, 58, "Do you want a 4 line message at the bottom of the page? ", 'N') == 'Y') {
                settings.message = true;
                int linesPerPage = 60;
                EditBottomMessage(st, settings.bottom, linesPerPage);
                // Rows 19 to 24 are cleared after the message editor is used.
                for (int row = 19; row <= 24; ++row)
                    st.console.page().fillRow(row, 2, kColumns - 1, ' ', st.colours().formText());
            }
        }
    }
    return true;
}

// The four-generation display on the screen, one root after another.
class AncestorDisplay {
public:
    explicit AncestorDisplay(const KinwardReportContext& st) : st_(st), persons_(st.next.person - 1) {}
    void run();

private:
    void showFamily(const ChartPerson& root);
    void showEntry(int ahnentafel, int row, int col, bool full);

    const KinwardReportContext& st_;
    int persons_;
    Ancestors ancestors_;
};

void AncestorDisplay::run() {
    st_.screen.clear();
    for (;;) {
        st_.screen.at(1, 2, "Display Ancestors of ", st_.colours().formText());
        // The callback clears rows 2 to kRows, leaving the question row.
        const PersonAnswer answer = AskPerson(st_, 1, 23, 30, [this] {
            for (int row = 2; row <= kRows; ++row)
                st_.console.page().fillRow(row, 2, kColumns - 1, ' ', st_.colours().formText());
        });
        if (answer.kind == PersonAnswer::Kind::None) return;
        if (answer.kind == PersonAnswer::Kind::AskAgain) continue;
        // A number outside 1 to persons_ beeps and leaves the display rather than asking again.
        if (answer.number < 1 || answer.number > persons_) {
            st_.console.beep();
            return;
        }
        // Four generations fill ahnentafel slots 1 to 15.
        ancestors_ = GatherAncestors(st_.files, answer.number, 4);
        st_.display.drawImage(ImageId::AncestorDisplay);
        showFamily(ReadChartPerson(st_.files, answer.number, persons_));
        // The father above the root, the mother below; then each generation
        // in its column, fathers above mothers.
        showEntry(2, 7, 3, true);
        showEntry(1, 13, 3, true);
        showEntry(3, 19, 3, true);
        // Slots 4 to 7 go at column 29 on rows 4, 10, 16 and 22; slots 8 to 15 go at column 55 on
        // rows 2, 5, 8 and so on up to 23, in short form.
        for (int a = 4; a <= 7; ++a) showEntry(a, 4 + 6 * (a - 4), 29, true);
        for (int a = 8; a <= 15; ++a) showEntry(a, 2 + 3 * (a - 8), 55, false);
    }
}

// The root's spouse and children on rows 2 to 4.
void AncestorDisplay::showFamily(const ChartPerson& root) {
    const std::uint8_t data = st_.colours().dataText();
    // A root without a first spouse shows no family.
    const int first = root.record.spouses[0].value();
    if (first <= 0) return;
    const MarriageRecord marriage = st_.files.readMarriage(first);
    // The spouse is the wife of a male root and the husband otherwise.
    const int spouse = (root.record.sex == 'M' ? marriage.wife : marriage.husband).value();
    st_.screen.at(4, 2, "Spouse of #" + PrintedNumber(root.number) + "is #" + PrintedNumber(spouse), data);
    MarriageRecord withChildren = marriage;
    // The children come from the second marriage when the first has none.
    if (marriage.children[0].none() && !root.record.spouses[1].none())
        withChildren = st_.files.readMarriage(root.record.spouses[1].value());
    if (withChildren.children[0].none()) return;
    st_.screen.at(2, 2, "Descendants of #" + PrintedNumber(root.number) + "are:", data);
    std::string numbers;
    // At most eight children are listed; the joined numbers are cut to one line.
    for (std::size_t i = 0; i < 8; ++i)
        if (!withChildren.children[i].none()) numbers += PrintedNumber(withChildren.children[i].value());
    st_.screen.at(3, 2, numbers.substr(0, kColumns - 1), data);
}

void AncestorDisplay::showEntry(int ahnentafel, int row, int col, bool full) {
    const int number = ancestors_.at(ahnentafel);
    // An empty slot or a number outside the file leaves its place blank.
    if (number < 1 || number > persons_) return;
    const ChartPerson p = ReadChartPerson(st_.files, number, persons_);
    const std::uint8_t data = st_.colours().dataText();
    const std::string own = "#" + RightTrimmed(p.record.number);
    const std::string& born = p.record.events[PersonRecord::Born].date;
    const std::string& died = p.record.events[PersonRecord::Died].date;
    st_.screen.at(row, col, FitName(p.name, 25), data);
    st_.screen.at(row + 1, col + 2, own, data);
    if (full) {
        st_.screen.at(row + 2, col, "Born: " + born, data);
        st_.screen.at(row + 3, col, "Died: " + died, data);
        return;
    }
    st_.screen.at(row + 2, col, born, data);
    // The death date, cut to 11 characters, goes at col + 14 only when the birth date is shorter
    // than 13.
    if (TrimmedLength(born) < 13) st_.screen.at(row + 2, col + 14, died.substr(0, 11), data);
}

}  // namespace

namespace {

// Chart page lengths: 60 lines on the printer and 21 on the screen.
constexpr PageLengths kChartPages{60, 21};

Status PrintChart(const KinwardReportContext& st, ReportOutput& output, const AncestorChartSettings& settings) {
    ReportWriter out(st, output);
    // Esc still writes the interruption and finishes the output.
    if (!ChartPrinter(st, out, settings).print()) WriteInterruption(out);
    return out.finish();  // a failure is told on the prompt line
}

}  // namespace

std::optional<AncestorChartSettings> AskAncestorChart(const KinwardReportContext& st) {
    AncestorChartSettings settings;
    // The date question starts from print parameter 7, and any value but N means yes.
    settings.date = st.printParameters.element(7) != 'N';
    if (!askChart(st, settings)) return std::nullopt;
    st.screen.at(17, 1, "Print ancestors of: ", st.colours().formText());
    PersonAnswer root;
    // The question repeats only while AskPerson asks again.
    do root = AskPerson(st, 17, 21, 40);
    while (root.kind == PersonAnswer::Kind::AskAgain);
    if (root.kind != PersonAnswer::Kind::Number) return std::nullopt;
    if (root.number < 1 || root.number >= st.next.person) {
        st.console.beep();
        return std::nullopt;
    }
    settings.person = root.number;
    return settings;
}

Status RunAncestorChart(const KinwardReportContext& st, const AncestorChartSettings& settings, const OpenOutput& open) {
    // The checks run in order: format, overprinting, then person. All of them come before the
    // output is opened.
    if (settings.format < 'A' || settings.format > 'H') return Status::failure("no chart format " + std::string(1, settings.format));
    if (Overprints(settings.format) && !CanOverprint(st.options, st.output.kind()))
        return Status::failure(std::string(kNoOverprint));
    if (settings.person < 1 || settings.person >= st.next.person) return Status::failure("INVALID NUMBER");
    ReportOutput output = open(st, kChartPages);
    if (!output.ok()) return OutputNotOpened(output);
    return PrintChart(st, output, settings);
}

void AncestorChart(const KinwardReportContext& st) {
    // The display gets the four-generation screen and never reaches the chart questions.
    if (st.output.kind() == DeviceKind::Display) {
        AncestorDisplay(st).run();
        return;
    }
    ReportOutput output = OpenReportOutput(st, kChartPages);
    if (!output.ok()) return;
    if (const std::optional<AncestorChartSettings> settings = AskAncestorChart(st)) {
        static_cast<void>(PrintChart(st, output, *settings));
        return;
    }
    // A run given up still closes its output, telling a failure as a printed one is.
    ReportWriter out(st, output);
    static_cast<void>(out.finish());
}

}  // namespace kw
