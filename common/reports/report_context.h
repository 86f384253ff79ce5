#pragma once
// What a report works with, and nothing more: the screen side it asks its
// questions on (and pauses and shows progress on), and the data, options,
// output device and paths it prints from. The menu and the command line
// build one from the program's state when they start a report; a test
// may build one from parts of its own.
//
//   ReportContext r = ReportContextOf(st);
//   if (std::optional<Settings> s = AskSomething(r)) RunSomething(r, *s);
//
// It holds references only: it is passed as a const reference and lives
// no longer than the state it was built from.
#include <string>
#include <string_view>

#include "common/console/display.h"
#include "common/console/field_editor.h"
#include "common/console/output_device.h"
#include "common/console/screen.h"
#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/settings/options.h"
#include "platform/console.h"
#include "platform/dos_paths.h"
#include "platform/host.h"

namespace kw {

class PersonPicker;
enum class PickerStyle;
struct ProgramState;
class WorkFileLock;

// The screen side: what a report's questions, pauses and messages use.
struct ReportPrompt {
    Console& console;
    Screen& screen;
    Display& display;
    FieldEditor& editor;

    Colours& colours() const { return editor.colours; }
};

struct ReportContext : ReportPrompt {
    Host& host;  // today's date, the printer port, the shared data directory
    const DosPaths& paths;
    const std::string& dataPath;  // as the options give it; empty means the program directory
    DataFileSet& files;
    const NextNumbers& next;
    const AlphaIndex& index;

    const Options& options;
    const std::string& todayHeading;       // today's date for report headings
    std::string& defaultOutputName;  // the disk file offered, as last edited
    OutputDevice& output;                  // the device chosen on the menu or the command line
    const std::string& lineEnd;            // on paper and disk

    // The host path of a file in the program directory.
    std::string programFile(std::string_view name) const;
    // The host path of a file in the data path, or empty when the path is not there.
    std::string dataFile(std::string_view name) const;
    // Takes the lock of the data path's work files for this program, waiting
    // a while for another program that holds it; fails, naming that
    // program, when it does not let them go.
    Status lockWorkFiles(WorkFileLock& lock) const;
    // The person picker over the name index, showing its matches on the
    // screen (common/program/person_selection.h): KINWARD's, or the style given.
    PersonPicker picker() const;
    PersonPicker picker(PickerStyle style) const;
};

ReportContext ReportContextOf(ProgramState& st);

}  // namespace kw
