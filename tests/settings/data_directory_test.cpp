// Where the command-line programs take their options from, and what they
// say when the options file there cannot be used.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/settings/data_directory.h"
#include "common/settings/options.h"
#include "platform/host.h"
#include "support/test_support.h"

using namespace kw;
using kwtest::TempDir;
using kwtest::writeFile;

namespace {

// Each case puts no file, a file written by SaveOptions, or a 10-byte file into a current and a
// given folder. It then checks what FindDataDirectory reports: optionsFrom holds either the path
// of the file used or a text saying why the defaults are used, and dataDir is the given folder in
// every case.
TEST(DataDirectory, SaysWhereTheOptionsCameFromOrWhyTheDefaultsAreUsed) {
    enum class File { None, Sound, Short };
    struct Case {
        const char* name;
        File inCurrent;
        File inGiven;
        std::string_view says;  // "current" or "given" stand for that folder's options file
    } cases[] = {
        {"none anywhere", File::None, File::None, "none found: the defaults"},
        {"the current directory's", File::Sound, File::Sound, "current"},
        {"the data directory's when the current one has none", File::None, File::Sound, "given"},
        {"a short file says why it is not used", File::Short, File::None,
         "current/FOPTIONS.DT4 cannot be used (it is 10 bytes long, not 1122): the defaults"},
        {"a short file is passed over for a sound one", File::Short, File::Sound, "given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir current, given;
        // Both folders are filled the same way, so one loop serves the current and the given side
        // of each case.
        for (const auto& [file, dir] : {std::pair{c.inCurrent, &current}, {c.inGiven, &given}}) {
            if (file == File::Sound) {
                ASSERT_TRUE(SaveOptions(NewOptions(false, ""), dir->file("FOPTIONS.DT4")));
            }
            if (file == File::Short) writeFile(dir->file("FOPTIONS.DT4"), "0123456789");
        }
        HeadlessHost host;
        const DataDirectory d = FindDataDirectory(host, current.str(), given.str());
        std::string expected(c.says);
        // Turns the shorthand into the real text: "given" becomes the given folder's FOPTIONS.DT4
        // path, and "current/FOPTIONS.DT4 cannot be used ..." keeps everything after the seven
        // letters of "current", so the message starts with the current folder's real path.
        if (expected == "current" || expected == "given")
            expected = (expected == "current" ? current : given).file("FOPTIONS.DT4");
        else if (expected.starts_with("current/"))
            expected = current.str() + expected.substr(std::string("current").size());
        EXPECT_EQ(d.optionsFrom, expected);
        EXPECT_EQ(d.dataDir, given.str());
    }
}

}  // namespace
