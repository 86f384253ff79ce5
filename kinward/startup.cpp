#include "kinward/startup.h"

#include <vector>

#include "common/database/file_check.h"
#include "common/program/data_lock_wait.h"
#include "kinward/reports/print_parameters.h"

namespace kw {

namespace {

// The start-up notes are in the plain white (7) of the text screen, not the
// bright white (15) that reports use to stand a name out.
constexpr std::uint8_t kBlinkingWhiteOnBlack = attr(7 + 16, 0);

// Steps 1 to 5: the title screen and the first prompt.
void ShowTitle(KinwardState& st) {
    st.showTitleImage(ImageId::Title);
    if (st.paths.fileExists(kOptionsFileName) != 0)
        st.screen.at(24, 7, "If you have only 1 disk drive, insert data disk now, then push enter", kGreyOnBlack);
    else
        st.screen.at(24, 30, "Push enter to start", kGreyOnBlack);
    st.screen.color(kGreyOnBlack);
    std::string answer = st.screen.readLine(40);
    if (answer == "O" || answer == "o") {
        if (OptionsResult loaded = LoadOptions(st.programFile(kOptionsFileName)); loaded.ok()) st.options = loaded.options;
        static_cast<void>(st.editOptions());  // a failure has been shown
    }
    st.screen.blankRow(24, kGreyOnBlack);
    st.output.select(OutputDevice::Kind::Printer);
}

int DriveNumber(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    switch (path[0]) {
        case 'A': return 1;
        case 'B': return 2;
        case 'C': return 3;
        case 'D': return 4;
        default: return (path[0] >= 'E' && path[0] <= 'K') || path[0] == 'Z' ? 5 : 0;
    }
}

void ShowLines(Screen& screen, std::initializer_list<std::string_view> lines) {
    for (auto line : lines) screen.printLine(line);
}

// Step 11 when the path is not there, or its files cannot be used: tell the
// user what is wrong when it is known, open the options. S ends the program
// instead, so a path that cannot be mended is no trap.
void PathErrorScreen(KinwardState& st, int code, const std::string& reason = {}) {
    Screen& s = st.screen;
    s.clear();
    s.color(kGreyOnBlack);
    const std::string path = st.dataPath;
    std::vector<std::string> lines{"Your PATH does not exist or your drive is not ready to write to.",
                                   "Error code is " + std::to_string(code)};
    if (!reason.empty()) lines.push_back("What is wrong: " + reason);
    for (const std::string& line :
         {std::string("The path should be something like A: or B: or C: or C:\\KW\\ or blank."),
          "Your path is currently  " + path, "Trying to open file:    " + path + "PARAMETR.DTA",
          std::string("You may need to change the path on options screen 1")})
        lines.push_back(line);
    for (const std::string& line : lines) {
        s.printLine(line);
        s.newLine();
    }
    s.print("push enter ");
    const int row = st.console.page().cursorRow;
    const int col = st.console.page().cursorCol;
    s.at(row + 2, 1, "(or type S and push enter to stop the program)", kGreyOnBlack);
    s.locate(row, col);
    const std::string answer = s.readLine();
    if (answer == "S" || answer == "s") throw ProgramEnd{1};
    static_cast<void>(st.editOptions());  // a failure has been shown
}

// Damage found at start-up: what and where, before anything is written.
// New records are numbered past every record a link names, so none of them
// takes a number an old link still holds.
void DamageScreen(KinwardState& st, const CheckReport& report) {
    constexpr int kLastFindingRow = 19;
    Screen& s = st.screen;
    s.clear();
    s.color(kGreyOnBlack);
    s.newLine();
    s.printLine(" THE DATA FILES ARE DAMAGED:");
    s.newLine();
    int left = report.count(Severity::Damage);
    for (const Finding& f : report.findings) {
        if (f.severity != Severity::Damage) continue;
        const std::vector<std::string> lines = FindingLines(f, kColumns - 2);
        if (st.console.page().cursorRow + static_cast<int>(lines.size()) > kLastFindingRow) break;
        for (const std::string& line : lines) s.printLine(" " + line);
        --left;
    }
    if (left > 0) s.printLine(" ... and " + std::to_string(left) + " more.");
    s.newLine();
    s.printLine(" New records will be numbered after every record a link names.");
    s.printLine(" BACKUP DATA FILES THEN RUN DADODORU CHOICE Q to repair what can be repaired.");
    st.console.beep();
    s.print(" Push enter ");
    s.readLine();
}

// Step 11 in a new data directory: advice about file handles and disks.
void AdviceScreen(KinwardState& st) {
    Screen& s = st.screen;
    s.clear();
    s.color(kGreyOnBlack);
    s.newLine();
    ShowLines(s, {" IF PATH/FILE ACCESS ERROR OCCURS", " while opening the data files, then you need to add the line:"});
    s.newLine();
    ShowLines(s, {" FILES=20"});
    s.newLine();
    ShowLines(s, {" In your CONFIG.SYS file.  See documentation, Appendix K."});
    s.newLine();
    ShowLines(s, {" To print the doc file, put the KINWARD.DOC disk in the A: drive and type", " COPY A:KINWARD.DOC PRN"});
    s.newLine();
    ShowLines(s, {" If the you get the error 'permission denied' then remove write protection"});
    s.newLine();
    ShowLines(s, {" If you get a disk full error, then copy KW.EXE to a new disk, and have data",
                  " files on a seperate disk."});
    st.console.pause(3000);
}

// How long after a one-key answer an Enter still counts as typed with it.
constexpr int kEnterAfterAnswerMs = 1000;

// Step 17: the screen for someone just starting.
void FirstRunScreen(KinwardState& st) {
    st.display.showImage(ImageId::FirstRun, true, Display::Transition::ExplodingBox, 240);
    std::string answer = " ";
    st.editor.edit(23, 70, answer);
    // The screen asks for C and then Enter. With one-key answers the C alone
    // has ended the field, and an Enter typed after it would choose the
    // menu's first item: it belongs to this screen.
    if (answer != " " && st.options.number(Setting::OneCharNeedsEnter) == 0) st.console.takeIfNext(keys::Enter, kEnterAfterAnswerMs);
    if (answer != "C" && answer != "c")
        st.screen.timedMessage(22, 1, "You did not read the screen, but we shall proceed anyway", kGreyOnBlack, 5000);
}

}  // namespace

bool Initialise(KinwardState& st) {
    // Step 7: the options and the data path.
    OptionsResult loaded = LoadOptions(st.programFile(kOptionsFileName));
    if (!loaded.ok()) st.cannotGoOn("The options file cannot be read: " + loaded.status.reason());
    st.options = loaded.options;
    st.applyOptions();
    if (!st.dataPath.empty()) st.screen.at(24, 2, "path=" + st.dataPath, kGreyOnBlack);
    // Steps 8 to 10.
    st.dataDrive = DriveNumber(st.dataPath);
    if (st.options.outputBegins() == 2) st.output.select(OutputDevice::Kind::Display);

    // Step 11: is the data path there?
    const int code = st.paths.fileExists(st.dataPath + "ALTKEYS.DT4");
    if (code == dos_code::kPathNotFound) {
        PathErrorScreen(st, code);
        return false;
    }
    if (code != dos_code::kExists) AdviceScreen(st);

    // Step 12.
    st.printParameters() = PrintParameters::load(st.dataFile("PARAMETR.DTA"));

    // Step 14: the data files, the counters and the name index.
    if (const DataLock::Result locked = LockDataOrWait(st, DataLock::Access::Write, KinwardState::kName); !locked.taken) {
        PathErrorScreen(st, dos_code::kPathNotFound, "cannot write there: " + locked.status.reason());
        return false;
    }
    const ProgramState::DataRead read = st.readDataFiles();
    if (!read.opened) {
        PathErrorScreen(st, code == dos_code::kExists ? dos_code::kPathNotFound : code, read.opened.reason());
        return false;
    }
    if (read.report.damaged()) DamageScreen(st, read.report);
    const int persons = st.next.person - 1;
    if (persons > 0) {
        st.screen.at(24, 59, "Reading alpha index  ", kBlinkingWhiteOnBlack);
        st.console.pause(1000);
    }

    // Step 15.
    st.screen.at(24, 59, "Reading alt key file", kGreyOnBlack);
    if (!st.altKeys.load(st.dataFile("ALTKEYS.DT4"))) {
        PathErrorScreen(st, dos_code::kPathNotFound, "ALTKEYS.DT4 cannot be read or created there");
        return false;
    }

    // Step 16.
    st.reconstructionDue = st.index.needsReconstruction();
    if (st.reconstructionDue) {
        st.screen.blankRow(24, st.colours().formText());
        st.screen.at(24, 1, " You should reconstruct the alpha index", st.colours().formText());
        st.console.pause(4000);
    }

    // Step 17.
    if (persons == 0) FirstRunScreen(st);

    // Step 18: forms now use the user's colours.
    st.display.setMonochrome(st.console.monochrome());
    st.display.installProgramPalette(st.options.formColour(), st.options.backgroundColour(), st.options.dataColour());
    st.display.useProgramPalette(true);
    return true;
}

void StartUp(KinwardState& st) {
    for (;;) {
        ShowTitle(st);
        EnsureOptionsFile(st);
        if (Initialise(st)) return;
    }
}

}  // namespace kw
