/*
 * Checks the data files under a read lock, lists what was found a page at a time and, with the
 * user's Y, repairs them. Dadodoru loads the options and loops on its menu; CheckAndRepair opens
 * the files through OpenForCheck, shows the findings and a tally, then hands that report to
 * Repair. Repair closes the files, takes the write lock, checks again, copies the files with
 * BackUpBeforeRepair, repairs, and checks a third time to say what remains. The lock and the open
 * files live in ProgramState, and the menu closes and releases them after every choice.
 */
#include "dadodoru/dadodoru.h"

#include <filesystem>
#include <limits>

#include "common/console/prompt_line.h"
#include "common/database/file_repair.h"
#include "common/names_dates/wrap_words.h"
#include "common/settings/options.h"
#include "platform/data_lock.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

constexpr std::string_view kProgram = "dadodoru";
constexpr std::string_view kOptionsFile = "FOPTIONS.DT4";
// Rows 3 to 22 hold the findings, 20 lines to a page; the rows are blanked before the next page.
constexpr int kListTop = 3;
constexpr int kListBottom = 22;
// Backup names run from .BK1 to .BK99; with all 99 taken for a file, BackUpBeforeRepair stops
// there.
constexpr int kMostBackups = 99;

std::uint8_t Form(ProgramState& st) { return st.colours().formText(); }

// The prompt line, then a key; Esc and Enter are the answers that matter.
Key AskOnPromptLine(ProgramState& st, std::string_view text) {
    PromptLine(st.screen, st.editor, st.colours().reversed()).show(text);
    return st.console.readKey();
}

void WaitForEnter(ProgramState& st, std::string_view text = "Push enter ") {
    // Any key but Enter shows the prompt again, so Esc does not leave this wait.
    while (AskOnPromptLine(st, text) != keys::Enter) {
    }
}

// A question on a row of its own with a one-character answer after it, in capitals.
char AskLetter(ProgramState& st, int row, std::string_view question) {
    return PromptLine(st.screen, st.editor, Form(st), row).askKey(question, static_cast<int>(question.size()) + 1);
}

std::string PathWords(const ProgramState& st) {
    // An empty data path is named in words, since showing it as is would leave a gap in the
    // message.
    return st.dataPath.empty() ? std::string("the program directory") : st.dataPath;
}

// A line of text one column in, its words wrapped to the rows below it:
// names and paths in a message may run past the screen's edge.
void Say(ProgramState& st, std::string_view text) {
    // Each line is at most kColumns - 1 characters once its leading blank is added.
    for (const std::string& line : WrapWords(text, kColumns - 2)) st.screen.printLine(" " + line);
}

// A screen of its own for a message, then Enter.
void Tell(ProgramState& st, std::initializer_list<std::string> lines) {
    st.screen.clear(Form(st));
    st.screen.color(Form(st));
    st.screen.newLine();
    for (const std::string& line : lines) Say(st, line);
    st.console.beep();
    WaitForEnter(st);
}

// The lines of the list, a page at a time; Esc skips to the end.
void ShowLines(ProgramState& st, const std::vector<std::string>& lines) {
    int row = kListTop;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A full page asks first; Esc returns at once and so also skips the closing wait below.
        if (row > kListBottom) {
            if (AskOnPromptLine(st, "Push Enter for more, or Esc to skip to the end ") == keys::Esc) return;
            for (int r = kListTop; r <= kListBottom; ++r) st.screen.blankRow(r, Form(st));
            row = kListTop;
        }
        st.screen.at(row++, 2, lines[i], Form(st));
    }
    // With no findings there is no wait here; the message that the files are sound waits on its
    // own.
    if (!lines.empty()) WaitForEnter(st, "Push enter to see what can be done ");
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Lists commas between names and "and" before the last: {"A", "B", "C"} gives "A, B and
        // C"; one name gives itself, none gives "".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string Tally(const CheckReport& report) {
    return std::to_string(report.count(Severity::Damage)) + " damaged, " +
           std::to_string(report.count(Severity::Index)) + " in the name index, " +
           std::to_string(report.count(Severity::Note)) + " loose ends that do no harm";
}

// Counts findings that have a remedy, not files; Repair compares these counts between two reports.
int Repairable(const CheckReport& report) {
    int n = 0;
    for (const Finding& f : report.findings) n += f.remedy != Remedy::None ? 1 : 0;
    return n;
}

