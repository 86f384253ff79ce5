/*
 * Asks for a person and the chart's layout, walks that person's descendants, and draws one chart
 * column per generation. TreeDrawing puts each descendant and each shown spouse on a TreeCanvas
 * line, and opens a new line only for later children and for spouses. Once the canvas runs past a
 * page, TreeDrawing joins the connectors and hands the page to a PageSink. The sink shows the page
 * in a screen window moved with the arrow keys, prints it in strips of whole generations, or
 * prints it sideways in Epson graphics from the loaded patterns. TreeChart opens the output before
 * asking its questions, while RunTreeChart checks settings already chosen and loads the patterns
 * before opening anything.
 */
#include "kinward/reports/tree_chart.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/console/prompt_line.h"
#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/program/person_selection.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_output.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/sideways_patterns.h"
#include "kinward/reports/tree_canvas.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// Also sizes levels_, which holds a slot for each generation plus the level below the deepest.
constexpr int kMostTreeGenerations = 20;
constexpr int kPageLines = 66;
constexpr int kPageLinesWithPause = 63;
constexpr int kContinuousForms = 9999;
// The screen window: 23 lines shown, moved 22 at a time, 5 columns of the
// column before kept in view once it has moved right.
constexpr int kViewLines = 23;
constexpr int kViewStep = 22;
constexpr int kViewLeftMargin = 5;

using Print = TreeSettings::Print;

// Strip widths of regular printing: normal, compressed, wide carriage.
int StripWidth(Print size) { return size == Print::Normal ? 80 : size == Print::Compressed ? 132 : 232; }

// Only II, III and IV count, in any letter case; any other numeral keeps the word capitalization.
bool IsRomanNumeral(std::string_view word) {
    const std::string upper = UpperAscii(word);
    return upper == "II" || upper == "III" || upper == "IV";
}

// The date is trimmed first, so "12 MAR 1890  " gives "1890", and a date of four characters or
// fewer is kept whole.
std::string LastFour(std::string_view date) {
    const std::string d = RightTrimmed(date);
    return d.size() <= 4 ? d : d.substr(d.size() - 4);
}

// The check field of a marriage's Married event begins "*NOT " (any case):
// the partners were not married, and the chart leaves out "m. ".
bool NotMarried(const DataFileSet& files, const MarriageRecord& marriage) {
    // Only the check field of the Married event's place record is used.
    const EventPlace married = files.readEventPlace(marriage.events[MarriageRecord::Married].place);
    return MarkedNotMarried(married.check, LetterCase::Any);
}

}  // namespace

int TreeSettings::columnWidth() const {
    // Birth dates add 15, years add 12 and code numbers add 6, so a 30-character name with years
    // and code numbers takes 48 columns.
    return nameLength + (dates == Dates::Birth ? 15 : 0) + (dates == Dates::Years ? 12 : 0) + (codeNumbers ? 6 : 0);
}

int TreeGenerationLimit(int columnWidth) {
    // The canvas's last column is left out. A width of 48 gives 401 / 48 = 8 generations, and a
    // width of 15 gives 26, which is capped at 20.
    return std::min(kMostTreeGenerations, (TreeCanvas::kWidth - 1) / columnWidth);
}

// Lowercases the name, then capitalizes each letter after a blank, '(' or '[' and the letter after
// a word-initial "Mc", and finally uppercases the whole words II, III and IV. "JOHN MCDONALD III"
// becomes "John McDonald III".
std::string SpouseNameCase(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto capital = [](char& c) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char before = i == 0 ? ' ' : out[i - 1];
        // The M has already been capitalized when the third letter is reached, so this test finds
        // "Mc" at the name's start or after a blank.
        const bool afterMc = i >= 2 && out[i - 2] == 'M' && out[i - 1] == 'c' && (i == 2 || out[i - 3] == ' ');
        if (before == ' ' || before == '(' || before == '[' || afterMc) capital(out[i]);
    }
    // Whole words that are numerals.
    std::size_t start = 0;
    while (start < out.size()) {
        // For the last word find returns npos, which the min turns into the string's end.
        const std::size_t end = std::min(out.find(' ', start), out.size());
        if (IsRomanNumeral(std::string_view(out).substr(start, end - start)))
            for (std::size_t i = start; i < end; ++i) capital(out[i]);
        start = end + 1;
    }
    return out;
}

