#pragma once
// KINWARD's program state: the shared state plus what only this program keeps.
#include <memory>
#include <string>
#include <string_view>

#include "common/program/program_state.h"
#include "kinward/family_work.h"

namespace kw {

class CustomReport;
struct PrintParameters;

struct KinwardState : ProgramState {
    KinwardState(Console& console, Host& host, std::string programDirectory);
    ~KinwardState();

    // The name other programs see for this one (the data lock).
    static constexpr std::string_view kName = "kinward";

    // 1 A:, 2 B:, 3 C:, 4 D:, 5 E: to K: or Z:, 0 anything else.
    int dataDrive = 0;
    // The first menu of a run comes on with its own transition.
    bool firstMenu = true;
    bool reconstructionDue = false;
    // The work fields of the Add family and Modify forms.
    FamilyForm family;

    // What the reports keep from one to the next for the whole run: the
    // group sheet settings of PARAMETR.DTA, read at start, and the custom
    // report's format, field lengths and page heading.
    PrintParameters& printParameters();
    CustomReport& custom();

private:
    struct ReportMemory;
    std::unique_ptr<ReportMemory> reports_;
};

}  // namespace kw
