#include "kinward/reports/name_lists.h"

#include <array>
#include <algorithm>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_writer.h"
#include "common/reports/sort_lines.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"
#include "platform/data_lock.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

constexpr int kNameTextWidth = 41;
constexpr std::size_t kNumberPosition = 41;  // 0-based start of positions 42-46
constexpr std::size_t kDatePosition = 46;    // 0-based start of positions 47-57
constexpr std::size_t kLineText = 57;        // a line without its CR LF

// Page lengths of the three kinds of list.
struct ListPages {
    int printer;
    int codesFile;
    int screen;
};
constexpr ListPages kNamePages{58, 54, 22};
constexpr int kBirthdayPrinterLines = 59;

constexpr int kProgressRow = 18;
constexpr int kProgressColumn = 9;
constexpr int kNameShownColumn = 17;
constexpr int kDescendantRow = 14;
constexpr int kAddPersonRow = 20;
// A sorted file is read whole; far more than the largest family can fill.
constexpr std::size_t kLongestSortedFile = 64u << 20;

enum class ListKind { Alpha, Birthday };

struct WorkFiles {
    std::string_view unsorted;
    std::string_view sorted;
    std::string_view title;
    std::string_view printChoices;
};
constexpr WorkFiles kAlphaFiles{"ALPHA1.DTA", "ALPHA2.DTA", " Alpha list", "4 or 5"};
constexpr WorkFiles kBirthdayFiles{"BIRTH1.DTA", "BIRTH2.DTA", " Birthday list", "7"};

const WorkFiles& filesOf(ListKind kind) { return kind == ListKind::Alpha ? kAlphaFiles : kBirthdayFiles; }

// Where the menu's answers lead.
enum class ListChoice { Quit = 0, NumberList, NumberCustom, PrepareAlpha, AlphaList, AlphaCustom, PrepareBirthday, BirthdayList };
// A prepare choice either comes back to the list menu or ends at the main menu.
enum class AfterPrepare { ListMenu, MainMenu };

std::string blanks(std::size_t n) { return std::string(n, ' '); }

