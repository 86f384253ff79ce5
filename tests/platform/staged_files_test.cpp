#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Every entry of a directory, hidden ones too.
std::vector<std::string> Entries(const TempDir& dir) { return kwtest::directoryEntries(dir.path()); }

// A commit stopped at each of its points in turn, as a kill would stop it:
// the files are the old ones whole (before the commit record) or, once the
// next program has taken the lock, the new ones whole; no work is left.
TEST(StagedFiles, AStopAtAnyPointOfTheCommitLeavesTheOldFilesOrTheNew) {
    const std::map<std::string, std::string> before{{"a.dat", "old a"}, {"c.dat", "old c"}};
    const std::map<std::string, std::string> after{
        {"FIRST.TXT", "first"}, {"a.dat", "old a+a"}, {"b.dat", "new b"}, {"c.dat", "old c+c"}};
    constexpr int kFinished = 3;
    int point = 0;
    for (;; ++point) {
        TempDir dir;
        for (const auto& [name, bytes] : before) writeFile(dir.file(name), bytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StagedFiles stage;
            bool staged = stage.open(dir.str()).ok() && stage.stageNew("FIRST.TXT", "first", dir.file("FIRST.TXT")).ok();
            for (const char* name : {"a.dat", "b.dat", "c.dat"}) staged = staged && stage.stageGrowing(name, dir.file(name)).ok();
            if (!staged) ::_exit(1);
            Append(stage.path("a.dat"), "+a");
            Append(stage.path("b.dat"), "new b");
            Append(stage.path("c.dat"), "+c");
            stage.setStopPoints([point](int at) {
                if (at == point) ::_exit(0);  // no destructor runs, as after a kill
            });
            ::_exit(stage.commit() ? kFinished : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1) << "stopped at " << point;
        const bool finished = WEXITSTATUS(status) == kFinished;
        if (!finished) {
            const bool decided = point > 0;  // the commit record is on the disk from point 1
            EXPECT_EQ(std::filesystem::exists(dir.file(std::string(kCommitRecordName))), decided) << point;
            if (!decided) {
                EXPECT_EQ(Files(dir), before);
            }
            // A reader finishes a decided commit but leaves others' work alone.
            ASSERT_TRUE(SettleStagedWork(dir.str(), false)) << point;
            EXPECT_EQ(Files(dir), decided ? after : before) << point;
            EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(kCommitRecordName)))) << point;
            // The next writer clears what is left.
            ASSERT_TRUE(SettleStagedWork(dir.str(), true)) << point;
        }
        EXPECT_EQ(Files(dir), finished || point > 0 ? after : before) << point;
        std::vector<std::string> visible;
        for (const auto& [name, bytes] : Files(dir)) visible.push_back(name);
        EXPECT_EQ(Entries(dir), visible) << "work left after a stop at " << point;
        if (finished) break;
    }
    // Before the record, before each of the four moves, after the last.
    EXPECT_EQ(point, 6);
}

// A commit record that cannot be carried out stops every program from
// reading half-moved files: the lock is refused with the reason.
TEST(StagedFiles, ACommitThatCannotBeFinishedIsSaid) {
    TempDir dir;
    writeFile(dir.file(std::string(kCommitRecordName)), "something else\n");
    const Status settled = SettleStagedWork(dir.str(), true);
    EXPECT_FALSE(settled);
    EXPECT_NE(settled.reason().find("an import stopped part way cannot be finished"), std::string::npos)
        << settled.reason();
}

}  // namespace
