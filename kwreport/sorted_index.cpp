#include "kwreport/sorted_index.h"

#include <array>
#include <optional>

#include "common/reports/sort_lines.h"
#include "kwreport/index_lines.h"
#include "kwreport/report_start.h"
#include "kwreport/report_text.h"
#include "platform/data_lock.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

constexpr std::string_view kUnsortedFile = "KWINDEX1.DTA";
constexpr std::string_view kSortedFile = "KWINDEX2.DTA";
// Far more than the largest person file gives (18,020 lines of 37 bytes).
constexpr std::size_t kMostIndexBytes = 64u << 20;
constexpr int kRecordsPerColumn = kIndexRowsPerPage;

std::string SortCommand(const KwReportContext& st) {
    return "SORTF " + st.dataPath + std::string(kUnsortedFile) + " " + st.dataPath + std::string(kSortedFile) +
           "  /C /+1,30";
}

// A question on a typed line of the screen; true for "Y" or "y".
bool AskYes(const KwReportContext& st, std::string_view question) {
    Screen& s = st.screen;
    s.print(question);
    const std::string answer = s.readLine(1);
    s.newLine();
    return answer == "Y" || answer == "y";
}

// Steps 1 and 2: one line per person with a page, in person order.
Status WriteUnsortedFile(const KwReportContext& st) {
    Screen& s = st.screen;
    s.newLine();
    s.printLine("Writing names to KWINDEX1.DTA");
    s.newLine();
    std::string bytes;
    const int persons = RecordCount(st.files.personFile().size(), PersonRecord::kLength);
    for (int n = 1; n <= persons; ++n) {
        const PageIndex::Pages pages = st.pageIndex.pages(n);
        if (pages.first == 0) continue;
        const std::string& known = st.pageIndex.name(n);
        const std::string line = IndexLine(known.empty() ? st.files.readPersonName(n) : known, pages.first, pages.second);
        s.at(s.page().cursorRow, 1, line, s.currentAttr());
        bytes += IndexRecord(line, st.lineEnd);
    }
    return ReplaceWholeFile(st.dataFile(kUnsortedFile), bytes, Durability::WorkFile);
}

// Steps 3 and 4: what the sort does, and the sort if the user wants it (or
// without asking). False when the user will sort later.
bool Sort(const KwReportContext& st, bool ask) {
    Screen& s = st.screen;
    const std::string command = SortCommand(st);
    s.newLine();
    s.newLine();
    s.printLine("The file must be sorted before printing.  If you have DOS 3.0 or higher, and");
    s.printLine("have enough RAM memory, and if SORTF.COM and COMMAND.COM are available, then");
    s.printLine("you should be able to sort it now by pressing Enter.  If you are not able to");
    s.printLine("sort from this screen, then stop this program, and type the following line:");
    s.newLine();
    s.printLine(command);
    s.newLine();
    if (ask) {
        s.print("                  Push Enter to sort or N to not sort.  ");
        const std::string answer = s.readLine(1);
        s.newLine();
        if (answer == "N" || answer == "n") return false;
    }
    s.newLine();
    s.printLine("Executing  " + command);
    s.newLine();
    const SortKey key{1, kIndexSortColumns};
    const Status sorted = SortLineFile(st.dataFile(kUnsortedFile), st.dataFile(kSortedFile), kIndexRecordLength,
                                       std::span<const SortKey>(&key, 1), SortCase::IgnoreCase);
    s.newLine();
    s.print(sorted.ok() ? std::string("If there were no errors, sorting is done.") : sorted.reason());
    st.console.pause(3000);
    s.newLine();
    return true;
}

// The index could not be had: said on the screen, and passed on as the
// reason a run without a terminal did not finish.
void IndexFailed(const KwReportContext& st, const Status& why) {
    st.console.markUnfinished();
    st.console.message(why.reason());
    Screen& s = st.screen;
    s.newLine();
    s.print(why.reason());
    st.console.pause(3000);
}

std::vector<std::string> ReadSortedLines(const KwReportContext& st) {
    const std::string path = st.dataFile(kSortedFile);
    WholeFile file = ReadWholeFile(path, kMostIndexBytes);
    // A missing file is made, empty: the index then prints one page of blank rows.
    if (!file.ok()) static_cast<void>(ReplaceWholeFile(path, "", Durability::WorkFile));
    const int count = RecordCount(file.bytes.size(), kIndexRecordLength);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kIndexRecordLength;
        lines.push_back(at < file.bytes.size() ? file.bytes.substr(at, kIndexLineWidth) : std::string());
    }
    return lines;
}

// The columns question; nothing when the answer is neither.
std::optional<IndexColumns> AskColumns(const KwReportContext& st) {
    Screen& s = st.screen;
    const std::uint8_t colour = st.colours().formText();
    s.color(colour);
    s.newLine();
    s.newLine();
    while (st.console.pollKey()) {
    }
    s.at(21, 1, "Print index Regular (2 columns) or Compressed (3 columns)   R/C ", colour);
    std::string answer = "R";
    st.editor.edit(21, 70, answer);
    s.locate(21, 1);
    s.newLine();
    s.newLine();
    switch (answer[0]) {
        case 'R': case 'r': case '2': return IndexColumns::Regular;
        case 'C': case 'c': case '3': return IndexColumns::Compressed;
        default:
            st.console.beep();
            st.console.pause(2000);
            return std::nullopt;
    }
}