bool answeredNo(const std::string& answer) { return !answer.empty() && (answer[0] == 'N' || answer[0] == 'n'); }
bool answeredYes(const std::string& answer) { return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y'); }

// A single-line box with its title centred on the top row.
void DrawBox(const KinwardReportContext& st, int top, int left, int bottom, int right, std::string_view title) {
    Page& page = st.console.page();
    const std::uint8_t form = st.colours().formText();
    const std::string run(static_cast<std::size_t>(right - left - 1), static_cast<char>(196));
    page.put(top, left, static_cast<char>(218) + run + static_cast<char>(191), form);
    page.put(bottom, left, static_cast<char>(192) + run + static_cast<char>(217), form);
    for (int row = top + 1; row < bottom; ++row) {
        page.put(row, left, std::string(1, static_cast<char>(179)), form);
        page.put(row, right, std::string(1, static_cast<char>(179)), form);
    }
    const auto offset = RoundHalfEven(right - left - static_cast<int>(title.size()) + 1, 2);
    page.put(top, left + static_cast<int>(offset), title, form);
}

ListChoice listMenu(const KinwardReportContext& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.clear(form);
    const std::string word = Trimmed(st.output.actionWord());
    DrawBox(st, 2, 20, 6, 60, word + " ALL names in NUMBER order");
    DrawBox(st, 8, 20, 13, 60, word + " ALPHABETICAL list");
    DrawBox(st, 15, 20, 19, 60, word + " BIRTHDAY list");
    s.at(4, 26, "1 - Number, Name, Birth date", form);
    s.at(5, 26, "2 - CUSTOM designed report", form);
    s.at(10, 26, "3 - Prepare file for sorting", form);
    s.at(11, 26, "4 - Name, Number, Birth date", form);
    s.at(12, 26, "5 - CUSTOM designed report", form);
    s.at(17, 26, "6 - Prepare file for sorting ", form);
    s.at(18, 26, "7 - Birthday list  ", form);
    s.at(21, 19, "Choose 3 before 4 or 5.   Choose 6 before 7.", form);
    s.at(23, 22, "Choose a number (or just push enter) ", form);
    std::string answer = " ";
    st.editor.edit(23, 59, answer);
    s.color(form);
    if (answer[0] < '1' || answer[0] > '7') return ListChoice::Quit;
    return static_cast<ListChoice>(answer[0] - '0');
}

// A typed answer on the next line of the screen.
std::string ask(const KinwardReportContext& st, std::string_view question) {
    st.screen.print(question);
    return st.screen.readLine();
}

// The report's output, with the page length of the list and the device.
PageLengths listPages(int printerLines) {
    return PageLengths{printerLines, kNamePages.screen, kNoPageBreaks, kNamePages.codesFile};
}
ReportOutput openList(const KinwardReportContext& st, int printerLines) { return OpenReportOutput(st, listPages(printerLines)); }

// The line counter as the lists keep it: some lines they write are not counted.
void setLineCount(ReportWriter& out, int n) { out.addLines(n - out.lines()); }

// Asked on printed output: today's date at the top of every page.
bool askDateOnPages(const KinwardReportContext& st, const ReportWriter& out) {
    if (out.toScreen()) return false;
    st.screen.newLine();
    return !answeredNo(ask(st, "Do you want today's date on each page? (Y or n) "));
}

// Esc at a list: the printer is told in the output, the screen is told on it.
void interrupted(const KinwardReportContext& st, ReportWriter& out) {
    out.interrupt();
    if (out.layout().paper) {
        out.endLine();
        out.line("- PRINTOUT INTERRUPTED -");
        out.formFeed();
        return;
    }
    st.console.beep();
    st.screen.newLine();
    st.screen.print(" - INTERRUPTED - ");
    st.console.pause(2000);
}

bool escPressed(const KinwardReportContext& st, const ReportWriter& out) { return out.interrupted() || EscWaiting(st.console); }

// A page of a list ends with a carriage return and a form feed on paper (or
// the form feed alone, as the list says); a plain text file takes the form
// feed alone after its last line end. The next sheet is answered with a
// typed line, as in every list.
PageEnd listPageEnd(const KinwardReportContext& st, bool returnFirst) {
    PageEnd end = ListPageEnd(st);
    end.returnWithCodes = returnFirst;
    end.nextSheet.answer = PagePause::Answer::Line;
    return end;
}

// The end of a list: one more page pause on the screen, the paper out of the printer.
void endList(const KinwardReportContext& st, ReportWriter& out) {
    if (out.toScreen()) {
        static_cast<void>(out.pause(ListPageEnd(st).onScreen));
        return;
    }
    if (out.layout().sendCodes) out.text("\r");
    out.formFeed();
}

// The page is full: the pause on the screen, a new sheet on paper. False
// when the user quit at the pause.
bool breakPage(const KinwardReportContext& st, ReportWriter& out, bool returnFirst) {
    out.newPage();
    if (!out.endPage(listPageEnd(st, returnFirst))) return false;
    // The screen's next page starts after a line end.
    if (!out.headsPages()) out.endLine();
    return true;
}

// The heading of the number and alphabetical lists.
void listHeading(const KinwardReportContext& st, ReportWriter& out, std::string_view columns, bool dateOn) {
    out.style(PrintStyle::Regular);
    out.text(columns);
    if (dateOn) out.text("   " + st.todayHeading);
    out.endLine();
    out.line(" ");
    setLineCount(out, 2);
    if (out.layout().paper) {
        st.screen.newLine();
        st.screen.printLine("Push Esc to quit printing");
        st.screen.newLine();
    }
}

// Steps 8 of the number list and 3 of the alphabetical one: the custom
// report over persons in the given order. Stop when the user ended it.
ReportGo customList(const KinwardReportContext& st, ReportWriter& out, const CustomReportSettings& settings,
                    const std::vector<int>& persons) {
    CustomReport& custom = st.custom;
    custom.mode = CustomReport::Mode::Normal;
    custom.use(settings, out);
    for (int n : persons) {
        if (escPressed(st, out)) {
            interrupted(st, out);
            return ReportGo::Stop;
        }
        const PersonWork person = LoadPerson(st.files, n);
        if (NotListed(person.record)) continue;
        if (custom.printLine(st, out, person) == ReportGo::Stop) return ReportGo::Stop;
    }
    endList(st, out);
    return ReportGo::Go;
}

// The number list from the first code number on.
void numberLines(const KinwardReportContext& st, ReportWriter& out, int first, bool dateOn) {
    const std::string columns = blanks(5) + "Number        Name" + blanks(25) + "      Birthdate";
    listHeading(st, out, columns, dateOn);
    for (int n = first; n < st.next.person; ++n) {
        if (escPressed(st, out)) return interrupted(st, out);
        const PersonRecord person = st.files.readPerson(n);
        if (NotListed(person)) continue;
        out.line(blanks(5) + NumberText(n) + "  " + person.name + "  " + person.events[PersonRecord::Born].date);
        if (out.lines() > out.linesPerPage()) {
            if (!breakPage(st, out, false)) return;
            listHeading(st, out, columns, dateOn);
        }
    }
    endList(st, out);
}

// Writes the lines of a work file by record number; the first failure stays.
class WorkFileWriter {
public:
    WorkFileWriter(const KinwardReportContext& st, ListKind kind, bool withUnknownBirths, bool withDead)
        : st_(st), kind_(kind), withUnknownBirths_(withUnknownBirths), withDead_(withDead) {}

    // Deletes the old work file and creates an empty one.
    bool create() {
        const std::string path = st_.dataFile(filesOf(kind_).unsorted);
        status_ = path.empty() ? Status::failure("the data path is not there") : file_.open(path);
        if (status_) status_ = file_.truncate(0);
        return status_.ok();
    }

    // Step 4: one person's line, unless the birthday list leaves him out;
    // it is stored at the next record number. Without unknown births a
    // birth date with no day and month is left out too, and counted.
    void write(const PersonRecord& person) {
        if (!status_) return;
        if (kind_ == ListKind::Birthday) {
            const RecordEvent& born = person.events[PersonRecord::Born];
            if (!withDead_ && !IsBlank(person.events[PersonRecord::Died].date)) return;
            if (!withUnknownBirths_ && IsBlank(born.date)) return;
            if (!withUnknownBirths_ && !HasBirthday(born, st_.options.dateFormat())) {
                ++withoutDayAndMonth_;
                return;
            }
        }
        const std::string line = kind_ == ListKind::Alpha ? AlphaWorkLine(person)
                                                          : BirthdayWorkLine(st_.files, person, st_.options.dateFormat());
        st_.screen.at(st_.console.page().cursorRow, kNameShownColumn, line.substr(0, kNameTextWidth),
                      st_.colours().formText());
        pending_ += line;
        if (pending_.size() >= kChunk) flush();
    }

    // Closes the file; the first failure of any step.
    Status close() {
        flush();
        if (status_ && file_.isOpen()) status_ = file_.sync();
        file_.close();
        return status_;
    }
    bool failed() const { return !status_.ok(); }
    // Persons left out for a birth date without a day and month.
    int withoutDayAndMonth() const { return withoutDayAndMonth_; }

private:
    const KinwardReportContext& st_;
    ListKind kind_;
    bool withUnknownBirths_;
    bool withDead_;
    int withoutDayAndMonth_ = 0;
    // Lines go to the file in chunks of whole lines, each where its record
    // numbers put it.
    static constexpr std::size_t kChunk = 1024 * kWorkLineLength;
    void flush() {
        if (status_ && !pending_.empty()) status_ = file_.write(written_, pending_);
        written_ += pending_.size();
        pending_.clear();
    }

    RecordFile file_;
    Status status_;
    std::string pending_;
    std::uint64_t written_ = 0;
};

void showProgress(const KinwardReportContext& st, int n) {
    st.screen.at(kProgressRow, kProgressColumn, SignedNumber(n) + "   ", st.colours().formText());
}

// The work file could not be written: said, and no sort is offered.
void workFileFailed(const KinwardReportContext& st, ListKind kind, const Status& why) {
    st.console.markUnfinished();
    st.console.message("The file " + st.dataPath + std::string(filesOf(kind).unsorted) + " could not be written: " +
                       why.reason());
    st.console.beep();
    st.screen.newLine();
    st.screen.printLine(" The file " + st.dataPath + std::string(filesOf(kind).unsorted) + " could not be written:");
    st.screen.printLine(" " + why.reason() + ".  It was not sorted.");
    st.console.pause(5000);
}

// Asks for a person as the descendants path does; 0 when the answer was empty.
enum class Asked { Person, Empty, Invalid };
struct AskedPerson {
    Asked what = Asked::Empty;
    int number = 0;
};
AskedPerson askPerson(const KinwardReportContext& st, int row, int promptColumn, std::string_view prompt, int fieldColumn) {
    const std::uint8_t form = st.colours().formText();
    for (;;) {
        st.screen.at(row, promptColumn, std::string(prompt) + blanks(40), form);
        std::string typed(30, ' ');
        st.editor.edit(row, fieldColumn, typed);
        st.screen.locate(row, fieldColumn + static_cast<int>(TrimmedLength(typed)) + 1);
        if (IsBlank(typed)) return {};
        const int n = ReportPerson(st, typed);
        if (n == kNobodyPicked) continue;
        if (n < 1 || n >= st.next.person) return {Asked::Invalid, n};
        return {Asked::Person, n};
    }
}

// The person and his descendants, each with his spouses when wanted, into
// the work file. False when Esc stopped the walk after the person.
bool writeDescendants(const KinwardReportContext& st, WorkFileWriter& work, int root, bool spouses) {
    DescendantWalk walk(st.files, root, 20);
    while (walk.next()) {
        const PersonRecord& person = walk.record();
        st.screen.locate(kProgressRow, 1);
        showProgress(st, walk.person());
        work.write(person);
        if (spouses) {
            for (const RecordRef& slot : person.spouses) {
                if (slot.none()) continue;
                const MarriageRecord marriage = st.files.readMarriage(slot.value());
                const int spouse = (person.sex == 'M' ? marriage.wife : marriage.husband).value();
                if (spouse == 0) continue;
                showProgress(st, spouse);
                work.write(st.files.readPerson(spouse));
            }
        }
        if (walk.person() != root && EscWaiting(st.console)) return false;
    }
    return true;
}

// An added person, after the descendants.
void writeAdded(const KinwardReportContext& st, WorkFileWriter& work, int person) {
    st.screen.at(kProgressRow, kProgressColumn, blanks(40), st.colours().formText());
    st.screen.locate(kProgressRow, 1);
    showProgress(st, person);
    work.write(st.files.readPerson(person));
}

// Every listed person of the file into the work file.
void writeAllNames(const KinwardReportContext& st, WorkFileWriter& work) {
    for (int n = 1; n < st.next.person && !work.failed(); ++n) {
        st.screen.locate(kProgressRow, 1);
        showProgress(st, n);
        const PersonRecord person = st.files.readPerson(n);
        if (!NotListed(person)) work.write(person);
    }
}

// The descendants path of a prepare choice. MainMenu when the user stopped.
AfterPrepare fillWithDescendants(const KinwardReportContext& st, WorkFileWriter& work, bool& ready) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    ready = false;
    const AskedPerson root = askPerson(st, kDescendantRow, 1, "Create file for all descendants of:", 37);
    if (root.what == Asked::Empty) return AfterPrepare::MainMenu;
    if (root.what == Asked::Invalid) {
        s.print("INVALID NUMBER");
        st.console.pause(3000);
        return AfterPrepare::MainMenu;
    }
    const PersonRecord rootRecord = st.files.readPerson(root.number);
    if (rootRecord.spouses[0].none()) {
        s.print("This person has no spouse or children to print");
        st.console.pause(4000);
        return AfterPrepare::MainMenu;
    }
    s.locate(16, 1);
    const bool spouses = !answeredNo(ask(st, "Include spouse names also? (Y or n) "));
    if (!work.create()) return AfterPrepare::MainMenu;
    if (!writeDescendants(st, work, root.number, spouses)) {
        st.console.beep();
        s.newLine();
        s.print(" - INTERRUPTED - ");
        st.console.pause(2000);
        static_cast<void>(work.close());  // left incomplete, as the user asked
        return AfterPrepare::MainMenu;
    }
    s.at(19, 1, "If you wish, you may add additional people to the descendant list.", form);
    for (;;) {
        const AskedPerson added = askPerson(st, kAddPersonRow, 1, "Add this person to the list:  ", 32);
        if (added.what == Asked::Empty) break;
        if (added.what == Asked::Invalid) {
            s.timedMessage(kAddPersonRow, 42, "INVALID NUMBER", form, 3000, false);
            continue;
        }
        writeAdded(st, work, added.number);
    }
    ready = true;
    return AfterPrepare::ListMenu;
}