// The data files' own names, without the path.
std::vector<std::string> NamesOf(const std::vector<DataFile>& files) {
    std::vector<std::string> names;
    for (DataFile f : files) names.emplace_back(DataFileName(f));
    return names;
}

// The lock, the files and the check. False (the user told why) when the
// files cannot be had.
bool OpenForCheck(ProgramState& st, DataLock::Access access) {
    // Only the person file is looked for: when it is not there, the message says the path has no
    // data files.
    const ResolvedPath dir = st.paths.resolve(st.dataPath + std::string(kPersonFileName));
    if (!dir.ok() || !dir.found) {
        Tell(st, {"There are no data files in " + PathWords(st) + ".",
                  "The data path is set on KINWARD's options screen 1."});
        return false;
    }
    const DataLock::Result locked = st.lockData(access, kProgram);
    if (!locked.taken) {
        // An empty problem means another program holds the lock and holder names it; otherwise the
        // lock could not be taken at all.
        Tell(st, {locked.problem.empty() ? "The data files are in use by " + locked.holder + "."
                                         : "The data files cannot be locked: " + locked.problem,
                  access == DataLock::Access::Write ? "Stop that program, then repair again."
                                                    : "Stop that program, then check again."});
        return false;
    }
    if (const Status opened = st.files.open(st.paths, st.dataPath); !opened) {
        Tell(st, {"The data files cannot be opened: " + opened.reason() + "."});
        // The lock taken above is given back, so a failed open leaves nothing locked.
        st.dataLock.release();
        return false;
    }
    return true;
}

void Repair(ProgramState& st, const CheckReport& seen) {
    // The report is made again under the writer's lock: only what is there
    // now is repaired.
    st.files.close();
    if (!OpenForCheck(st, DataLock::Access::Write)) return;
    const CheckReport report = CheckDataFiles(st.files);
    // The reports agree when both hold the same number of repairable findings; the repair then
    // works from the new report.
    if (Repairable(report) != Repairable(seen)) {
        Tell(st, {"The data files changed while they were being checked. Nothing was repaired.",
                  "Check them again."});
        return;
    }
    // Nothing is repaired unless every file to change was copied; copies made before a failure
    // stay on disk.
    const BackupResult backup = BackUpBeforeRepair(st, FilesToRepair(report));
    if (!backup.problem.empty()) {
        Tell(st, {"The files could not be copied before the repair: " + backup.problem + ".",
                  "Nothing was repaired."});
        return;
    }
    const RepairOutcome outcome = RepairDataFiles(st.files, report);
    // The check runs again whether or not the repair stopped, so the tally shows what the files
    // hold now.
    const CheckReport after = CheckDataFiles(st.files);
    Screen& s = st.screen;
    s.clear(Form(st));
    s.color(Form(st));
    s.newLine();
    Say(st, "The files were copied first to " + Joined(backup.names) + ".");
    s.newLine();
    if (!outcome.status.ok()) {
        st.console.beep();
        Say(st, "The repair stopped: " + outcome.status.reason() + ".");
        Say(st, "The copies hold the files as they were before it began.");
    }
    Say(st, "Repairs made: " + std::to_string(outcome.made) + ".");
    Say(st, "Checked again: " + Tally(after) + ".");
    if (after.damaged()) Say(st, "What is still damaged cannot be repaired without guessing: see the list of the check.");
    WaitForEnter(st);
}

}  // namespace

