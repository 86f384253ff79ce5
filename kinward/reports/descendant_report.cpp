#include "kinward/reports/descendant_report.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/console/prompt_line.h"
#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_output.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/comparison_line.h"

namespace kw {

namespace {

constexpr int kMostGenerations = DescendantSettings::kMostGenerations;
constexpr int kScreenLines = 17;
constexpr int kPrinterLines = 54;
constexpr int kPrinterLinesWithoutBar = 57;
constexpr int kScreenLineLength = 80;
// On the screen a wrapped line goes on at this column.
constexpr int kScreenWrapColumn = 30;
constexpr std::string_view kGenerationBar = "1  2  3  4  5  6  7  8  9  10 11 12 13 14";

using Messages = DescendantSettings::Messages;

// What the questions or the run found before printing: the comparison
// person's lines, and the descent the search read, which the outline walks again.
struct Descent {
    std::optional<ComparisonPerson> r;
    DescentRecords records;
};

bool Yes(const std::string& answer) { return answer[0] == 'Y' || answer[0] == 'y'; }

// The columns a piece of a line takes up to its last character.
int Width(std::string_view piece) { return static_cast<int>(RightTrimmedView(piece).size()); }

PageLengths OutlinePages(const KinwardReportContext& st) {
    return {st.options.generationBar() ? kPrinterLines : kPrinterLinesWithoutBar, kScreenLines};
}

// --- Step 1: the questions ---

std::string Ask(const KinwardReportContext& st, int row, std::string_view question, int column, std::string initial) {
    return PromptLine(st.screen, st.editor, st.colours().formText(), row).askText(question, column, std::move(initial));
}

// The questions of the table, R included; nothing when the report ends.
std::optional<DescendantSettings> AskSettings(const KinwardReportContext& st, Descent& d) {
    const bool screen = st.output.kind() == OutputDevice::Kind::Display;
    const std::uint8_t form = st.colours().formText();
    st.screen.clear(form);
    st.screen.at(1, 1, screen ? " Display descendants of: " : " Print descendants of: ", form);
    DescendantSettings s;
    s.person = AskReportPerson(st, 1, 26);
    if (s.person == 0) return std::nullopt;
    if (st.files.readPerson(s.person).spouses[0].none()) {
        st.screen.timedMessage(3, 1, "This person has no children to print", form, 4000, false);
        return std::nullopt;
    }
    s.codeNumbers = Yes(Ask(st, 3, "Do you want each person's code number printed?", 50, "N"));
    s.ref = Yes(Ask(st, 4, "Do you want the " + Trimmed(st.options.refLabel()) + " field printed?", 45, "N"));
    s.blankLine = Yes(Ask(st, 5, "Do you want a blank line after each person?", 45, "N"));
    if (!screen) {
        s.lineLength = LenientNumber(Ask(st, 6, "What is maximum length of a printed line? ", 45, "132"));
        if (s.lineLength < 60) s.lineLength = DescendantSettings::kDefaultLineLength;
    }
    const std::string messages = Ask(st, 7, "Print which message lines?  (A=ALL  N=NONE  *=ONLY *)", 55, "N");
    s.messages = std::string_view("AaYy").find(messages[0]) != std::string_view::npos ? Messages::All
                 : messages[0] == '*'                                               ? Messages::Starred
                                                                                    : Messages::None;
    if (!screen) {
        const std::string date = Ask(st, 8, "Do you want today's date on each page?", 40, "Y");
        s.todaysDate = date[0] != 'N' && date[0] != 'n';
    }
    const int devicePage = LayoutFor(st.output, OutlinePages(st), st.lineEnd).linesPerPage;
    const int lines = LenientNumber(Ask(st, 9, "Number of lines per page ", 28, FitField(std::to_string(devicePage), 5)));
    s.linesPerPage = lines > 5 ? lines : devicePage;
    if (Yes(Ask(st, 10, "Do you want relationships computed and printed?", 49, "N"))) {
        d.r = FindComparisonLine(st, s.person, d.records);
        if (!d.r) return std::nullopt;
        s.relationshipsTo = d.r->person;
    }
    s.generations =
        std::clamp(LenientNumber(Ask(st, 15, "Maximum number of generations to print: 2-21 ", 50, "21")), 2, kMostGenerations);
    const std::string ok = Ask(st, 17, "Are the above OK?", 20, "Y");
    if (ok[0] == 'N' || ok[0] == 'n') return std::nullopt;
    return s;
}

// --- Steps 2 to 5: the outline ---

class Outline {
public:
    Outline(const KinwardReportContext& st, ReportWriter& w, const DescendantSettings& s, int lineLength, Descent& d)
        : st_(st), w_(w), root_(s.person), s_(s), lineLength_(lineLength), r_(d.r), records_(d.records),
          screen_(w.toScreen()),
          next_(st.files.nextNumbers()) {
        // A person's name stands out: bright on the screen; on paper bold
        // when the options print bold while compressed, else struck twice.
        w_.highlightOnScreen(attr(15, st.colours().background), st.colours().dataText());
        w_.boldWhen(st.options.boldWhileCompressed());
    }

