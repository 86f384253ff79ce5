#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/staged_files.h"
#include "support/test_support.h"

using namespace kw;
using kwtest::readFile;
using kwtest::TempDir;
using kwtest::writeFile;

namespace {

// The files of a directory and their bytes, leaving out the hidden work directory.
std::map<std::string, std::string> Files(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : kwtest::directoryEntries(dir.path()))
        if (name[0] != '.') files[name] = readFile(dir.file(name));
    return files;
}

void Append(const std::string& path, const std::string& bytes) { writeFile(path, readFile(path) + bytes); }

TEST(StagedFiles, EverythingIsPutInPlaceTogetherAndTheWorkDirectoryGoes) {
    TempDir dir;
    writeFile(dir.file("a.dat"), "old a");
    {
        StagedFiles stage;
        ASSERT_TRUE(stage.open(dir.str()));
        ASSERT_TRUE(stage.stageNew("NEW.TXT", "new text", dir.file("NEW.TXT")));
        ASSERT_TRUE(stage.stageGrowing("a.dat", dir.file("a.dat")));
        ASSERT_TRUE(stage.stageGrowing("b.dat", dir.file("b.dat")));
        Append(stage.path("a.dat"), "+more");
        Append(stage.path("b.dat"), "fresh b");
        // Nothing shows before the commit.
        EXPECT_EQ(readFile(dir.file("a.dat")), "old a");
        EXPECT_FALSE(std::filesystem::exists(dir.file("b.dat")));
        ASSERT_TRUE(stage.commit());
    }
    EXPECT_EQ(readFile(dir.file("a.dat")), "old a+more");
    EXPECT_EQ(readFile(dir.file("b.dat")), "fresh b");
    EXPECT_EQ(readFile(dir.file("NEW.TXT")), "new text");
    EXPECT_EQ(kwtest::directoryEntries(dir.path()), (std::vector<std::string>{"NEW.TXT", "a.dat", "b.dat"}));
}

TEST(StagedFiles, AFailureAtAnyFilePutsBackTheFilesAlreadyInPlace) {
    struct Case {
        std::string name;
        std::function<void(const TempDir&)> meanwhile;  // done between staging and the commit
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a grown file changed by someone else", [](const TempDir& d) { Append(d.file("c.dat"), "x"); },
         "was changed by another program"},
        {"a file made where none was", [](const TempDir& d) { writeFile(d.file("d.dat"), "other"); },
         "was changed by another program"},
        {"a new file whose name was taken", [](const TempDir& d) { writeFile(d.file("LAST.TXT"), "mine"); },
         "cannot put"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("a.dat"), "old a");
        writeFile(dir.file("c.dat"), "old c");
        StagedFiles stage;
        ASSERT_TRUE(stage.open(dir.str()));
        ASSERT_TRUE(stage.stageNew("FIRST.TXT", "first", dir.file("FIRST.TXT")));
        ASSERT_TRUE(stage.stageGrowing("a.dat", dir.file("a.dat")));
        ASSERT_TRUE(stage.stageGrowing("c.dat", dir.file("c.dat")));
        ASSERT_TRUE(stage.stageGrowing("d.dat", dir.file("d.dat")));
        ASSERT_TRUE(stage.stageNew("LAST.TXT", "last", dir.file("LAST.TXT")));
        Append(stage.path("a.dat"), "+a");
        Append(stage.path("c.dat"), "+c");
        c.meanwhile(dir);
        const auto before = Files(dir);
        const Status s = stage.commit();
        EXPECT_FALSE(s) << c.name;
        EXPECT_NE(s.reason().find(c.reason), std::string::npos) << c.name << ": " << s.reason();
        EXPECT_EQ(Files(dir), before) << c.name;
    }
}

}  // namespace
