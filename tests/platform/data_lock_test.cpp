#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/data_lock.h"
#include "support/test_support.h"

using namespace kw;

namespace {

const std::string kSelf = "(process " + std::to_string(::getpid()) + ")";

TEST(DataLock, OneWriterOrManyReaders) {
    using A = DataLock::Access;
    struct Case {
        const char* name;
        A first;
        A second;
        bool secondTaken;
        std::string holder;  // what the second is told
    };
    const Case cases[] = {
        {"a second writer is turned away", A::Write, A::Write, false, "kinward " + kSelf},
        {"a reader is turned away from a writer", A::Write, A::Read, false, "kinward " + kSelf},
        {"a writer is turned away from a reader", A::Read, A::Write, false, "another program that reads them"},
        {"readers share", A::Read, A::Read, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kwtest::TempDir dir;
        DataLock first, second;
        ASSERT_TRUE(first.acquire(dir.str(), c.first, "kinward").taken);
        const DataLock::Result result = second.acquire(dir.str(), c.second, "kwreport");
        EXPECT_EQ(result.taken, c.secondTaken);
        EXPECT_EQ(result.holder, c.holder);
        EXPECT_EQ(result.status.reason(), "");
        EXPECT_EQ(second.held(), c.secondTaken);
        // Once the first lets go, the second gets in.
        first.release();
        EXPECT_TRUE(second.acquire(dir.str(), c.second, "kwreport").taken);
    }
}

TEST(DataLock, TheLockGoesWithItsHolderAndSoDoItsWords) {
    kwtest::TempDir dir;
    {
        DataLock writer;
        ASSERT_TRUE(writer.acquire(dir.str(), DataLock::Access::Write, "kinward").taken);
        EXPECT_EQ(kwtest::readFile(dir.file("KINWARD.LCK")), "kinward " + std::to_string(::getpid()) + "\n");
    }
    EXPECT_EQ(kwtest::readFile(dir.file("KINWARD.LCK")), "");
    // Words left by a writer that was killed name nobody once it has gone.
    kwtest::writeFile(dir.file("KINWARD.LCK"), "kinward 99999\n");
    DataLock reader, writer;
    ASSERT_TRUE(reader.acquire(dir.str(), DataLock::Access::Read, "kwreport").taken);
    EXPECT_EQ(writer.acquire(dir.str(), DataLock::Access::Write, "kinward").holder, "another program that reads them");
}

// A writer that has the lock but has not yet left its words: a reader turned
// away is told a program changes the data, not that one reads them.
TEST(DataLock, AWriterWithoutWordsIsStillAWriter) {
    kwtest::TempDir dir;
    DataLock writer, reader;
    ASSERT_TRUE(writer.acquire(dir.str(), DataLock::Access::Write, "kinward").taken);
    std::filesystem::resize_file(dir.file("KINWARD.LCK"), 0);
    EXPECT_EQ(reader.acquire(dir.str(), DataLock::Access::Read, "kwreport").holder, "another program that changes them");
}

// A folder may arrive with its lock file a link to another file: the link
// is refused by name, and the file it leads to keeps every byte.
TEST(DataLock, ALockFileThatIsALinkIsRefusedAndItsTargetKept) {
    using A = DataLock::Access;
    struct Case {
        const char* name;
        bool symbolic;
        std::string problem;
    };
    const Case cases[] = {
        {"a symbolic link", true, "KINWARD.LCK: a link to another file; remove it and start again"},
        {"a second name of another file", false, "KINWARD.LCK: it is another file's link too; remove it and start again"},
    };
    for (const Case& c : cases) {
        for (const A access : {A::Write, A::Read}) {
            SCOPED_TRACE(c.name);
            kwtest::TempDir dir;
            kwtest::writeFile(dir.file("precious.txt"), "a user's own text\n");
            if (c.symbolic) std::filesystem::create_symlink(dir.file("precious.txt"), dir.file("KINWARD.LCK"));
            else std::filesystem::create_hard_link(dir.file("precious.txt"), dir.file("KINWARD.LCK"));
            DataLock lock;
            const DataLock::Result result = lock.acquire(dir.str(), access, "kinward");
            EXPECT_FALSE(result.taken);
            EXPECT_FALSE(lock.held());
            EXPECT_EQ(result.status.reason(), c.problem);
            EXPECT_EQ(kwtest::readFile(dir.file("precious.txt")), "a user's own text\n");
        }
    }
}

// Only a writer changes the lock file: a reader that comes and goes leaves
// it byte for byte as it found it.
TEST(DataLock, AReaderLeavesTheLockFileAsItIs) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("KINWARD.LCK"), "kinward 99999\n");
    {
        DataLock reader;
        ASSERT_TRUE(reader.acquire(dir.str(), DataLock::Access::Read, "kwreport").taken);
        EXPECT_EQ(kwtest::readFile(dir.file("KINWARD.LCK")), "kinward 99999\n");
    }
    EXPECT_EQ(kwtest::readFile(dir.file("KINWARD.LCK")), "kinward 99999\n");
}

