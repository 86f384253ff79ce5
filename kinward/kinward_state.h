#pragma once
// KINWARD's program state: the shared state plus what only this program keeps.
#include "common/program/program_state.h"
#include "kinward/family_work.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/print_parameters.h"

namespace kw {

struct KinwardState : ProgramState {
    using ProgramState::ProgramState;

    // The name other programs see for this one (the data lock).
    static constexpr std::string_view kName = "kinward";

    // The group sheet settings of PARAMETR.DTA, read at start.
    PrintParameters printParameters = PrintParameters::defaults();
    // 1 A:, 2 B:, 3 C:, 4 D:, 5 E: to K: or Z:, 0 anything else.
    int dataDrive = 0;
    // The first menu of a run comes on with its own transition.
    bool firstMenu = true;
    bool reconstructionDue = false;
    // The work fields of the Add family and Modify forms.
    FamilyForm family;
    // The custom report's format, field lengths and page heading, kept for the run.
    CustomReport custom;
};

}  // namespace kw