    void run() {
        if (start()) walk();
        if (w_.interrupted()) {
            if (!stoppedAtPause_) interrupted();
            return;
        }
        if (!w_.ok()) return;
        if (screen_) {
            static_cast<void>(pagePause());
            return;
        }
        w_.formFeed();
        w_.endLine();
    }

private:
    // Step 3: Esc, looked for at every line end, ends the report after the
    // person being printed.
    void walk() {
        DescendantWalk walk(st_.files, root_, s_.generations, &records_);
        while (walk.next()) {
            person(walk);
            if (stopped() || w_.interrupted()) return;
            if (walk.childrenCutOff() && s_.generations == kMostGenerations) {
                w_.text(std::string(30, ' ') + "TOO MANY LEVELS TO PRINT THEIR CHILDREN ");
                w_.endLine();
            }
        }
    }

    // The user quit at a page pause, or the output failed.
    bool stopped() const { return stoppedAtPause_ || !w_.status().ok(); }
    // The user quit at a page pause.
    void quitAtPause() {
        stoppedAtPause_ = true;
        w_.interrupt();
    }

    // Step 2.
    bool start() {
        if (screen_) {
            st_.screen.clear(st_.colours().dataText());
            w_.colour(st_.colours().dataText());
        }
        heading();
        return !stopped();
    }

    // Step 5: the end of a page, then the next one's heading.
    void pageBreak() {
        // Paper pages end with the generation bar.
        if (st_.options.generationBar() && w_.headsPages()) {
            w_.endLine();
            w_.text(kGenerationBar);
        }
        const PagePause nextSheet = InsertNextPage(
            st_.colours().formText(), {.answer = PagePause::Answer::Line, .afterwards = PagePause::Afterwards::Leave});
        // A plain text file takes the form feed alone after its line end.
        if (!w_.endPage({.onScreen = screenPause(), .nextSheet = nextSheet, .returnWithCodes = true})) {
            quitAtPause();
            return;
        }
        heading();
    }

    // The screen's pause between pages: Enter goes on to a clear screen.
    PagePause screenPause() const {
        PagePause pause = ContinueOrQuit(st_.colours().formText());
        pause.answer = PagePause::Answer::EnterOrEsc;
        pause.afterwards = PagePause::Afterwards::ClearScreen;
        pause.clearTo = st_.colours().dataText();
        return pause;
    }

    // The last screen page's pause; Esc there stops the report too.
    bool pagePause() {
        if (w_.pause(screenPause())) return true;
        quitAtPause();
        return false;
    }

    void heading() {
        w_.style(PrintStyle::Compressed);
        std::string text = "DESCENDANTS OF: " + FitField(st_.files.readPerson(root_).name, kNameLength) + "  ";
        if (r_) text += "AS RELATED TO: " + r_->name.substr(0, 38);
        if (!screen_) {
            if (s_.todaysDate) text += st_.todayHeading;
            else if (r_) text += "     ";
        }
        text += "   PAGE " + std::to_string(w_.page());
        w_.line(text);
        if (!screen_) {
            w_.endLine();
            if (st_.options.generationBar()) {
                w_.text(kGenerationBar);
                w_.endLine();
                w_.endLine();
            }
        }
        w_.newPage();
    }