TEST(DataLock, ADirectoryThatIsNotThereIsAProblemNotAHolder) {
    kwtest::TempDir dir;
    DataLock lock;
    const DataLock::Result result = lock.acquire(dir.file("missing"), DataLock::Access::Write, "kinward");
    EXPECT_FALSE(result.taken);
    EXPECT_EQ(result.holder, "");
    EXPECT_EQ(result.status.reason(), "KINWARD.LCK: No such file or directory");
}

// What a lock on a medium that cannot be written gives, found in a child
// process: the reader's outcome, then the writer's problem.
struct UnwritableOutcome {
    std::string way;  // how the medium was made unwritable
    bool readerTaken = false;
    std::string writerProblem;
    bool writerTaken = true;
};

// Runs the two locks in a child process that cannot write dir: there a
// read-only bind mount of its own where the machine allows one (the
// superuser in a mount namespace of its own), else the directory without
// write permission, which binds even the superuser once the child has given
// up being one.
UnwritableOutcome LockOnUnwritable(const std::string& dir) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::close(out[0]);
        std::string way;
        if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
            way = "mount";
        } else if (::chmod(dir.c_str(), 0555) == 0 &&
                   (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0))) {
            way = "permissions";
        }
        std::string report = way;
        if (!way.empty()) {
            DataLock reader, writer;
            report += "\n" + std::string(reader.acquire(dir, DataLock::Access::Read, "kwreport").taken ? "1" : "0");
            reader.release();
            const DataLock::Result refused = writer.acquire(dir, DataLock::Access::Write, "kinward");
            report += "\n" + std::string(refused.taken ? "1" : "0") + "\n" + refused.status.reason();
        }
        [[maybe_unused]] const ssize_t put = ::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0700);
    UnwritableOutcome outcome;
    std::istringstream lines(report);
    std::string taken;
    std::getline(lines, outcome.way);
    std::getline(lines, taken);
    outcome.readerTaken = taken == "1";
    std::getline(lines, taken);
    outcome.writerTaken = taken == "1";
    std::getline(lines, outcome.writerProblem);
    return outcome;
}

TEST(DataLock, OnAMediumThatCannotBeWrittenReadersNeedNoLock) {
    kwtest::TempDir dir;
    const UnwritableOutcome outcome = LockOnUnwritable(dir.str());
    ASSERT_NE(outcome.way, "") << "the directory could be made unwritable in no way";
    SCOPED_TRACE(outcome.way);
    EXPECT_TRUE(outcome.readerTaken);
    EXPECT_FALSE(outcome.writerTaken);
    EXPECT_EQ(outcome.writerProblem, outcome.way == "mount" ? "KINWARD.LCK: Read-only file system"
                                                           : "KINWARD.LCK: Permission denied");
    EXPECT_TRUE(kwtest::directoryEntries(dir.path()).empty());
}

// The work files' lock is one program's at a time, whatever each holds of
// the data lock: two readers of the data, each writing a list's work files,
// are kept apart. One turned away waits on the host, then hears who holds it.
TEST(WorkFileLock, OneProgramAtATimeWaitingForTheOther) {
    kwtest::TempDir dir;
    DataLock firstData, secondData;
    ASSERT_TRUE(firstData.acquire(dir.str(), DataLock::Access::Read, "kinward").taken);
    ASSERT_TRUE(secondData.acquire(dir.str(), DataLock::Access::Read, "kwreport").taken);
    WorkFileLock first, second;
    HeadlessHost host;
    ASSERT_TRUE(first.acquire(dir.str(), "kinward", host).taken);
    EXPECT_EQ(host.sleptMs, 0);
    EXPECT_EQ(kwtest::readFile(dir.file("KWWORK.LCK")), "kinward " + std::to_string(::getpid()) + "\n");

    const DataLock::Result refused = second.acquire(dir.str(), "kwreport", host);
    EXPECT_FALSE(refused.taken);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(refused.status.reason(), "");
    EXPECT_EQ(refused.holder, "kinward " + kSelf);
    EXPECT_EQ(host.sleptMs, WorkFileLock::kPatienceMs);

    // Let go, the lock is the next program's, and its words go with it.
    first.release();
    EXPECT_EQ(kwtest::readFile(dir.file("KWWORK.LCK")), "");
    EXPECT_TRUE(second.tryAcquire(dir.str(), "kwreport").taken);
    EXPECT_EQ(first.tryAcquire(dir.str(), "kinward").holder, "kwreport " + kSelf);
    // Neither touched the data lock.
    EXPECT_EQ(kwtest::readFile(dir.file("KINWARD.LCK")), "");
    EXPECT_TRUE(firstData.held());
    EXPECT_TRUE(secondData.held());
}

TEST(WorkFileLock, ALockFileThatIsALinkIsRefused) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("OTHER"), "keep me");
    std::filesystem::create_symlink(dir.file("OTHER"), dir.file("KWWORK.LCK"));
    WorkFileLock lock;
    const DataLock::Result result = lock.tryAcquire(dir.str(), "kinward");
    EXPECT_FALSE(result.taken);
    EXPECT_EQ(result.status.reason(), "KWWORK.LCK: a link to another file; remove it and start again");
    EXPECT_EQ(kwtest::readFile(dir.file("OTHER")), "keep me");
}

}  // namespace
