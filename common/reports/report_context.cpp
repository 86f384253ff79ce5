#include "common/reports/report_context.h"

#include "common/program/program_state.h"

namespace kw {

std::string ReportContext::programFile(std::string_view name) const { return ProgramFilePath(paths, name); }

std::string ReportContext::dataFile(std::string_view name) const { return DataFilePath(paths, dataPath, name); }

ReportContext ReportContextOf(ProgramState& st) {
    return {{st.console, st.screen, st.display, st.editor},
            st.host,
            st.paths,
            st.dataPath,
            st.files,
            st.next,
            st.index,
            st.options,
            st.dates,
            st.todayHeading,
            st.defaultOutputName,
            st.output,
            st.lineEnd};
}

}  // namespace kw
