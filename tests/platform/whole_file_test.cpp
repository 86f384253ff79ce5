#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/output_stream.h"
#include "platform/whole_file.h"
#include "support/test_support.h"

using namespace kw;

TEST(WholeFile, ReplacingKeepsTheFileItselfItsLinkAndItsMode) {
    kwtest::TempDir dir;
    const std::string real = dir.file("notes.txt");
    const std::string link = dir.file("link.txt");
    kwtest::writeFile(real, "old text\r\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);

    EXPECT_EQ(ReplaceWholeFile(link, "new\r\n").reason(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(kwtest::readFile(real), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No work file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(WholeFile, AFailedReplaceLeavesTheOldContentAndSaysWhy) {
    kwtest::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_EQ(ReplaceWholeFile(dir.file("sub"), "x").reason(), "not a file");
    EXPECT_NE(ReplaceWholeFile(dir.file("missing/new.txt"), "x").reason(), "");
    const WholeFile missing = ReadWholeFile(dir.file("missing.txt"), 100);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.bytes, "");
}

TEST(WholeFile, ReadingTakesAtMostTheBytesAskedForAndOnlyFromAFile) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("digits.txt"), "0123456789");
    EXPECT_EQ(ReadWholeFile(dir.file("digits.txt"), 4).bytes, "0123");
    EXPECT_EQ(ReadWholeFile(dir.file("digits.txt"), 10).bytes, "0123456789");
    EXPECT_EQ(ReadWholeFile(dir.file("digits.txt"), 1000).bytes, "0123456789");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // A pipe without a writer would make a plain open wait for ever.
    for (const std::string& notAFile : {std::string("/dev/zero"), dir.file("pipe"), dir.str()}) {
        const WholeFile read = ReadWholeFile(notAFile, 1000);
        EXPECT_EQ(read.status.reason(), "not a file") << notAFile;
        EXPECT_EQ(read.bytes, "") << notAFile;
    }
}

TEST(WholeFile, SameFileComparesWhatThePathsName) {
    kwtest::TempDir dir;
    std::filesystem::create_directory(dir.file("data"));
    std::filesystem::create_directory_symlink(dir.file("data"), dir.file("alias"));
    EXPECT_TRUE(SameFile(dir.file("data"), dir.file("alias")));
    EXPECT_TRUE(SameFile(dir.file("data"), dir.file("data/../data")));
    EXPECT_FALSE(SameFile(dir.file("data"), dir.str()));
    EXPECT_FALSE(SameFile(dir.file("nothing"), dir.file("nothing")));
}

// A file's new bytes go first to a file beside it and reach it only at the
// commit: added to a file that is there, the staged file itself for one that
// is not; a discard, or a writer that wrote nothing, leaves it as it was.
TEST(StagedAppend, TheFileGetsTheBytesOnlyAtTheCommit) {
    struct Case {
        const char* name;
        std::optional<std::string> before;  // the file's bytes; none: not there
        std::optional<std::string> written;  // the staged bytes; none: nothing staged
        bool commit;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"added to a file that is there", "kept\r\n", "new\r\n", true, "kept\r\nnew\r\n"},
        {"a file made by the commit", std::nullopt, "new\r\n", true, "new\r\n"},
        {"discarded: the file as it was", "kept\r\n", "new\r\n", false, "kept\r\n"},
        {"discarded: no file made", std::nullopt, "new\r\n", false, std::nullopt},
        {"nothing staged: the file as it was", "kept\r\n", std::nullopt, true, "kept\r\n"},
        {"nothing staged: no file made", std::nullopt, std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::TempDir dir;
        const std::string target = dir.file("OUT.TXT");
        if (c.before) kwtest::writeFile(target, *c.before);
        StagedAppend staged;
        staged.prepare(target);
        ASSERT_EQ(std::filesystem::path(staged.path()).parent_path(), dir.path());
        if (c.written) kwtest::writeFile(staged.path(), *c.written);
        // Until the commit the file is as it was.
        EXPECT_EQ(std::filesystem::exists(target), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(kwtest::readFile(target), *c.before);
        }
        if (c.commit) {
            EXPECT_EQ(staged.commit().reason(), "");
        } else {
            staged.discard();
        }
        EXPECT_EQ(std::filesystem::exists(target), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(kwtest::readFile(target), *c.after);
        }
        // No staged file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
                  c.after ? 1 : 0);
    }
}

TEST(StagedAppend, ADeviceTakesItsBytesStraight) {
    StagedAppend staged;
    staged.prepare("/dev/null");
    EXPECT_EQ(staged.path(), "");
    EXPECT_EQ(staged.commit().reason(), "");
}