// The name gets what the column leaves after the dates and the code number, and never so much that
// the name and its tail pass widest.
std::string ChartPersonText(const PersonRecord& person, int number, const TreeSettings& settings, bool descendant,
                            char numberSign, int widest) {
    const std::string born = RightTrimmed(person.events[PersonRecord::Born].date);
    const std::string died = RightTrimmed(person.events[PersonRecord::Died].date);
    const std::string code = std::to_string(number);
    std::string after;
    // The tail is built first so that its length can limit the name. Years give " (1850-1920)", "
    // (b. 1850)" or " (d. 1920)", and code numbers add a blank, the number sign and the number.
    if (settings.dates == TreeSettings::Dates::Birth && !born.empty()) after += " (" + born + ")";
    if (settings.dates == TreeSettings::Dates::Years) {
        if (!born.empty() && !died.empty()) after += " (" + LastFour(born) + "-" + LastFour(died) + ")";
        else if (!born.empty()) after += " (b. " + LastFour(born) + ")";
        else if (!died.empty()) after += " (d. " + LastFour(died) + ")";
    }
    if (settings.codeNumbers) after += std::string(" ") + numberSign + code;

    // room is the name's share of the column. A 48-column width with both years and code number
    // 123 leaves 48 - 12 - 5 = 31.
    int room = settings.columnWidth();
    if (settings.dates == TreeSettings::Dates::Birth && !born.empty()) room -= static_cast<int>(born.size()) + 4;
    if (settings.dates == TreeSettings::Dates::Years && (!born.empty() || !died.empty())) room -= 12;
    if (settings.codeNumbers) room -= static_cast<int>(code.size()) + 2;
    // Names under 30 characters give up one more character, and the marriage digit takes one more.
    if (room < 30) room -= 1;
    if (settings.marriageOfOrigin) room -= 1;
    // The whole text stays clear of the lines drawn to the next generation.
    room = std::max(1, std::min(room, widest - static_cast<int>(after.size())));

    // A name shorter than kNameLength is fitted to room and trimmed; otherwise the full printed
    // name is used.
    std::string name = room < kNameLength ? RightTrimmed(FitName(person.name, room)) : PrintedName(person);
    // In uppercase mode, descendants are written in capitals and spouses with capitalized words.
    if (settings.upperCase) name = descendant ? UpperAscii(name) : SpouseNameCase(name);
    return name + after;
}

namespace {

// Where finished pages go: the screen, regular printing, sideways printing.
// False stops the chart.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Gets the lines of one finished page, at most pageLines of them; false stops the chart.
    virtual bool page(const std::vector<std::string>& lines) = 0;
    // After the last page.
    virtual void finish() {}
};

// Draws the walk onto the canvas, one line per person and per spouse, and
// hands each finished page on.
class TreeDrawing {
public:
    // The connector columns are worked out once, for levels 2 to generations, because the column
    // width is fixed for the whole chart.
    TreeDrawing(const KinwardReportContext& st, const TreeSettings& settings, const LineChars& chars, PageSink& sink)
        : st_(st), settings_(settings), chars_(chars), sink_(sink), canvas_(pageLinesOf(st)),
          width_(settings.columnWidth()), next_(st.files.nextNumbers()) {
        for (int n = 2; n <= settings_.generations; ++n) connectors_.push_back(connectorColumn(n));
    }

    static int pageLinesOf(const KinwardReportContext& st) {
        return st.options.pauseAfterPage() ? kPageLinesWithPause : kPageLines;
    }

