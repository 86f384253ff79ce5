/*
 * Carries out the shared state's routines: host paths for program and data files, the settings
 * derived from the options, opening and locking the data files, and the two ways the program
 * stops. dataFile, reopenFiles and lockData all read dataPath, which applyOptions sets from the
 * options. readDataFiles reopens the files first, and only then takes the counters and loads the
 * name index, so the index follows the counters just read. Both stops close the files and throw
 * ProgramEnd with status 1.
 */
#include "common/program/program_state.h"

#include "common/console/prompt_line.h"
#include "common/database/remembered_check.h"
#include "common/database/records.h"
#include "common/settings/options_screens.h"
#include "common/names_dates/names.h"

namespace kw {

std::string ProgramFilePath(const DosPaths& paths, std::string_view name) { return paths.resolve(name).hostPath; }

std::string DataFilePath(const DosPaths& paths, std::string_view dataPath, std::string_view name) {
    ResolvedPath r = paths.resolve(std::string(dataPath) + std::string(name));
    // A file not found still gives its path, since it may be a file yet to be made; any other
    // failure of the resolve gives an empty string.
    return r.ok() || r.code == dos_code::kFileNotFound ? r.hostPath : std::string();
}

std::string ProgramState::programFile(std::string_view name) const { return ProgramFilePath(paths, name); }

std::string ProgramState::dataFile(std::string_view name) const { return DataFilePath(paths, dataPath, name); }

void ProgramState::applyOptions() {
    dates = MakeDateSettings(options.dateFormat(), options.months());
    const CivilDate today = host.today();
    todayHeading = TodayDateText(today, options.headingDateFormat(), dates);
    defaultOutputName = DefaultOutputFileName(today);
    dataPath = NormaliseDataPath(options.dataPath());
    colours() = Colours{options.formColour(), options.backgroundColour(), options.dataColour()};
    editor.oneCharNeedsEnter = options.oneCharNeedsEnter();
    ApplyCapsLock(options, console);
}

Status ProgramState::reopenFiles() { return files.open(paths, dataPath); }

DataLock::Result ProgramState::lockData(DataLock::Access access, std::string_view program) {
    const ResolvedPath dir = paths.resolve(dataPath);
    // A path that fails to resolve or is missing lets go of any lock held before, so the result is
    // the same as a failed acquire: no lock is held and the failure is returned.
    if (!dir.ok() || !dir.found) {
        dataLock.release();
        return {Status::failure("the data path is not there"), false, {}};
    }
    return dataLock.acquire(dir.hostPath, access, program);
}

ProgramState::DataRead ProgramState::readDataFiles() {
    // When the files do not open, the report stays empty and neither the counters nor the index
    // are touched.
    DataRead read{reopenFiles()};
    if (!read.opened) return read;
    // TakeCounters sets the counters that next refers to, so the index load below uses the numbers
    // just found: with next.person 201 it is given 200.
    read.report = TakeCounters(files, dataFile(kCheckRecordFileName), host.nowNs());
    index.load(files.alphaFile(), next.person - 1);
    return read;
}

Status ProgramState::editOptions() {
    return OptionsScreens(console, display, editor, host, options, programFile(kOptionsFileName));
}

Status ProgramState::reopenFilesOrSay() {
    Status opened = reopenFiles();
    // The reason shows in the reversed colours for 4000 ms; the failure is still returned so the
    // caller can go on.
    if (!opened) PromptLine(screen, editor, colours().reversed()).refuse(" " + opened.reason() + " ", 4000);
    return opened;
}

Status ProgramState::storeNameKey(int n, std::string_view name40) {
    return index.put(n, NameKey(name40), files.alphaFile());
}

void ProgramState::invalidDataStop() {
    console.beep();
    PromptLine(screen, editor, kGreyOnBlack).show(kInvalidDataMessage);
    // Only Enter leaves; any other key is read and dropped.
    while (console.readKey() != keys::Enter) {
    }
    files.close();
    throw ProgramEnd{1};
}

void ProgramState::showTitleImage(ImageId image) {
    Page& page = console.page();
    page.clear();
    page.cursorRow = 1;
    page.cursorCol = 1;
    page.cursorShape = CursorShape::Normal;
    display.useProgramPalette(false);
    display.drawOffscreen(false);
    display.drawImage(image);
}

void ProgramState::cannotGoOn(std::string_view reason) {
    console.beep();
    screen.blankRow(kRows, kGreyOnBlack);
    // The reason is cut to kColumns characters so it fits on the one row.
    screen.at(kRows, 1, std::string(reason.substr(0, kColumns)), kGreyOnBlack);
    // Any key ends the program here, where invalidDataStop waits for Enter.
    console.readKey();
    files.close();
    throw ProgramEnd{1};
}

void EnsureOptionsFile(ProgramState& st) {
    // Loops until a file of exactly kOptionsFileSize bytes opens read-only; after each successful
    // set-up it checks again, so a written file of the wrong size leads to set-up once more, while
    // a failed set-up ends with status 1.
    for (;;) {
        RecordFile file;
        const std::string path = st.programFile(kOptionsFileName);
        if (file.open(path, RecordFile::Mode::ReadOnly) && file.size() == kOptionsFileSize) return;
        // Closed before the set-up writes to the same path.
        file.close();
        if (!CreateOptionsFile(st.console, st.display, st.editor, path).ok()) throw ProgramEnd{1};
    }
}

}  // namespace kw