// The work file sorted into the sorted one: the alphabetical list on its
// first 25 columns in any case, the birthday list on its month, day and year.
Status sortWork(const KinwardReportContext& st, ListKind kind) {
    const WorkFiles& names = filesOf(kind);
    const std::array alphaKeys{SortKey{1, 25}};
    const std::array birthdayKeys{SortKey{47, 0}};
    return SortLineFile(st.dataFile(names.unsorted), st.dataFile(names.sorted), kWorkLineLength,
                        kind == ListKind::Alpha ? std::span<const SortKey>(alphaKeys)
                                                : std::span<const SortKey>(birthdayKeys),
                        kind == ListKind::Alpha ? SortCase::IgnoreCase : SortCase::Exact);
}

// The prepare choice from its settings: the work file written and sorted.
Status prepareFromSettings(const KinwardReportContext& st, ListKind kind, const ListPreparation& p) {
    if (p.descendantsOf != 0) {
        if (p.descendantsOf < 1 || p.descendantsOf >= st.next.person) return Status::failure("INVALID NUMBER");
        if (st.files.readPerson(p.descendantsOf).spouses[0].none())
            return Status::failure("This person has no spouse or children to print");
        for (int added : p.added)
            if (added < 1 || added >= st.next.person) return Status::failure("INVALID NUMBER");
    }
    WorkFileWriter work(st, kind, p.unknownBirths, p.dead);
    if (work.create()) {
        if (p.descendantsOf == 0) {
            writeAllNames(st, work);
        } else {
            // Nobody presses Esc here: the walk runs to its end.
            static_cast<void>(writeDescendants(st, work, p.descendantsOf, p.spouses));
            for (int added : p.added) writeAdded(st, work, added);
        }
    }
    if (const Status closed = work.close(); !closed)
        return Status::failure("The file " + st.dataPath + std::string(filesOf(kind).unsorted) +
                               " could not be written: " + closed.reason());
    return sortWork(st, kind);
}

