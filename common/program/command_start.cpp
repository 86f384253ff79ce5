/*
 * Opens the data for a run without a terminal, in a fixed order: options loaded with the page
 * pause off, the data path checked, the program's own files, a reader's lock, then the data files,
 * the name index and the next numbers. The first step that fails returns a Status saying why, and
 * no later step runs.
 */
#include "common/program/command_start.h"

#include <string>

#include "platform/dos_paths.h"

namespace kw {

Status OpenDataForCommand(ProgramState& st, const CommandStart& start) {
    const std::string optionsFile = st.programFile(kOptionsFileName);
    const OptionsResult loaded = LoadOptions(optionsFile);
    if (!loaded.ok())
        return Status::failure("the options file " + optionsFile + " cannot be read (" + loaded.status.reason() +
                               "); " + std::string(start.program) + " on the terminal makes it");
    Options options = loaded.options;
    // Nobody stands at the printer to load the next sheet.
    options.setNumber(Setting::PauseAfterPage, 0);
    start.useOptions(options);
    // An empty data path is not checked here. A set one must hold the person file.
    if (!st.dataPath.empty() && st.paths.fileExists(st.dataPath + std::string(kPersonFileName)) != dos_code::kExists)
        return Status::failure("the data path " + st.dataPath + " does not hold the data files");
    if (start.readOwnFiles)
        if (Status own = start.readOwnFiles(); !own) return own;
    // The lock comes before reopenFiles so the files are read under it. When another program holds
    // it, the message names that program; otherwise it gives the lock's own reason.
    if (const DataLock::Result locked = st.lockData(DataLock::Access::Read, start.program); !locked.taken)
        return Status::failure("the data files cannot be read now: " +
                               (locked.holder.empty() ? locked.status.reason() : locked.holder + " is changing them"));
    if (Status opened = st.reopenFiles(); !opened) return opened;
    // The index is reset before loading, so nothing from an earlier load stays in it.
    st.index = {};
    st.index.load(st.files.alphaFile(), st.files.alphaRecordCount());
    st.files.setNext(st.files.nextNumbers());
    return {};
}

}  // namespace kw
