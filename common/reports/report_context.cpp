/*
 * Works out a report's file paths, takes its data path's work-file lock and builds person pickers
 * and the context itself from the program's state, reading everything through the context's
 * references.
 */
#include "common/reports/report_context.h"

#include "common/program/person_selection.h"
#include "common/program/program_state.h"
#include "platform/data_lock.h"

namespace kw {

std::string ReportContext::programFile(std::string_view name) const { return ProgramFilePath(paths, name); }

std::string ReportContext::dataFile(std::string_view name) const { return DataFilePath(paths, dataPath, name); }

Status ReportContext::lockWorkFiles(WorkFileLock& lock) const {
    const ResolvedPath dir = paths.resolve(dataPath);
    // A data path that cannot be resolved, or is not there, fails before any lock is tried.
    if (!dir.ok() || !dir.found) return Status::failure("the data path is not there");
    const DataLock::Result locked = lock.acquire(dir.hostPath, RunningProgramName(), host);
    // A lock that was taken, or an acquire that itself failed, returns that status; only a lock
    // held by another program names the holder.
    if (locked.taken || !locked.status) return locked.status;
    return Status::failure("The work files in " + (dataPath.empty() ? std::string("the program directory") : dataPath) +
                           " are in use by " + locked.holder + ", which has not let them go");
}

PersonPicker ReportContext::picker() const { return picker(PickerStyle::Kinward); }

PersonPicker ReportContext::picker(PickerStyle style) const {
    return PersonPicker(screen, editor, files, index, options, style);
}

ReportContext ReportContextOf(ProgramState& st) {
    // The values follow the order of ReportContext's members, the ReportPrompt base first, and
    // each binds to a member of st.
    return {{st.console, st.screen, st.display, st.editor},
            st.host,
            st.paths,
            st.dataPath,
            st.files,
            st.next,
            st.index,
            st.options,
            st.todayHeading,
            st.defaultOutputName,
            st.output,
            st.lineEnd};
}

}  // namespace kw
