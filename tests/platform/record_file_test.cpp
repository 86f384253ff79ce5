// A record file writes whole or not at all: a write the disk stops part way
// through leaves the file exactly as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/record_file.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Fails every write after letting `fit` bytes of it through; counts syncs.
struct FailingDisk : FileFaults {
    std::size_t fit = 0;
    int error = ENOSPC;
    bool failing = true;
    int syncs = 0;
    Outcome beforeWrite(const std::string&, std::uint64_t, std::string_view) override {
        return failing ? Outcome{fit, error} : Outcome{};
    }
    void synced(const std::string&) override { ++syncs; }
};

TEST(RecordFile, AWriteThatStopsPartWayIsUndone) {
    const std::string two = std::string(20, 'a') + std::string(20, 'b');
    struct Case {
        const char* name;
        std::uint64_t offset;
        std::size_t length;
        std::size_t fit;
        int error;
    };
    const Case cases[] = {
        {"an appended record", 40, 20, 7, ENOSPC},
        {"a rewritten record", 0, 20, 7, EIO},
        {"a record past the end", 80, 20, 0, ENOSPC},
        {"a write over the end", 30, 20, 15, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::TempDir dir;
        kwtest::writeFile(dir.file("F.DT4"), two);
        FailingDisk disk;
        disk.fit = c.fit;
        disk.error = c.error;
        RecordFile file;
        ASSERT_TRUE(file.open(dir.file("F.DT4")));
        file.setFaults(&disk);
        const Status written = file.write(c.offset, std::string(c.length, 'z'));
        EXPECT_FALSE(written);
        EXPECT_EQ(written.reason(), std::strerror(c.error));
        EXPECT_EQ(file.size(), two.size());
        EXPECT_EQ(kwtest::readFile(dir.file("F.DT4")), two);

        // Room made: the same write goes through whole.
        disk.failing = false;
        EXPECT_TRUE(file.write(c.offset, std::string(c.length, 'z')));
        EXPECT_EQ(file.read(c.offset, c.length), std::string(c.length, 'z'));
        file.setFaults(nullptr);
    }
}

TEST(RecordFile, ASyncGoesToTheDiskOnlyAfterAWrite) {
    kwtest::TempDir dir;
    FailingDisk disk;
    disk.failing = false;
    RecordFile file;
    ASSERT_TRUE(file.open(dir.file("F.DT4")));
    file.setFaults(&disk);
    EXPECT_TRUE(file.sync());
    EXPECT_EQ(disk.syncs, 0);
    EXPECT_TRUE(file.write(0, "abc"));
    EXPECT_TRUE(file.sync());
    EXPECT_TRUE(file.sync());
    EXPECT_EQ(disk.syncs, 1);
    // What is written and not yet synced goes to the disk when the file is closed.
    EXPECT_TRUE(file.write(3, "def"));
    file.close();
    EXPECT_EQ(disk.syncs, 2);
}

// Only a regular file holds records: a pipe (opening one would wait for a
// writer), a device or a directory in a data file's place is refused at
// once, for reading and for writing alike.
TEST(RecordFile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    kwtest::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("/dev/null", dir.file("device"));
    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {
        {"pipe", "it is not a regular file (a pipe or a device)"},
        {"device", "it is not a regular file (a pipe or a device)"},
        {"folder", "it is a directory, not a file"},
    };
    for (const Case& c : cases) {
        for (const RecordFile::Mode mode : {RecordFile::Mode::ReadOnly, RecordFile::Mode::ReadWriteCreate}) {
            RecordFile file;
            const Status opened = file.open(dir.file(c.name), mode);
            EXPECT_FALSE(opened) << c.name;
            EXPECT_EQ(opened.reason(), c.reason) << c.name;
            EXPECT_FALSE(file.isOpen()) << c.name;
        }
    }
    // Where a copy is sent, a device takes the records; a pipe still does not.
    RecordFile device, pipe;
    EXPECT_TRUE(device.open(dir.file("device"), RecordFile::Mode::ReadWriteCreate, RecordFile::Kind::DeviceToo));
    EXPECT_EQ(pipe.open(dir.file("pipe"), RecordFile::Mode::ReadWriteCreate, RecordFile::Kind::DeviceToo).reason(),
              "it is not a regular file (a pipe or a device)");
}

}  // namespace
