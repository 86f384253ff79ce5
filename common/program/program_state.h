#pragma once
// The state both programs keep for the whole run: the console and host, the
// display and field editor, the options and what is derived from them, the
// output device, the data files with their counters, and the name index.
// Routines receive it (or a program's extension of it); nothing is global.
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/console/alt_keys.h"
#include "common/console/field_editor.h"
#include "common/console/output_device.h"
#include "common/console/screen.h"
#include "common/console/display.h"
#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/database/file_check.h"
#include "common/names_dates/dates.h"
#include "common/settings/options.h"
#include "platform/console.h"
#include "platform/data_lock.h"
#include "platform/dos_paths.h"
#include "platform/host.h"

namespace kw {

// Thrown to end the program (Stop, the invalid-data stop, a program jump);
// main catches it, so the terminal is always restored on the way out.
struct ProgramEnd {
    int status = 0;
};

struct ProgramState {
    ProgramState(Console& c, Host& h, std::string programDirectory)
        : console(c), host(h), screen(c), display(c), editor(c, display, altKeys),
          paths(h, std::move(programDirectory)) {}
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Console& console;
    Host& host;
    Screen screen;
    Display display;
    AltKeys altKeys;
    FieldEditor editor;
    DosPaths paths;

    Options options;
    DateSettings dates;
    std::string todayHeading;       // today's date for report headings
    std::string defaultOutputName;  // e.g. "10Dec26.TXT" padded to 19
    OutputDevice output;
    // How report lines end on paper and disk (the screen takes a carriage
    // return alone): CR LF in KINWARD; KWREPORT sets its end-of-line option.
    std::string lineEnd = "\r\n";

    std::string dataPath;  // normalised; empty means the program directory
    // Held from start-up to the end: one program writes the data files at a time.
    DataLock dataLock;
    DataFileSet files;
    // The counters of the files, as the set keeps and moves them.
    const NextNumbers& next{files.next()};
    AlphaIndex index;

    Colours& colours() { return editor.colours; }
    // The host path of a file in the program directory (the options file).
    std::string programFile(std::string_view name) const;
    // The host path of a file in the data path, or empty when the path is not there.
    std::string dataFile(std::string_view name) const;

    // Derives the month table, pad character, today's heading date, the
    // default output file name, the colours and the editor's one-character
    // rule from the options just loaded.
    void applyOptions();
    // Reopens the five data files of the data path.
    Status reopenFiles();
    // The same, for a routine that goes on either way: when the files cannot
    // be opened, the bell and the reason stand on row 25 for 4 seconds.
    Status reopenFilesOrSay();
    // The options screens on the program's options file (options_screens.h).
    // Fails when the file could not be written; the user has been told.
    Status editOptions();
    // Takes the data directory's lock for this program (any lock held before
    // is let go first).
    DataLock::Result lockData(DataLock::Access access, std::string_view program);
    // Everything kept about the data files, read from them again: the files
    // reopened and checked, the counters set past every record and every
    // link (TakeCounters), the name index loaded. A writer runs it whenever
    // it has taken the lock, so nothing is numbered from what it knew before.
    struct DataRead {
        Status opened;
        CheckReport report{};
    };
    DataRead readDataFiles();
    // Stores the name key of person n in memory and ALPHFILE.DT4.
    Status storeNameKey(int n, std::string_view name40);

    // A program's title screen: a clean page with the cursor at the top left
    // and the image drawn at once in the standard palette.
    void showTitleImage(ImageId image);

    // Beep, the damaged-file message, wait for Enter, close everything, end.
    [[noreturn]] void invalidDataStop();
    // Nothing can be done without the data files: beep, the reason on row
    // 25, a key, close everything, end (status 1).
    [[noreturn]] void cannotGoOn(std::string_view reason);
};

// The host path of a file in the program directory.
std::string ProgramFilePath(const DosPaths& paths, std::string_view name);
// The host path of a file in the data path, or empty when the path is not there.
std::string DataFilePath(const DosPaths& paths, std::string_view dataPath, std::string_view name);

// The options file, in the program directory.
inline constexpr std::string_view kOptionsFileName = "FOPTIONS.DT4";

// The options file must be exactly 1,122 bytes to be used; otherwise the
// first-time set-up writes a new one. Ends the program if it cannot.
void EnsureOptionsFile(ProgramState& st);

}  // namespace kw