    // Step 4: one person's entry.
    void person(const DescendantWalk& walk) {
        if (w_.lines() >= w_.linesPerPage()) pageBreak();
        if (stopped()) return;
        const PersonRecord& p = walk.record();
        const int level = walk.level();
        if (r_.has_value()) x_ = KinLineOf(walk);

        int c = 3;
        level_ = level;
        for (int l = 1; l <= level; ++l) {
            put(screen_ ? "  " : ".  ");
            c += screen_ ? 2 : 3;
        }
        put("* ");
        const std::string_view name = PrintedNameView(p);
        c += static_cast<int>(name.size());
        w_.emphasized(name, " ");
        const std::string numbers = numberAndRef(p);
        fit(c, c, Width(numbers), false);
        put(numbers);
        c += static_cast<int>(numbers.size());
        dates(p, c);
        const int marriages = spouses(walk, level, c);
        w_.endLine();
        if (r_.has_value() && marriages <= 1) {
            relationship(level);
            w_.endLine();
        }
        messageLines(p);
        if (s_.blankLine) w_.endLine();
    }

    // The code number and the Ref field, as chosen.
    std::string numberAndRef(const PersonRecord& p) const {
        std::string text;
        if (s_.codeNumbers) {
            text += static_cast<char>(st_.options.numberSign());
            text.append(std::string_view(p.number).substr(0, TrimmedLength(p.number))).append(" ");
        }
        if (s_.ref && !IsBlank(p.reference))
            text.append("[").append(std::string_view(p.reference).substr(0, TrimmedLength(p.reference))).append("] ");
        return text;
    }

    // "(born) - (died) " when either is known, after the person's name; c,
    // the columns counted so far, grows by the columns counted for it.
    void dates(const PersonRecord& p, int& c) {
        const std::string_view born = TrimmedView(p.events[PersonRecord::Born].date);
        const std::string_view died = TrimmedView(p.events[PersonRecord::Died].date);
        if (born.empty() && died.empty()) return;
        const std::string text = bornAndDied(born, died) + (died.empty() ? "     " : " ");
        fit(c, c, Width(text), false);
        put(text);
        c += static_cast<int>(born.size() + died.size()) + 8;
    }

    // "(born) - (died)", "(      ) - (died)" or "(born) - ".
    static std::string bornAndDied(std::string_view born, std::string_view died) {
        std::string text = born.empty() ? std::string("(      ) - ") : "(" + std::string(born) + ") - ";
        if (!died.empty()) text.append("(").append(died).append(")");
        return text;
    }

    void put(std::string_view text) { w_.text(text); }

    // Printed output keeps the maximum line length: a piece of `width`
    // columns that would pass it (or that the counted column s says is due
    // to wrap) goes on a new line, c + 3 columns in where it fits there (see
    // shallower()). s is then that column. The screen keeps its own rules.
    void fit(int& s, int c, int width, bool due) {
        if (screen_ || width == 0 || (!due && w_.column() + width <= lineLength_)) return;
        const int column = c + 3 + width <= lineLength_ ? c + 3 : shallower(width);
        if (column >= w_.column()) return;  // a new line would start no further left
        w_.wrapTo(column);
        s = column;
    }

    // Where a wrapped piece of `width` columns starts when the usual column
    // leaves it no room: under the person's name, or as far in as it fits.
    int shallower(int width) const {
        const int underName = 3 * level_ + 5;
        return underName + width <= lineLength_ ? underName : std::max(0, lineLength_ - width);
    }