BackupResult BackUpBeforeRepair(const ProgramState& st, const std::vector<DataFile>& files) {
    BackupResult result;
    for (DataFile file : files) {
        const std::string name(DataFileName(file));
        // The stem is the name up to its first dot, so FAMLFILE.DT4 is copied to FAMLFILE.BKn.
        const std::string stem = name.substr(0, name.find('.'));
        const ResolvedPath source = st.paths.resolve(st.dataPath + name);
        std::optional<ResolvedPath> target;
        // The first name that resolves and does not exist is taken: with FAMLFILE.BK1 and
        // FAMLFILE.BK2 present, FAMLFILE.BK3 is written.
        for (int n = 1; n <= kMostBackups && !target; ++n) {
            ResolvedPath candidate = st.paths.resolve(st.dataPath + stem + ".BK" + std::to_string(n));
            if (candidate.ok() && !candidate.found) target = candidate;
        }
        // A source that cannot be resolved is reported with the same words as a full set of backup
        // names.
        if (!source.ok() || !target) {
            result.problem = "no free backup name for " + name;
            return result;
        }
        // The limit is the largest size_t, so the file is read whole whatever its size.
        const WholeFile bytes = ReadWholeFile(source.hostPath, std::numeric_limits<std::size_t>::max());
        if (!bytes.ok()) {
            result.problem = name + ": " + bytes.error;
            return result;
        }
        if (const Status copied = ReplaceWholeFile(target->hostPath, bytes.bytes); !copied) {
            result.problem = target->hostPath + ": " + copied.reason();
            return result;
        }
        // Only the file name is kept for the message after the repair; on a later failure the
        // names copied so far are returned with the problem.
        result.names.push_back(std::filesystem::path(target->hostPath).filename().string());
    }
    return result;
}

void CheckAndRepair(ProgramState& st) {
    Screen& s = st.screen;
    s.clear(Form(st));
    s.at(1, 2, "Checking the data files in " + PathWords(st) + " ...", Form(st));
    // The checking line is put on the screen before the check runs.
    st.console.present();
    if (!OpenForCheck(st, DataLock::Access::Read)) return;
    const CheckReport report = CheckDataFiles(st.files);

    std::vector<std::string> lines;
    for (const Finding& f : report.findings)
        for (std::string& line : FindingLines(f, kColumns - 2)) lines.push_back(std::move(line));
    // Row 1 is written over with the count of findings, replacing the checking line.
    s.at(1, 2, "Found in the data files in " + PathWords(st) + ": " + std::to_string(report.findings.size()), Form(st));
    ShowLines(st, lines);

    s.clear(Form(st));
    s.color(Form(st));
    s.newLine();
    if (report.findings.empty()) {
        s.printLine(" The data files are sound: every record is whole and every link names");
        s.printLine(" a record that is there and names it back.");
        WaitForEnter(st);
        return;
    }
    Say(st, "Found: " + Tally(report) + ".");
    const int canRepair = Repairable(report);
    // Findings exist but none has a remedy, so the files are left as they are.
    if (canRepair == 0) {
        s.newLine();
        Say(st, "Nothing found can be repaired without guessing; nothing was changed.");
        WaitForEnter(st);
        return;
    }
    const std::vector<std::string> changed = NamesOf(FilesToRepair(report));
    s.newLine();
    Say(st, std::to_string(canRepair) + " of these can be repaired without guessing.");
    Say(st, "The repair changes " + Joined(changed) +
                ", and copies them first to backup files beside them (NAME.BK1, NAME.BK2 ...).");
    s.newLine();
    // The question goes on the row the cursor reached; only Y repairs, and AskLetter answers in
    // capitals, so a typed y counts.
    if (AskLetter(st, st.console.page().cursorRow, " Repair now?  Y or N ") != 'Y') return;
    // The report the user saw goes along so Repair can tell whether the files changed in between.
    Repair(st, report);
}

void Dadodoru(ProgramState& st) {
    // The options file is read from the program directory; without it there is no data path to
    // check.
    const auto options = LoadOptions(st.programFile(kOptionsFile));
    if (!options) {
        Tell(st, {std::string(kOptionsFile) + " is not in this directory.",
                  "Start DADODORU in the directory where KINWARD keeps its options."});
        return;
    }
    st.options = *options;
    st.applyOptions();
    for (;;) {
        Screen& s = st.screen;
        s.clear(Form(st));
        s.at(2, 2, "DADODORU  utilities: check the data files and fix errors", Form(st));
        s.at(4, 2, "Data path: " + PathWords(st), Form(st));
        s.at(6, 2, "Q = Check the data files and fix errors", Form(st));
        s.at(7, 2, "S = Stop", Form(st));
        const char choice = AskLetter(st, 9, " Pick a letter ");
        if (choice == 'S') return;
        if (choice == 'Q') CheckAndRepair(st);
        else st.console.beep();
        // Closing and releasing after each choice leaves nothing locked while the menu waits, and
        // every check starts from freshly opened files.
        st.files.close();
        st.dataLock.release();
    }
}

}  // namespace kw