// The sorted lines, read while no other program writes the work files;
// nothing, and the user told, when another program does not let them go.
std::optional<std::vector<std::string>> ReadSortedLinesAlone(const KwReportContext& st) {
    WorkFileLock workFiles;
    if (const Status locked = st.lockWorkFiles(workFiles); !locked) {
        IndexFailed(st, locked);
        return std::nullopt;
    }
    return ReadSortedLines(st);
}

// Printing: the sorted lines, 55 rows a page in two or three columns.
void PrintColumns(const KwReportContext& st, ReportWriter& out, const std::vector<std::string>& lines, IndexColumns chosen) {
    Screen& s = st.screen;
    const std::uint8_t colour = st.colours().formText();
    out.style(chosen == IndexColumns::Regular ? PrintStyle::Regular : PrintStyle::Compressed);
    const int columns = chosen == IndexColumns::Regular ? 2 : 3;
    s.print("Printing");
    const int perPage = columns * kRecordsPerColumn;
    // On a new line at the cursor, a typed line answers both pauses; Esc
    // does not stop the index.
    PagePause pushEnter = PushEnter(colour);
    pushEnter.row = 0;
    pushEnter.answer = PagePause::Answer::Line;
    pushEnter.afterwards = PagePause::Afterwards::Leave;
    PagePause loadNextPage = pushEnter;
    loadNextPage.text = "Load next page and push enter ";
    loadNextPage.row = 24;
    loadNextPage.column = 40;
    const int count = static_cast<int>(lines.size());
    for (int first = 1; first == 1 || first <= count; first += perPage) {
        out.endLine();
        out.endLine();
        for (int row = 0; row < kIndexRowsPerPage; ++row) {
            if (out.interrupted() || !out.status().ok()) {
                if (out.interrupted()) {
                    s.newLine();
                    s.print("-CANCELLED-");
                    st.console.pause(2000);
                }
                return;
            }
            out.line(IndexRow(lines, first, row, columns));
        }
        static_cast<void>(out.endPage({pushEnter, loadNextPage}));
    }
}

}  // namespace

void PrintIndexAfterReport(const KwReportContext& st, ReportWriter& out, IndexAfterReport index) {
    out.style(PrintStyle::Regular);
    Screen& s = st.screen;
    s.color(st.colours().formText());
    const bool ask = index == IndexAfterReport::Ask;
    if (index == IndexAfterReport::None ||
        (ask && !AskYes(st, "Do you want to print an alphabetical index now?  Y or N ")))
        return;
    std::vector<std::string> lines;
    {
        // Another program's index must not be written between this one's
        // writing the work files and reading the sorted one back.
        WorkFileLock workFiles;
        Status written = st.lockWorkFiles(workFiles);
        if (written) written = WriteUnsortedFile(st);
        if (!written) return IndexFailed(st, written);
        if (!Sort(st, ask)) return;
        lines = ReadSortedLines(st);
    }
    const std::optional<IndexColumns> columns =
        ask ? AskColumns(st) : index == IndexAfterReport::Regular ? IndexColumns::Regular : IndexColumns::Compressed;
    if (columns) PrintColumns(st, out, lines, *columns);
}

namespace {

constexpr std::array<ChoiceWord<IndexAfterReport>, 3> kIndexWords{{
    {"none", IndexAfterReport::None},
    {"regular", IndexAfterReport::Regular},
    {"compressed", IndexAfterReport::Compressed},
}};
constexpr std::array<ChoiceWord<IndexColumns>, 2> kColumnWords{{
    {"regular", IndexColumns::Regular},
    {"compressed", IndexColumns::Compressed},
}};

}  // namespace

ReportOption IndexOption() {
    return ChoiceOption("index", kIndexWords, "none",
                        "after a paged report, the name index sorted and printed in 2 (regular) or 3 "
                        "(compressed) columns");
}

IndexAfterReport IndexGiven(const ReportArguments& arguments) {
    return Chosen(arguments, "index", kIndexWords);
}

void SortedIndexFromMenu(const KwReportContext& st) {
    Screen& s = st.screen;
    const std::uint8_t colour = st.colours().formText();
    s.clear(colour);
    s.color(colour);
    s.newLine();
    s.printLine("This routine allows you to print an index which you have just sorted.");
    if (!AskYes(st, "Have you sorted the index, and do you want to print it now?  Y or N ")) return;
    ReportOutput output = OpenReportOutput(st, PageLengths{});
    if (!output.ok()) return;
    ReportWriter out(st, output);
    if (const std::optional<IndexColumns> columns = AskColumns(st))
        if (const std::optional<std::vector<std::string>> lines = ReadSortedLinesAlone(st))
            PrintColumns(st, out, *lines, *columns);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

void RunSortedIndex(const KwReportContext& st, ReportOutput& output, const SortedIndexSettings& settings) {
    ReportWriter out(st, output);
    if (const std::optional<std::vector<std::string>> lines = ReadSortedLinesAlone(st))
        PrintColumns(st, out, *lines, settings.columns);
    static_cast<void>(out.finish());  // a failure is shown on row 25 by the writer
}

ReportDescription SortedIndexDescription() {
    return {"index", 'P', "the name index sorted after a paged report (" + std::string(kSortedFile) + "), printed",
            {ChoiceOption("columns", kColumnWords, "regular",
                          "2 columns in regular print, or 3 compressed")}};
}

ReportOutcome SortedIndexSettingsGiven(const KwReportContext&, const ReportArguments& arguments, SortedIndexSettings& settings) {
    settings.columns = Chosen(arguments, "columns", kColumnWords);
    return ReportOutcome::done();
}

}  // namespace kw