    // Draws the descendants of root page by page; false when the chart
    // stopped early (escPressed() tells whether Esc stopped the walk).
    bool draw(int root) {
        DescendantWalk walk(st_.files, root, settings_.generations);
        // Each visit draws one descendant with their spouses. Esc is polled between visits, so a
        // long chart can be stopped partway.
        while (walk.next()) {
            if (!person(walk)) return false;
            if (const auto key = st_.console.pollKey(); key && *key == keys::Esc) {
                escPressed_ = true;
                return false;
            }
        }
        // No line follows the last person, so the final line is joined against blank. Pages are
        // then handed on until the overflow is used up as well.
        canvas_.prepareLines(connectors_, chars_, true);
        while (canvas_.used() > 0)
            if (!sink_.page(canvas_.takePage())) return false;
        sink_.finish();
        return true;
    }
    bool escPressed() const { return escPressed_; }

private:
    // Indexed by generation from 1. A drawn person with children opens the level below, which is
    // why levels_ has a slot past the deepest generation.
    struct Level {
        int open = 0;   // the slot being drawn, from 1
        int count = 0;  // children of the parent at this level
        int line = 0;   // the canvas line of the person being drawn
    };

    // Generation n's text starts at (n-1)*width+1, so with width 48 generation 2 starts at column
    // 49. Its connector lies indent()+1 columns to the left.
    int column(int n) const { return (n - 1) * width_ + 1; }
    int connectorColumn(int n) const { return (n - 1) * width_ - settings_.indent(); }

    // A new line below the last; the connectors of the levels whose parent
    // has children still to come run through it.
    int newLine() {
        const int line = canvas_.startLine();
        // A vertical goes in for each level that still has a later sibling to draw, so the stroke
        // runs past the lines of deeper descendants and spouses down to that sibling.
        for (int n = 2; n <= active_; ++n) {
            const Level& l = levels_[static_cast<std::size_t>(n)];
            if (l.open < l.count) canvas_.put(line, connectorColumn(n), static_cast<char>(chars_.vertical));
        }
        return line;
    }

    bool person(const DescendantWalk& walk) {
        // A level() of 0 gives n = 1, which is handled as the chart's first line.
        const int n = walk.level() + 1;
        Level& level = levels_[static_cast<std::size_t>(n)];
        int line = 0;
        if (n == 1) {
            line = newLine();
        } else if (walk.slot() == 1) {
            // The first child goes on its parent's line, over the line drawn to it.
            active_ = n;
            level.open = 1;
            line = levels_[static_cast<std::size_t>(n - 1)].line;
        } else {
            // A later child is the only place a page is finished, so spouse lines and first
            // children may push the canvas past pageLines. Those lines become the overflow.
            if (canvas_.overfull() && !finishPage()) return false;
            active_ = n;
            // newLine runs before level.open moves to this slot, so the previous slot is still
            // below count and this line gets a vertical at the connector. prepareLines later turns
            // it into the corner, or into vertical-and-right when more siblings follow.
            line = newLine();
            level.open = walk.slot();
        }
        active_ = n;
        level.line = line;

        const int start = column(n);
        const std::string text =
            ChartPersonText(walk.record(), walk.person(), settings_, true, numberSign(), textWidth(0));
        // This horizontal fills the indent columns from just right of the connector up to the
        // text.
        if (n > 1 && walk.slot() > 1)
            canvas_.put(line, start - settings_.indent(), std::string(static_cast<std::size_t>(settings_.indent()),
                                                                       static_cast<char>(chars_.horizontal)));
        // For a marriage after the first, its slot number stands three columns before the text.
        if (settings_.marriageOfOrigin && walk.marriageSlot() >= 2)
            canvas_.put(line, start - 3, static_cast<char>('0' + walk.marriageSlot()));
        canvas_.put(line, start, text);

        const bool drawsChildren = !walk.children().empty() && !walk.childrenCutOff();
        if (drawsChildren) {
            const int from = start + static_cast<int>(text.size());
            // The stroke runs from the text's end to one column past the next generation's start,
            // where the first child's text then overwrites it. On its way it crosses the next
            // connector column, so a later sibling below makes that spot horizontal-and-down. A
            // text reaching past that point gets no stroke.
            const int to = start + width_ + 1;
            if (to >= from)
                canvas_.put(line, from, std::string(static_cast<std::size_t>(to - from + 1),
                                                     static_cast<char>(chars_.horizontal)));
            // The children's level is open from here: the first child takes this line.
            Level& below = levels_[static_cast<std::size_t>(n + 1)];
            // The first child is slot 1 of count and takes this line. Moving active_ down now
            // means spouse lines drawn next already carry the children's connector when there is
            // more than one child.
            below = Level{1, static_cast<int>(walk.children().size()), line};
            active_ = n + 1;
        }
        if (settings_.spouses != TreeSettings::Spouses::None) spouses(walk, n);
        return true;
    }

