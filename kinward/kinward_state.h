#pragma once
// KINWARD's program state: the shared state plus what only this program keeps.
#include <array>
#include <string>

#include "common/program/program_state.h"
#include "kinward/family_work.h"
#include "kinward/reports/custom_report.h"

namespace kw {

// The family group sheet settings read at start from PARAMETR.DTA: 40
// one-character settings and the four lines-per-page values.
struct GroupSheetSettings {
    std::array<char, 40> elements{};
    std::array<int, 4> pageLengths{};

    static GroupSheetSettings defaults();
    // Defaults, with the first 20 bytes of the file over them when it holds that many.
    static GroupSheetSettings load(const std::string& hostPath);
};

struct KinwardState : ProgramState {
    using ProgramState::ProgramState;

    GroupSheetSettings groupSheet = GroupSheetSettings::defaults();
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