// The offer to sort the work file, and the sort.
AfterPrepare sortWorkFile(const KinwardReportContext& st, ListKind kind) {
    Screen& s = st.screen;
    const WorkFiles& names = filesOf(kind);
    s.newLine();
    s.newLine();
    s.printLine("The file must be sorted before printing.  If you have DOS 3.0 or higher, and");
    s.printLine("have enough RAM memory, and if SORTF.COM and COMMAND.COM are available, then");
    s.printLine("you should be able to sort it now by pressing Enter.  If you are not able to");
    s.printLine("sort from this screen, then use the batch file as described in the");
    if (answeredNo(ask(st, "documentation.    Push enter to sort, or N to not sort. "))) return AfterPrepare::MainMenu;
    const std::string command = "SORTF " + st.dataPath + std::string(names.unsorted) + " " + st.dataPath +
                                std::string(names.sorted) + (kind == ListKind::Alpha ? "  /C /+1,25" : "  /C /+47 ");
    s.newLine();
    s.printLine("Executing  " + command);
    s.newLine();
    const Status sorted = sortWork(st, kind);
    if (!sorted) {
        st.console.beep();
        s.printLine("The sort failed: " + sorted.reason());
        s.printLine(std::string(names.sorted) + " was not changed.");
        st.console.pause(5000);
        return AfterPrepare::MainMenu;
    }
    s.newLine();
    s.print("If the sort was successful, you may print now using number " + std::string(names.printChoices));
    st.console.pause(8000);
    return AfterPrepare::ListMenu;
}