    // Step 4.6: the person's marriages; how many were printed.
    int spouses(const DescendantWalk& walk, int level, int& c) {
        const PersonRecord& p = walk.record();
        int printed = 0;
        int s = c;
        auto linked = walk.marriages().begin();
        for (int slot = 1; slot <= static_cast<int>(p.spouses.size()) && !p.spouses[slot - 1].none(); ++slot) {
            // A link to no marriage record has no spouse to print.
            if (linked == walk.marriages().end() || linked->slot != slot) continue;
            const MarriageRecord& marriage = (linked++)->record;
            const int spouse = PersonInFile(next_, OtherSpouse(marriage, RoleOf(p)).value());
            if (spouse == 0) continue;
            const PersonRecord partner = st_.files.readPerson(spouse);
            if (IsUnknownPerson(partner)) continue;
            const std::string_view married = TrimmedView(marriage.events[MarriageRecord::Married].date);
            std::string marriedText;
            if (!married.empty())
                marriedText = "m. (" + std::string(married) + ") ";
            else if (!MarkedNotMarried(st_.files.readEventPlace(marriage.events[MarriageRecord::Married].place).check,
                                       LetterCase::Exact))
                marriedText = "m. ";
            const std::string_view name = PrintedNameView(partner);
            const std::string nameText = std::string(name) + " " + numberAndRef(partner);
            const int length = static_cast<int>(name.size());
            if (printed > 0)
                s = nextMarriageLine(level, slot, printed == 1, c, Width(marriedText), Width(marriedText + nameText));
            ++printed;
            if (screen_ && s > 60) {
                w_.wrapTo(kScreenWrapColumn);
                c = s = kScreenWrapColumn;
            }
            fit(s, c, Width(marriedText), false);
            put(marriedText);
            s += static_cast<int>(marriedText.size());
            if (screen_) {
                if (length + c > 72 || length + s > 72) {
                    w_.wrapTo(kScreenWrapColumn);
                    c = s = kScreenWrapColumn;
                }
            } else {
                fit(s, c, Width(nameText), length + s + 1 > lineLength_);
            }
            put(nameText);
            s += static_cast<int>(nameText.size());
            const std::string_view born = TrimmedView(partner.events[PersonRecord::Born].date);
            const std::string_view died = TrimmedView(partner.events[PersonRecord::Died].date);
            if (!born.empty() || !died.empty()) {
                const std::string text = bornAndDied(born, died);
                const bool due = static_cast<int>(born.size() + died.size()) + 7 + s > lineLength_;
                if (screen_ && due) {
                    w_.wrapTo(c + 3);
                    s = c + 3;
                }
                fit(s, c, Width(text), due);
                put(text);
            }
        }
        return printed;
    }

    // Before the second and later marriages: a new line, on the second the
    // relationship first. Returns the running column. On printed output,
    // when the marriage's first words ("m. (date) " and the spouse's name,
    // firstWidth columns; `married` columns of it before the name) would
    // pass the line length there and after a wrap, the line starts further
    // out, where they fit.
    int nextMarriageLine(int level, int slot, bool relationshipLine, int c, int married, int firstWidth) {
        w_.endLine();
        if (screen_) {
            if (relationshipLine && r_.has_value()) {
                relationship(level);
                w_.endLine();
            }
            put(std::string(static_cast<std::size_t>(c), ' '));
            return c;
        }
        const bool plain = (relationshipLine && r_.has_value()) ||
                           (slot % 2 == 0 && (r_.has_value() || s_.blankLine));
        std::string start;
        for (int l = 0; l <= level; ++l) start += plain ? "   " : ".  ";
        int column = std::max(c, static_cast<int>(start.size()));
        const int name = firstWidth - married;
        const bool passes = column + married > lineLength_ ||
                            (column + firstWidth > lineLength_ && c + 3 + name > lineLength_);
        if (passes) column = std::min(column, shallower(firstWidth));
        const int fits = std::max(0, lineLength_ - firstWidth);
        if (relationshipLine && r_.has_value()) {
            // The relationship shares the line when the head can go back
            // over it and the marriage still fits after it.
            const int reserved = relationship(level);
            const bool share = std::max(column, reserved + 2) <= fits;
            if (share && w_.canGoBack()) {
                w_.goBack(50);
                column = std::max(column, reserved + 2);
            } else {
                w_.endLine();
            }
        }
        start.resize(static_cast<std::size_t>(column), ' ');
        put(start);
        return column;
    }

    // The relationship of the person on the walk, with its indentation; the
    // column where its reserved width ends.
    int relationship(int level) {
        const std::string_view step = screen_ ? "  " : "   ";
        for (int l = 1; l <= level; ++l) w_.text(step);
        w_.text("  ");
        const Relationship rel = ClosestRelationship(x_, r_->lines);
        w_.text(rel.text);
        return level * static_cast<int>(step.size()) + 2 + rel.width;
    }

    // Text-file lines, and message lines in mode All, are indented on paper.
    int textIndent() const {
        if (screen_ || lineLength_ < 85) return 0;
        return lineLength_ <= 111 ? lineLength_ - 83 : 30;
    }

    void messageLines(const PersonRecord& p) {
        if (s_.messages == Messages::None) return;
        const std::string indent(static_cast<std::size_t>(textIndent()), ' ');
        const auto choice =
            s_.messages == Messages::All ? MessageChoice::All : MessageChoice::Starred;
        for (const MessageText& message : MessageLinesOf(st_.files, p, choice)) {
            if (!message.linkedFile.empty()) {
                textFile(message.linkedFile, indent);
            } else {
                w_.line(indent + message.text);
            }
            if (w_.lines() > w_.linesPerPage()) pageBreak();
            if (stopped()) return;
        }
    }