    void spouses(const DescendantWalk& walk, int n) {
        const PersonRecord& person = walk.record();
        for (const LinkedMarriage& linked : walk.marriages()) {
            const MarriageRecord& marriage = linked.record;
            const int spouse = PersonInFile(next_, OtherSpouse(marriage, RoleOf(person)).value());
            if (spouse == 0) continue;
            const PersonRecord partner = st_.files.readPerson(spouse);
            if (IsUnknownPerson(partner)) continue;
            if (settings_.spouses == TreeSettings::Spouses::WithChildren && ChildrenOf(marriage).empty()) continue;
            // Each spouse shown gets a line of its own under the person, in the person's column,
            // and newLine carries the open connectors through it.
            const int line = newLine();
            // On the first column "m. " cannot stand to the left: the spouse starts 3 further in.
            const int shift = n == 1 ? 3 : 0;
            const int start = column(n) + shift;
            if (!NotMarried(st_.files, marriage)) canvas_.put(line, start - 3, "m. ");
            // textWidth(shift) takes the first-column shift out of the room, so the spouse's text
            // still ends before the next connector.
            canvas_.put(line, start, ChartPersonText(partner, spouse, settings_, false, numberSign(), textWidth(shift)));
        }
    }

    char numberSign() const { return static_cast<char>(st_.options.numberSign()); }
    // The most a text starting `shift` columns into its column may take: up
    // to the column before the next generation's connector.
    int textWidth(int shift) const { return width_ - settings_.indent() - 1 - shift; }

    // The page's lines are joined and handed on; the overflow stays.
    bool finishPage() {
        // The last line is left unjoined, since the line that will go below it is not drawn yet.
        PromptLine(st_.screen, st_.editor, st_.colours().formText()).show("-preparing lines-");
        st_.console.present();
        canvas_.prepareLines(connectors_, chars_, false);
        return sink_.page(canvas_.takePage());
    }

    const KinwardReportContext& st_;
    const TreeSettings& settings_;
    LineChars chars_;
    PageSink& sink_;
    TreeCanvas canvas_;
    int width_;
    NextNumbers next_;  // the files do not grow while the chart is drawn
    std::vector<int> connectors_;
    std::array<Level, kMostTreeGenerations + 2> levels_{};
    int active_ = 1;  // the deepest level whose parent is being drawn
    bool escPressed_ = false;
};

// The screen: each page in a window of 80 columns and 23 lines, moved with
// the arrow keys.
class ScreenPages : public PageSink {
public:
    ScreenPages(const KinwardReportContext& st, const TreeSettings& settings) : st_(st), settings_(settings) {}

    bool page(const std::vector<std::string>& lines) override {
        const int width = settings_.columnWidth();
        const int lastColumn = (settings_.generations - 1) * width + 1;
        const int lineCount = static_cast<int>(lines.size());
        int top = 1;
        int x = 1;
        for (;;) {
            show(lines, top, x);
            const Key key = st_.console.readKey();
            if (key == keys::Enter) return true;
            if (key == keys::Esc) return false;
            // x moves one generation at a time, never past the column where the last generation
            // starts. top moves 22 lines, so one line of the previous view stays in sight.
            if (key == keys::Right && x + width <= lastColumn) x += width;
            if (key == keys::Left) x = std::max(1, x - width);
            if (key == keys::Down && top + kViewStep <= lineCount) top += kViewStep;
            if (key == keys::Up) top = std::max(1, top - kViewStep);
        }
    }

private:
    void show(const std::vector<std::string>& lines, int top, int x) {
        const std::uint8_t data = st_.colours().dataText();
        st_.screen.clear(data);
        // Once the window has moved right, it starts five columns before x: with width 48 and x at
        // 49, the view starts at column 44.
        const int left = x > 1 ? x - kViewLeftMargin : 1;
        for (int row = 1; row <= kViewLines; ++row) {
            const int line = top + row - 1;
            if (line > static_cast<int>(lines.size())) break;
            const std::string& text = lines[static_cast<std::size_t>(line - 1)];
            st_.screen.at(row, 1, std::string_view(text).substr(static_cast<std::size_t>(left - 1), kColumns), data);
        }
        PromptLine(st_.screen, st_.editor, st_.colours().formText())
            .show("Use arrow keys to shift LEFT RIGHT UP DOWN, enter to continue, ESC to quit");
        st_.console.page().cursorShape = CursorShape::Hidden;
    }