// Choices 3 and 6.
AfterPrepare prepareWorkFile(const KinwardReportContext& st, ListKind kind) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    const WorkFiles& names = filesOf(kind);
    s.clear(form);
    s.color(form);
    s.printLine(names.title);
    bool withUnknownBirths = false;
    bool withDead = false;
    if (kind == ListKind::Birthday) {
        s.newLine();
        withUnknownBirths = answeredYes(ask(st, "Do you want to include names for people with unknown birth dates? (y or N) "));
        s.newLine();
        withDead = answeredYes(ask(st, "Do you want to include names for people who have died? (y or N) "));
    }
    s.newLine();
    s.printLine("You may include ALL names or just the descendants of someone.");
    s.newLine();
    const bool allNames = !answeredNo(ask(st, "Do you want ALL names included? (Y or n) "));
    WorkFileWriter work(st, kind, withUnknownBirths, withDead);
    if (allNames) {
        s.newLine();
        const std::string answer = ask(st, "Push enter to create the file " + std::string(names.unsorted) + " or type C to cancel ");
        if (!answer.empty() && (answer[0] == 'C' || answer[0] == 'c')) return AfterPrepare::MainMenu;
        if (work.create()) writeAllNames(st, work);
    } else {
        bool ready = false;
        const AfterPrepare after = fillWithDescendants(st, work, ready);
        if (!ready && !work.failed()) return after;
    }
    s.locate(21, 1);
    if (const Status closed = work.close(); !closed) {
        workFileFailed(st, kind, closed);
        return AfterPrepare::MainMenu;
    }
    if (const int leftOut = work.withoutDayAndMonth(); leftOut > 0) {
        s.newLine();
        s.print("Left out, as their birth dates give no day and month: " + std::to_string(leftOut) +
                (leftOut == 1 ? " person" : " persons"));
    }
    return sortWorkFile(st, kind);
}

// The lines of a sorted file, or why there are none.
struct SortedLines {
    bool missing = false;
    std::string problem;             // empty when the lines were read
    std::vector<std::string> lines;  // each without its line end
};
SortedLines readSortedFile(const KinwardReportContext& st, ListKind kind) {
    const std::string name(filesOf(kind).sorted);
    const std::string path = st.dataFile(name);
    if (path.empty() || st.paths.fileExists(st.dataPath + name) != dos_code::kExists)
        return {true, "The file:  " + st.dataPath + name + " does not exist.", {}};
    const WholeFile whole = ReadWholeFile(path, kLongestSortedFile);
    if (!whole.ok()) return {false, "The file:  " + st.dataPath + name + " cannot be read: " + whole.status.reason(), {}};
    SortedLines sorted;
    std::string_view rest = whole.bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() && rest.empty()) break;
        sorted.lines.push_back(FitField(line, kLineText));
    }
    return sorted;
}

// The sorted file, with what is wrong with it said on the screen as the
// lists always said it.
SortedLines readSorted(const KinwardReportContext& st, ListKind kind) {
    Screen& s = st.screen;
    SortedLines sorted = readSortedFile(st, kind);
    if (sorted.problem.empty()) return sorted;
    st.console.beep();
    s.newLine();
    s.printLine(sorted.problem);
    if (sorted.missing) {
        st.console.pause(1000);
        s.printLine(kind == ListKind::Alpha ? " You must sort the file before printing" : "You must sort the file before printing");
    }
    st.console.pause(5000);
    return sorted;
}

