#include "kwreport/startup.h"

#include "common/program/data_lock_wait.h"

namespace kw {

namespace {

constexpr std::uint8_t kBlinkingWhiteOnBlack = attr(7 + 16, 0);
constexpr int kNoticeRow = 24;
constexpr int kNoticeColumn = 59;

// Steps 1 to 3: the title and the first prompt.
void ShowTitle(KwReportState& st) {
    st.colours() = Colours{7, 0, 7};
    st.showTitleImage(ImageId::ReportTitle);
    st.screen.at(11, 33, " More reports ", kGreyOnBlack);
    std::string answer = " ";
    if (st.paths.fileExists(kOptionsFileName) != dos_code::kExists) {
        st.screen.at(24, 1, "If you have only 1 disk drive, insert data disk now, then push enter to start", kGreyOnBlack);
        st.editor.edit(24, 78, answer);
        // The options file is made next, with its own question on this row.
        st.screen.blankRow(24, kGreyOnBlack);
    } else {
        st.screen.at(24, 30, "Push enter to start", kGreyOnBlack);
        st.editor.edit(24, 50, answer);
        st.console.page().fillRow(24, 2, kColumns - 1, ' ', kGreyOnBlack);
    }
}

// Step 5: a data path that does not hold the person file sends the user to
// the options screens. False when it did.
bool DataPathHoldsFiles(KwReportState& st) {
    if (st.dataPath.empty()) return true;
    Screen& s = st.screen;
    s.at(24, 2, "path=" + st.dataPath, kGreyOnBlack);
    if (st.paths.fileExists(st.dataPath + std::string(kPersonFileName)) == dos_code::kExists) return true;
    s.color(kGreyOnBlack);
    s.newLine();
    s.printLine("Directory or path does not exist or does not contain data files.");
    s.printLine("Please correct PATH line on option screen 1.");
    s.print("  Push enter ");
    s.readLine();
    static_cast<void>(st.editOptions());  // a failure has been shown
    return false;
}

// Step 9: the name index, with its count shown first.
void LoadIndex(KwReportState& st) {
    const int entries = st.files.alphaRecordCount();
    if (entries >= 1) {
        st.screen.at(kNoticeRow, kNoticeColumn, std::to_string(entries) + " NAMES       ", kGreyOnBlack);
        st.console.pause(1000);
        st.screen.at(kNoticeRow, kNoticeColumn, "Reading alpha index ", kBlinkingWhiteOnBlack);
        st.console.pause(1000);
    }
    st.index = {};
    // Every key is read: the index holds as many persons as the file can.
    st.index.load(st.files.alphaFile(), entries);
}

}  // namespace

void UseOptions(KwReportState& st, const Options& options) {
    st.options = options;
    // The default output file name is built once, at the start; the name
    // typed last stays the default after the options change.
    const std::string outputName = st.defaultOutputName;
    st.applyOptions();  // step 6 among them: Caps Lock
    st.defaultOutputName = outputName.empty() ? ReportOutputFileName(st.host.today()) : outputName;
    st.lineEnd = ReportLineEnd(st.options.lineEnd());
    st.dataPath = ReportDataPath(st.options.dataPath());
    // Step 7.
    st.output = OutputDevice::atStart(st.options.outputBegins(), kKwreportDevices);
}

void LoadAndOpen(KwReportState& st) {
    // Steps 4 and 5, until the options name a path that holds the data.
    for (;;) {
        EnsureOptionsFile(st);
        OptionsResult loaded = LoadOptions(st.programFile(kOptionsFileName));
        if (!loaded.ok()) st.cannotGoOn("The options file cannot be read: " + loaded.status.reason());
        UseOptions(st, loaded.options);
        if (DataPathHoldsFiles(st)) break;
    }
    st.display.setMonochrome(st.console.monochrome());
    st.display.installProgramPalette(st.options.formColour(), st.options.backgroundColour(), st.options.dataColour());
    st.display.useProgramPalette(true);
    // Step 8, once no program that writes has the files: they are read as
    // they stand, never while they change.
    if (const DataLock::Result locked = LockDataOrWait(st, DataLock::Access::Read, KwReportState::kName); !locked.taken)
        st.cannotGoOn("The data files cannot be locked: " + locked.status.reason());
    if (const Status opened = st.reopenFiles(); !opened) st.cannotGoOn(opened.reason());
    // Step 9.
    LoadIndex(st);
    // Step 10.
    st.screen.at(kNoticeRow, kNoticeColumn, "Reading alt key file", kGreyOnBlack);
    if (const Status loaded = st.altKeys.load(st.dataFile("ALTKEYS.DT4")); !loaded) st.cannotGoOn(loaded.reason());
    // Step 11.
    st.files.setNext(st.files.nextNumbers());
    if (st.next.person != st.files.alphaRecordCount() + 1) {
        st.screen.color(kGreyOnBlack);
        st.screen.newLine();
        st.screen.newLine();
        st.screen.print("You should run the KINWARD program and reconstruct the alpha index");
        st.console.pause(6000);
    }
}

void StartUp(KwReportState& st) {
    ShowTitle(st);
    LoadAndOpen(st);
}

}  // namespace kw