    void textFile(const std::string& name, const std::string& indent) {
        const LinkedText file = ReadLinkedTextFile(st_.paths, st_.dataPath, name);
        if (!file.status) {
            // Esc that cuts the message short stops the report, as between persons.
            if (st_.screen.timedMessage(kRows, 1, "Error trying to open textfile called: " + name,
                                        st_.colours().reversed(), 3000) == keys::Esc)
                w_.interrupt();
            return;
        }
        for (const std::string& line : file.lines) {
            w_.line(indent + line);
            if (w_.lines() > w_.linesPerPage()) pageBreak();
            if (stopped()) return;
        }
    }

    // Step 3.4: Esc.
    void interrupted() {
        if (w_.layout().paper) {
            w_.endLine();
            w_.text("- PRINTOUT INTERRUPTED -");
            w_.endLine();
            w_.formFeed();
            return;
        }
        st_.console.beep();
        if (screen_) {
            w_.endLine();
            w_.text(" - INTERRUPTED - ");
            st_.console.pause(2000);
        } else {
            st_.screen.timedMessage(kRows, 1, " - INTERRUPTED - ", st_.colours().formText(), 2000, false);
        }
    }

    const KinwardReportContext& st_;
    ReportWriter& w_;
    int root_;
    const DescendantSettings& s_;
    int lineLength_;  // the longest line: the screen's width there
    const std::optional<ComparisonPerson>& r_;
    DescentRecords& records_;
    bool screen_;
    bool stoppedAtPause_ = false;
    int level_ = 0;   // the level of the person being written
    NextNumbers next_;  // the files do not grow while the report runs
    KinLine x_;  // the line of the person being printed
};

}  // namespace

namespace {

// On the printer the menu's run waits for the paper to be set; a run from
// settings has nobody at the keyboard to wait for.
void SetPaper(const KinwardReportContext& st) {
    const std::uint8_t form = st.colours().formText();
    st.screen.locate(19, 1);
    st.screen.color(form);
    st.screen.print("Set paper to top of form, then push <enter> ");
    st.screen.readLine();
    st.screen.at(21, 1, "Push ESC to stop printing", form);
}

Status PrintOutline(const KinwardReportContext& st, ReportOutput& out, const DescendantSettings& settings, Descent& d) {
    if (settings.linesPerPage > 5) out.linesPerPage = settings.linesPerPage;
    const int lineLength = out.screen ? kScreenLineLength : settings.lineLength;
    ReportWriter w(st, out);
    Outline(st, w, settings, lineLength, d).run();
    return w.finish();
}

}  // namespace

std::optional<DescendantSettings> AskDescendantReport(const KinwardReportContext& st) {
    Descent d;
    return AskSettings(st, d);
}

Status RunDescendantReport(const KinwardReportContext& st, const DescendantSettings& settings, const OpenOutput& open) {
    if (settings.person < 1 || settings.person >= st.next.person) return Status::failure("INVALID NUMBER");
    if (st.files.readPerson(settings.person).spouses[0].none())
        return Status::failure("This person has no children to print");
    Descent d;
    if (settings.relationshipsTo != 0) {
        if (settings.relationshipsTo < 1 || settings.relationshipsTo >= st.next.person)
            return Status::failure("INVALID NUMBER");
        d.r = SearchComparisonLine(st.files, st.next, settings.person, settings.relationshipsTo, d.records);
        if (!d.r) return Status::failure("did not find a relationship between them");
    }
    ReportOutput out = open(st, OutlinePages(st));
    if (!out.ok()) return OutputNotOpened(out);
    return PrintOutline(st, out, settings, d);
}

void DescendantReport(const KinwardReportContext& st) {
    Descent d;
    const std::optional<DescendantSettings> settings = AskSettings(st, d);
    if (!settings) return;
    ReportOutput out = OpenReportOutput(st, OutlinePages(st));
    if (!out.ok()) return;
    if (out.paper) SetPaper(st);
    static_cast<void>(PrintOutline(st, out, *settings, d));
}

}  // namespace kw