// The persons of the sorted alphabetical lines, in their order.
std::vector<int> sortedPersons(const KinwardReportContext& st, const SortedLines& sorted) {
    std::vector<int> persons;
    for (const std::string& line : sorted.lines) {
        const int n = LenientNumber(std::string_view(line).substr(kNumberPosition, 5));
        if (n >= 1 && n < st.next.person) persons.push_back(n);
    }
    return persons;
}

// The alphabetical list's lines.
void alphabeticalLines(const KinwardReportContext& st, ReportWriter& out, const SortedLines& sorted, bool dateOn) {
    const std::string columns = blanks(5) + "Name " + blanks(25) + "           Num   Birthdate";
    listHeading(st, out, columns, dateOn);
    for (const std::string& line : sorted.lines) {
        if (escPressed(st, out)) return interrupted(st, out);
        out.line(blanks(5) + line);
        if (out.lines() > out.linesPerPage()) {
            if (!breakPage(st, out, true)) return;
            listHeading(st, out, columns, dateOn);
        }
    }
    endList(st, out);
}

constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};

// The birthday list's page heading: the date and age note, then the month
// when a page breaks inside one.
void birthdayHeading(const KinwardReportContext& st, ReportWriter& out, bool dateOn, NameListSettings::Ages ages,
                     const std::string& monthName) {
    out.style(PrintStyle::Regular);
    if (dateOn) out.text(blanks(5) + st.todayHeading);
    if (ages == NameListSettings::Ages::AsOfToday) out.text(blanks(5) + "(Ages as of today)");
    if (ages == NameListSettings::Ages::OnBirthday) out.text(blanks(5) + "(Ages on their birthday)");
    out.line(" ");
    setLineCount(out, 0);
    if (monthName != "  ") {
        out.line(blanks(5) + monthName);
        out.line(" ");
    }
}

// The birthday list's lines; ages bring the date with them.
void birthdayLines(const KinwardReportContext& st, ReportWriter& out, const SortedLines& sorted, bool date,
                   NameListSettings::Ages ages) {
    const bool dateOn = date || ages != NameListSettings::Ages::None;
    const CivilDate today = st.host.today();
    std::string monthText = "  ";
    std::string monthName = "  ";
    auto pageBreak = [&]() {
        out.newPage();
        if (!out.endPage(listPageEnd(st, true))) return false;
        if (out.headsPages()) birthdayHeading(st, out, dateOn, ages, monthName);
        return true;
    };
    birthdayHeading(st, out, dateOn, ages, monthName);
    for (const std::string& line : sorted.lines) {
        if (escPressed(st, out)) return interrupted(st, out);
        const std::string month = line.substr(kDatePosition, 2);
        if (month != monthText) {
            monthText = month;
            const int m = DateNumber(month);
            const bool named = month[0] >= '0' && month[0] <= '9' && month[1] >= '0' && month[1] <= '9' && m >= 1 && m <= 12;
            monthName = named ? std::string(kMonthNames[static_cast<std::size_t>(m - 1)]) : "???";
            const bool broke = out.lines() > out.linesPerPage() - 5;
            if (broke && !pageBreak()) return interrupted(st, out);
            if (!broke || out.toScreen()) {
                out.endLine();
                out.line(blanks(5) + monthName);
                out.endLine();
            }
        }
        std::string day = line.substr(kDatePosition + 2, 2);
        if (day[0] == '0') day[0] = ' ';
        const std::string name = BirthdayPrintedName(line, st.next.person - 1,
                                                     [&](int n) { return st.files.readPerson(n).name; });
        if (out.lines() >= out.linesPerPage() && !pageBreak()) return interrupted(st, out);
        std::string text = blanks(5) + day + "  " + name;
        const int year = LenientNumber(std::string_view(line).substr(kDatePosition + 4, 4));
        if (ages != NameListSettings::Ages::None && year != 0) {
            const int age = BirthdayAge(today, DateNumber(month), DateNumber(line.substr(kDatePosition + 2, 2)), year,
                                        ages == NameListSettings::Ages::AsOfToday);
            text += "  age" + SignedNumber(age) + " ";
        }
        out.line(text);
    }
    endList(st, out);
}

// The printer's page length of a list.
int listPrinterLines(const NameListSettings& settings) {
    return settings.list == NameListSettings::List::Birthdays ? kBirthdayPrinterLines : kNamePages.printer;
}