    const KinwardReportContext& st_;
    const TreeSettings& settings_;
};

// Regular printing: each page in strips of whole generations, each strip
// line by line.
class StripPages : public PageSink {
public:
    StripPages(const KinwardReportContext& st, ReportWriter& writer, const TreeSettings& settings, Print size)
        : st_(st), w_(writer), settings_(settings), stripWidth_(StripWidth(size)) {}

    bool page(const std::vector<std::string>& lines) override {
        const int width = settings_.columnWidth();
        // A strip holds as many whole generations as fit its width, and at least one. With width
        // 48 that is 1 generation on 80 columns, 2 on 132 and 4 on 232.
        const int perStrip = std::max(1, stripWidth_ / width);
        const bool pause = st_.options.pauseAfterPage();
        for (int first = 0; first < settings_.generations; first += perStrip) {
            // Strip first covers canvas columns first*width+1 onward, which are exactly the
            // columns of its generations.
            const auto from = static_cast<std::size_t>(first * width);
            const auto span = static_cast<std::size_t>(perStrip * width);
            const bool inked = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return !IsBlank(std::string_view(line).substr(from, span));
            });
            // A strip with nothing on this page is skipped entirely.
            if (!inked) continue;
            for (const std::string& line : lines) {
                w_.line(RightTrimmed(std::string_view(line).substr(from, span)));
                if (!w_.ok()) return false;
                // Without the pause, lines are counted across strips and pages, and a form feed
                // follows every pageLength lines; continuous forms use 9999.
                if (!pause && ++printed_ >= settings_.pageLength) feed();
            }
            // With the pause, every strip ends a sheet of its own and the count starts over.
            if (pause) {
                printed_ = 0;
                // The strips are never on the screen: it has its own window.
                if (!w_.endPage({{}, loadNextPage()})) return false;
            }
        }
        return w_.ok();
    }

    void finish() override {
        // Only a partly used sheet is fed out, because feed has already reset the count at a full
        // one.
        if (printed_ > 0) feed();
    }

private:
    void feed() {
        w_.formFeed();
        printed_ = 0;
    }
    PagePause loadNextPage() const {
        PagePause pause = InsertNextPage(st_.colours().formText(),
                                         {.answer = PagePause::Answer::Line, .afterwards = PagePause::Afterwards::Leave});
        pause.text = "Load next page and push <enter> ";
        return pause;
    }

    const KinwardReportContext& st_;
    ReportWriter& w_;
    const TreeSettings& settings_;
    int stripWidth_;
    int printed_ = 0;  // lines since the last form feed
};

// Sideways printing: each page turned a quarter, in the printer's graphics.
class SidewaysPages : public PageSink {
public:
    SidewaysPages(const KinwardReportContext& st, ReportWriter& writer, const TreeSettings& settings, std::string patterns)
        : st_(st), w_(writer), settings_(settings), patterns_(std::move(patterns)) {}

    bool page(const std::vector<std::string>& lines) override {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(patterns_.data());
        // Only generations times the column width columns are turned, so the canvas's unused right
        // part is not printed.
        w_.text(SidewaysPage(lines, settings_.generations * settings_.columnWidth(), {bytes, patterns_.size()},
                             LineChars::fromOptions(st_.options), st_.options.graphicsSpacing()));
        return w_.ok();
    }

private:
    const KinwardReportContext& st_;
    ReportWriter& w_;
    const TreeSettings& settings_;
    std::string patterns_;
};

// --- The questions ---

std::uint8_t FormColour(const KinwardReportContext& st) { return st.colours().formText(); }

