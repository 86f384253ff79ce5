#pragma once
// The report program's state: the shared program state plus what only this
// program keeps for the whole run.
#include <string>

#include "common/program/program_state.h"
#include "kwreport/page_index.h"

namespace kw {

struct KwReportState : ProgramState {
    using ProgramState::ProgramState;

    // The name other programs see for this one (the data lock).
    static constexpr std::string_view kName = "kwreport";

    // The pages each person appeared on in the last paged report.
    PageIndex pageIndex;
};

// The line end of the options' setting: 1 LF CR, 2 CR, 3 LF, otherwise CR LF.
std::string ReportLineEnd(int setting);

// The default output file name: day, month abbreviation in capitals, year,
// ".TXT" and 10 blanks. Built once at start.
std::string ReportOutputFileName(CivilDate today);

// The data path as this program uses it: capitals, trailing blanks removed,
// ":" after a lone A, B or C, "\" closing a path longer than 3 characters.
std::string ReportDataPath(std::string_view setting);

}  // namespace kw