// The list from its settings, over the sorted lines read for it. Stop when
// the user ended it (the output or the screen says so).
ReportGo printList(const KinwardReportContext& st, ReportWriter& out, const NameListSettings& settings, const SortedLines& sorted) {
    using List = NameListSettings::List;
    const int last = st.next.person - 1;
    const int first = std::clamp(settings.start, 1, std::max(last, 1));
    if (settings.custom) {
        std::vector<int> persons;
        if (settings.list == List::Numbers)
            for (int n = first; n <= last; ++n) persons.push_back(n);
        else
            persons = sortedPersons(st, sorted);
        return customList(st, out, *settings.custom, persons);
    }
    switch (settings.list) {
        case List::Numbers: numberLines(st, out, first, settings.date); break;
        case List::Alphabetical: alphabeticalLines(st, out, sorted, settings.date); break;
        case List::Birthdays: birthdayLines(st, out, sorted, settings.date, settings.ages); break;
    }
    return out.interrupted() ? ReportGo::Stop : ReportGo::Go;
}

// The end of a list asked at the keyboard: a custom format is offered for saving.
void finishAsked(const KinwardReportContext& st, ReportWriter& out, const NameListSettings& settings, const SortedLines& sorted) {
    if (printList(st, out, settings, sorted) == ReportGo::Stop || !settings.custom) return;
    if (!out.finish()) return;
    st.custom.finish(st);
}

// Choices 1 and 2.
void numberList(const KinwardReportContext& st, ListChoice choice) {
    st.custom.prepareLengths();
    ReportOutput output = openList(st, kNamePages.printer);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    Screen& s = st.screen;
    NameListSettings settings;
    s.newLine();
    settings.start = LenientNumber(ask(st, "Start with person with code number "));
    if (choice == ListChoice::NumberCustom) {
        settings.custom = st.custom.askFormat(st, out.layout());
        if (!settings.custom) return;
        return finishAsked(st, out, settings, {});
    }
    settings.date = askDateOnPages(st, out);
    s.newLine();
    if (st.output.kind() == OutputDevice::Kind::Printer) ask(st, "Prepare printer and push enter ");
    finishAsked(st, out, settings, {});
}

// Choices 4 and 5.
void alphabeticalList(const KinwardReportContext& st, ListChoice choice) {
    st.custom.prepareLengths();
    ReportOutput output = openList(st, kNamePages.printer);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    const SortedLines sorted = readSorted(st, ListKind::Alpha);
    if (!sorted.problem.empty()) return;
    NameListSettings settings;
    settings.list = NameListSettings::List::Alphabetical;
    if (choice == ListChoice::AlphaCustom) {
        settings.custom = st.custom.askFormat(st, out.layout());
        if (!settings.custom) return;
        return finishAsked(st, out, settings, sorted);
    }
    settings.date = askDateOnPages(st, out);
    if (st.output.kind() == OutputDevice::Kind::Printer) {
        st.screen.newLine();
        ask(st, "Prepare printer - push enter to print ALPHA2.DTA");
    }
    // Nothing is asked on the screen: the list starts below the menu's answer.
    if (out.toScreen()) st.screen.newLine();
    finishAsked(st, out, settings, sorted);
}

// Choice 7.
void birthdayList(const KinwardReportContext& st) {
    ReportOutput output = openList(st, kBirthdayPrinterLines);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    Screen& s = st.screen;
    NameListSettings settings;
    settings.list = NameListSettings::List::Birthdays;
    settings.date = askDateOnPages(st, out);
    s.newLine();
    if (answeredYes(ask(st, "Do you want to print each person's age? (y or N) "))) {
        s.newLine();
        const std::string when = ask(st, "Print their age as of Today, or as of their Birthday this year? (t or B) ");
        settings.ages = !when.empty() && (when[0] == 'T' || when[0] == 't') ? NameListSettings::Ages::AsOfToday
                                                                           : NameListSettings::Ages::OnBirthday;
    }
    const SortedLines sorted = readSorted(st, ListKind::Birthday);
    if (!sorted.problem.empty()) return;
    if (st.output.kind() == OutputDevice::Kind::Printer) {
        s.newLine();
        ask(st, "Prepare printer - push enter to print ");
    }
    finishAsked(st, out, settings, sorted);
}

}  // namespace

Status RunNameList(const KinwardReportContext& st, const NameListSettings& settings, const OpenOutput& open) {
    using List = NameListSettings::List;
    const bool sortedList = settings.list != List::Numbers;
    const ListKind kind = settings.list == List::Birthdays ? ListKind::Birthday : ListKind::Alpha;
    SortedLines sorted;
    if (sortedList) {
        // Another program's run of a list must not write the work files
        // between this one's writing and reading them.
        WorkFileLock workFiles;
        if (const Status locked = st.lockWorkFiles(workFiles); !locked) return locked;
        if (settings.prepare)
            if (const Status prepared = prepareFromSettings(st, kind, *settings.prepare); !prepared) return prepared;
        sorted = readSortedFile(st, kind);
        if (!sorted.problem.empty()) return Status::failure(sorted.problem);
    }
    ReportOutput output = open(st, listPages(listPrinterLines(settings)));
    if (!output.ok()) return OutputNotOpened(output);
    ReportWriter out(st, output);
    if (printList(st, out, settings, sorted) == ReportGo::Stop) return Status::failure("PRINTOUT INTERRUPTED");
    return out.finish();  // a failure is told on the prompt line
}