// A question at the start of a row; the answer edited after it from initial.
std::string Ask(const KinwardReportContext& st, int row, std::string_view question, std::string initial) {
    // The answer starts right after a question that ends in a blank and one column further after
    // any other, so one blank always separates them.
    const int column = static_cast<int>(question.size()) + (question.ends_with(' ') ? 1 : 2);
    return PromptLine(st.screen, st.editor, FormColour(st), row).askText(question, column, std::move(initial));
}

char FirstLetter(const std::string& answer) {
    // An empty answer gives a blank, which matches none of the letters asked for, so the default
    // choice is taken.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(answer.empty() ? ' ' : answer[0])));
}

// The chosen person, or 0 when the chart ends.
int ChooseTreePerson(const KinwardReportContext& st) {
    const std::uint8_t form = FormColour(st);
    for (;;) {
        st.screen.clear(form);
        st.screen.at(2, 1, std::string(st.output.actionWord()) + " descendant Tree chart for: ", form);
        std::string typed(kNameLength, ' ');
        st.editor.edit(2, 38, typed);
        if (IsBlank(typed)) return 0;
        // A typed number, 0 included, is checked; other text is a name.
        const std::string_view answer = TrimmedView(typed);
        // Text that LenientNumber reads as nonzero, or that starts with a digit as "0" does, is
        // taken as a code number. Only 1 up to one below the next person number is accepted;
        // anything else ends the chart after the message.
        if (const int n = LenientNumber(typed); n != 0 || (answer[0] >= '0' && answer[0] <= '9')) {
            if (n >= 1 && n < st.next.person) return n;
            st.screen.at(4, 35, "INVALID NUMBER", form);
            st.console.pause(2000);
            return 0;
        }
        // Names of fewer than three characters are refused with a beep and asked again.
        if (TrimmedLength(typed) < 3) {
            st.console.beep();
            continue;
        }
        // A pick of 0 starts the question over.
        if (const int n = st.picker().pick(typed); n != 0) return n;
    }
}

// The questions of the table; false when the chart ends.
bool AskTreeSettings(const KinwardReportContext& st, TreeSettings& s) {
    const std::uint8_t form = FormColour(st);
    st.screen.clear(form);
    st.screen.at(1, 1, "To print more generations, shorten the name length.", form);
    st.screen.at(2, 1, "If name length is less than 40, you may print birthday OR code numbers.", form);
    for (;;) {
        // Asked again until the length is between 15 and 40.
        const int length = LenientNumber(Ask(st, 5, "Name length = how many characters? (40 to 15) ", "30"));
        if (length >= 15 && length <= 40) {
            s.nameLength = length;
            break;
        }
        st.console.beep();
    }
    const char spouses = FirstLetter(Ask(st, 7, "Include SPOUSE names?  Y=Yes  N=No  C=if had children by that spouse ", "N"));
    s.spouses = spouses == 'Y'   ? TreeSettings::Spouses::All
                : spouses == 'C' ? TreeSettings::Spouses::WithChildren
                                 : TreeSettings::Spouses::None;
    // The name-case and marriage-of-origin questions only apply when spouses are shown.
    if (s.spouses != TreeSettings::Spouses::None) {
        s.upperCase =
            FirstLetter(Ask(st, 8, "Show descendant's names as UPPERCASE and spouse's names as Lowercase? ", "Y")) != 'N';
        s.marriageOfOrigin =
            FirstLetter(Ask(st, 9, "If multiple spouses, do you want to show which spouse produced which kids?", "N")) ==
            'Y';
    }
    // Dates and code numbers are only offered for names shorter than kNameLength.
    if (s.nameLength != kNameLength) {
        const char dates = FirstLetter(Ask(st, 11, "Show which dates?  None / Birth only / birth and Death  N B D ", "N"));
        s.dates = dates == 'B' ? TreeSettings::Dates::Birth : dates == 'D' ? TreeSettings::Dates::Years : TreeSettings::Dates::None;
        s.codeNumbers = FirstLetter(Ask(st, 13, "Show code numbers? (this adds 6 to length)", "N")) == 'Y';
    }
    // The limit follows from the finished width: a 30-character name with years and code numbers
    // gives width 48 and at most 8 generations. Any answer is clamped to 2 to that limit.
    const int limit = TreeGenerationLimit(s.columnWidth());
    const std::string question = "Show maximum of how many generations? ( 2 -" + std::to_string(limit) + ")";
    s.generations = std::clamp(LenientNumber(Ask(st, 15, question, std::to_string(limit))), 2, limit);
    // Page length only matters for printed output without the pause, and a length under 10 is
    // taken as continuous forms.
    if (st.output.kind() != OutputDevice::Kind::Display && !st.options.pauseAfterPage()) {
        const int length = LenientNumber(Ask(st, 17, "Page length is how many lines (9999 if continuous forms) ",
                                             std::to_string(kContinuousForms)));
        s.pageLength = length < 10 ? kContinuousForms : length;
    }
    return true;
}

