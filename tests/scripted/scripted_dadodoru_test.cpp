// The check and repair program as built, driven by a script of keys.
#include <gtest/gtest.h>

#include <string>

#include "common/database/data_file_set.h"
#include "common/database/file_check.h"
#include "kinward/sample_family.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "scripted/built_programs.h"
#include "support/family_tree_fixture.h"

using namespace kw;
using namespace kwtest;

namespace {

TEST(BuiltPrograms, DadodoruRepairsWhatTheScriptSaysYesToAndStops) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(WriteSampleFamily(dir.str(), problem)) << problem;
    HeadlessHost host;
    DosPaths paths{host, dir.str()};
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, "").ok());
    ASSERT_TRUE(CheckDataFiles(files).findings.empty());
    // A person's empty birth place made to name a record the place file does not hold.
    int person = 1;
    while (!files.readPerson(person).events[PersonRecord::Born].place.none()) ++person;
    FamilyTree(files).edit(person, [](PersonRecord& p) { p.events[PersonRecord::Born].place = RecordRef::to(999); });
    files.close();
    const std::string damaged = readFile(dir.file("FAMLFILE.DT4"));

    // The finding is listed, Enter goes on, Y repairs; the keys run out on
    // the screen that tells what was done.
    const ProgramResult repair = RunBuiltProgram(dir.str(), "dadodoru", "--keys - --screen", "Q{Enter}Y");
    EXPECT_EQ(repair.status, 3) << repair.err;
    EXPECT_NE(repair.err.find("dadodoru: the keys ran out after line 1 of standard input"), std::string::npos)
        << repair.err;
    for (const char* line : {"\n The files were copied first to FAMLFILE.BK1.\n", "\n Repairs made: 1.\n",
                             "\n Checked again: 0 damaged, 0 in the name index, 0 loose ends that do no harm.\n"})
        EXPECT_NE(repair.out.find(line), std::string::npos) << repair.out;
    EXPECT_EQ(readFile(dir.file("FAMLFILE.BK1")), damaged);

    ASSERT_TRUE(files.open(paths, "").ok());
    EXPECT_TRUE(files.readPerson(person).events[PersonRecord::Born].place.none());
    EXPECT_TRUE(CheckDataFiles(files).findings.empty());
    files.close();

    // Checked again the files are sound, and S stops the program.
    const ProgramResult check = RunBuiltProgram(dir.str(), "dadodoru", "--keys -", "Q{Enter}S");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(readFile(dir.file("FAMLFILE.BK1")), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir.file("FAMLFILE.BK2")));
}

TEST(BuiltPrograms, DadodoruRefusesArgumentsItDoesNotTake) {
    TempDir empty;
    const ProgramResult run = RunBuiltProgram(empty.str(), "dadodoru", "--repair");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("dadodoru: unknown argument --repair\nusage: dadodoru "), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

}  // namespace