bool NotListed(const PersonRecord& person) {
    return IsBlank(person.name) || UpperAscii(person.name) == FitField("NOT USED", PersonRecord::kNameWidth) || IsUnknownPerson(person);
}

std::string AlphaWorkLine(const PersonRecord& person) {
    return FitField(LastNameFirst(person.name), kNameTextWidth) + person.number +
           person.events[PersonRecord::Born].date.substr(0, 11) + "\r\n";
}

std::string BirthdayNameText(const DataFileSet& files, const PersonRecord& person) {
    const std::string own = LastNameFirst(person.name);
    if (person.sex != 'F' || person.spouses[0].none()) return FitField(own, kNameTextWidth);
    int last = 0;
    for (auto slot = person.spouses.rbegin(); slot != person.spouses.rend() && last == 0; ++slot) last = slot->value();
    const int husband = files.readMarriage(last).husband.value();
    const std::string husbandName = husband == 0 ? std::string(40, ' ') : files.readPerson(husband).name;
    if (IsBlank(husbandName)) return FitField(person.name, kNameTextWidth);
    const std::string h = LastNameFirst(husbandName);
    const std::size_t hComma = h.find(',');
    if (hComma == std::string::npos) return FitField(own, kNameTextWidth);
    const std::size_t wComma = own.find(',');
    const std::size_t c = wComma == std::string::npos ? 0 : wComma + 1;
    const std::size_t keep = std::min(own.size(), 40 - c);
    return FitField(h.substr(0, hComma + 1) + " " + own.substr(own.size() - keep), kNameTextWidth);
}

bool HasBirthday(const RecordEvent& born, int dateFormat) {
    const DateParts parts = SplitStoredDate(born.date, dateFormat);
    const bool digits = std::all_of(parts.dayText.begin(), parts.dayText.end(),
                                    [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
    return digits && parts.day >= 1 && parts.day <= 31 && parts.month >= 1 && parts.month <= 12;
}

std::string BirthdayWorkLine(const DataFileSet& files, const PersonRecord& person, int dateFormat) {
    const DateParts born = SplitStoredDate(person.events[PersonRecord::Born].date, dateFormat);
    return BirthdayNameText(files, person) + person.number + born.monthText + born.dayText + born.yearText + "   \r\n";
}

std::string BirthdayPrintedName(std::string_view line, int personCount,
                                const std::function<std::string(int)>& storedName) {
    const std::string name = FitField(line.substr(0, 40), 40);
    const std::string capitals = UpperAscii(name);
    const bool suffix = name.find(", II") != std::string::npos || capitals.find(", JR") != std::string::npos ||
                        capitals.find(", SR") != std::string::npos || capitals.find(", IV") != std::string::npos;
    const int n = LenientNumber(line.substr(kNumberPosition, 5));
    if (suffix && n >= 1 && n <= personCount) {
        const std::string stored = storedName(n);
        return stored.substr(0, TrimmedLength(stored));
    }
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos || comma < 1) return name;
    const std::string given = name.size() > comma + 2 ? name.substr(comma + 2) : std::string();
    return given.substr(0, TrimmedLength(given)) + " " + name.substr(0, comma);
}

int BirthdayAge(const CivilDate& today, int month, int day, int year, bool asOfToday) {
    int age = today.year - year;
    if (asOfToday && (today.month < month || (today.month == month && today.day < day))) --age;
    return age;
}

void NameLists(const KinwardReportContext& st) {
    for (;;) {
        const ListChoice choice = listMenu(st);
        switch (choice) {
            case ListChoice::NumberList:
            case ListChoice::NumberCustom:
                return numberList(st, choice);
            case ListChoice::PrepareAlpha:
                if (prepareWorkFile(st, ListKind::Alpha) == AfterPrepare::ListMenu) continue;
                return;
            case ListChoice::AlphaList:
            case ListChoice::AlphaCustom:
                return alphabeticalList(st, choice);
            case ListChoice::PrepareBirthday:
                if (prepareWorkFile(st, ListKind::Birthday) == AfterPrepare::ListMenu) continue;
                return;
            case ListChoice::BirthdayList:
                return birthdayList(st);
            case ListChoice::Quit:
                return;
        }
    }
}

}  // namespace kw