// SIDEWAYS.DTA from the program directory, else the data path, else the
// installation's shared data folder; empty (the user told) when it is missing
// or too short.
std::string LoadSidewaysPatterns(const KinwardReportContext& st) {
    const std::uint8_t form = FormColour(st);
    const std::string shared = st.host.sharedDataDir();
    const std::string sharedFile =
        shared.empty() ? std::string() : (std::filesystem::path(shared) / std::string(kSidewaysFileName)).string();
    // The paths are tried in this order, and an empty path or a file that cannot be read moves on
    // to the next.
    for (const std::string& path : {st.programFile(kSidewaysFileName), st.dataFile(kSidewaysFileName), sharedFile}) {
        if (path.empty()) continue;
        WholeFile file = ReadWholeFile(path, kSidewaysFileBytes);
        if (!file.ok()) continue;
        // The first file read decides the result: one under 1,600 bytes ends the search with
        // nothing loaded.
        if (static_cast<int>(file.bytes.size()) < kSidewaysLeastBytes) {
            st.screen.timedMessage(kRows, 1, " INVALID FILE", form, 3000);
            return {};
        }
        // A short file is padded with zero bytes to 1,628. For a 1,600-byte file, the last six
        // bytes of pattern 145 and all of 146 and 147 become blank dots.
        file.bytes.resize(kSidewaysFileBytes, '\0');
        return std::move(file.bytes);
    }
    st.screen.clear(form);
    st.screen.locate(2, 1);
    st.screen.color(form);
    st.screen.printLine("Could not find it. ");
    st.screen.printLine("Put SIDEWAYS.DTA in the default directory or with the DT4 files");
    st.screen.print("Push Enter ");
    st.screen.readLine();
    return {};
}

void Interrupted(const KinwardReportContext& st, ReportWriter* w) {
    // When the writer's layout is paper, the notice goes on the page and the sheet is fed out;
    // otherwise a timed message shows.
    if (w && w->layout().paper) {
        w->text("- PRINTOUT INTERRUPTED -");
        w->endLine();
        w->formFeed();
        return;
    }
    st.screen.timedMessage(kRows, 1, " - INTERRUPTED - ", FormColour(st), 2000, false);
}

bool ToScreen(const KinwardReportContext& st) { return st.output.kind() == OutputDevice::Kind::Display; }

// The patterns of a chart printed sideways, into patterns; nothing to load
// for any other chart.
Status LoadPatternsFor(const KinwardReportContext& st, const TreeSettings& settings, std::string& patterns) {
    // Other print modes succeed with patterns left empty.
    if (settings.print != Print::Sideways) return {};
    patterns = LoadSidewaysPatterns(st);
    if (patterns.empty()) return Status::failure(std::string(kSidewaysFileName) + " is missing or too short");
    return {};
}

// The chart on the device: the screen's window, or pages on the output
// opened (sideways with the patterns loaded for it).
Status DrawChart(const KinwardReportContext& st, TreeSettings settings, ReportOutput& out, std::string patterns) {
    // As many generations as the canvas holds, at most.
    const int limit = TreeGenerationLimit(settings.columnWidth());
    // A count of 0 takes the limit, and any other count is clamped to 2 to the limit. This keeps
    // every level within levels_ and every column within the 402-column canvas.
    settings.generations = settings.generations == 0 ? limit : std::clamp(settings.generations, 2, limit);
    if (ToScreen(st)) {
        ScreenPages screen(st, settings);
        // The screen draws with the standard line characters, whatever the options hold.
        TreeDrawing drawing(st, settings, LineChars::standard(), screen);
        // Esc at the window's prompt just ends the chart.
        if (!drawing.draw(settings.person) && drawing.escPressed()) Interrupted(st, nullptr);
        return {};
    }
    ReportWriter w(st, out);
    std::unique_ptr<PageSink> sink;
    if (settings.print == Print::Sideways) {
        PromptLine(st.screen, st.editor, FormColour(st)).show("Printing.      Push Esc to cancel printing ");
        st.console.present();
        sink = std::make_unique<SidewaysPages>(st, w, settings, std::move(patterns));
    } else {
        // Wide carriage prints compressed as well; only its strip width differs.
        w.style(settings.print == Print::Normal ? PrintStyle::Regular : PrintStyle::Compressed);
        sink = std::make_unique<StripPages>(st, w, settings, settings.print);
    }
    TreeDrawing drawing(st, settings, LineChars::fromOptions(st.options), *sink);
    // Esc during the walk or an interrupted writer gets the notice. The writer is finished either
    // way, and its status is returned.
    if (!drawing.draw(settings.person) && (drawing.escPressed() || w.interrupted())) Interrupted(st, &w);
    return w.finish();
}

constexpr PageLengths kChartPages{kPageLines, kPageLines};

}  // namespace

std::optional<TreeSettings> AskTreeChart(const KinwardReportContext& st) {
    TreeSettings settings;
    // A 0 from the chooser ends the chart with no settings.
    settings.person = ChooseTreePerson(st);
    if (settings.person == 0) return std::nullopt;
    // A person with no marriages has no spouse or children to draw.
    if (MarriagesOf(st.files.readPerson(settings.person)).empty()) {
        st.screen.timedMessage(4, 1, "This person has no spouse or children to print", FormColour(st), 4000, false);
        return std::nullopt;
    }
    if (!AskTreeSettings(st, settings)) return std::nullopt;
    if (ToScreen(st)) return settings;
    char how = 'R';
    // Only a printer is asked about sideways printing. Other output keeps 'R' and goes straight to
    // the size question.
    if (st.output.kind() == OutputDevice::Kind::Printer)
        how = FirstLetter(Ask(st, 19, "  (R)egular print or (S)ideways Epson or (Q)uit ", " "));
    if (how == 'Q') return std::nullopt;
    if (how == 'S') {
        settings.print = Print::Sideways;
        return settings;
    }
    // Any answer other than C or W, a blank included, prints at normal size.
    const char size = FirstLetter(Ask(st, 21, "  (N)ormal size or (C)ompressed or (W)ide carriage compressed ", " "));
    settings.print = size == 'C' ? Print::Compressed : size == 'W' ? Print::Wide : Print::Normal;
    return settings;
}

Status RunTreeChart(const KinwardReportContext& st, const TreeSettings& settings, const OpenOutput& open) {
    // These settings arrive already chosen, so the person number and marriages are checked here
    // before anything is loaded or opened.
    if (settings.person < 1 || settings.person >= st.next.person) return Status::failure("INVALID NUMBER");
    if (MarriagesOf(st.files.readPerson(settings.person)).empty())
        return Status::failure("This person has no spouse or children to print");
    // Nothing is opened for a chart that cannot be printed.
    std::string patterns;
    if (Status loaded = LoadPatternsFor(st, settings, patterns); !loaded) return loaded;
    ReportOutput out;
    if (!ToScreen(st)) {
        out = open(st, kChartPages);
        if (!out.ok()) return OutputNotOpened(out);
    }
    return DrawChart(st, settings, out, std::move(patterns));
}

void TreeChart(const KinwardReportContext& st) {
    // Paper and disk output is opened before the chart's questions.
    ReportOutput out;
    if (!ToScreen(st)) {
        out = OpenReportOutput(st, kChartPages);
        if (!out.ok()) return;
    }
    std::string patterns;
    // The status from LoadPatternsFor decides whether the chart is drawn, and DrawChart's status
    // is dropped because TreeChart returns nothing.
    if (const std::optional<TreeSettings> settings = AskTreeChart(st); settings && LoadPatternsFor(st, *settings, patterns))
        static_cast<void>(DrawChart(st, *settings, out, std::move(patterns)));
}

}  // namespace kw
