/*
 * Exercises the host layer against the real system: program lookup, replacing the process, running
 * a shell, environment, free space and today's date. Small scripts written into temporary
 * directories serve as programs, and ScopedEnv points PATH or SHELL at them for one test. When
 * success would end the test process, the call runs in a forked child.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/real_host.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Mode 0644 makes a script that exists but cannot run, so lookup must pass over it.
void writeScript(const std::string& path, const std::string& body, bool executable = true) {
    kwtest::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // name is kept as a pointer, so its string must outlive the object; every use here passes a
    // literal.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // An empty old_ means the variable was unset before, so it is removed rather than set empty.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// The directory beside the program comes before PATH, and an empty beside goes straight to PATH. A
// file that cannot run, or a directory, does not count, so plain is found in p3 after p2.
TEST(FindProgram, BesideTheProgramFirstThenAlongThePath) {
    kwtest::TempDir dir;
    for (const char* sub : {"beside", "p1", "p2", "p3"}) std::filesystem::create_directory(dir.file(sub));
    writeScript(dir.file("beside/kwreport"), "true");
    writeScript(dir.file("p1/kwreport"), "true");
    writeScript(dir.file("p1/other"), "true");
    writeScript(dir.file("p2/plain"), "true", false);
    std::filesystem::create_directory(dir.file("p2/adir"));
    writeScript(dir.file("p3/plain"), "true");
    const std::string path = dir.file("p1") + ":" + dir.file("p2") + ":" + dir.file("p3");

    struct Case {
        const char* name;
        std::string beside;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"kwreport", dir.file("beside"), dir.file("beside/kwreport")},
        {"kwreport", "", dir.file("p1/kwreport")},
        {"other", dir.file("beside"), dir.file("p1/other")},
        {"plain", dir.file("beside"), dir.file("p3/plain")},  // not executable in p2
        {"adir", dir.file("beside"), std::nullopt},           // directories are not programs
        {"missing", dir.file("beside"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindProgram(c.name, c.beside, path), c.expected) << c.name << " " << c.beside;
}

// PATH holds only an empty directory, so no lookup succeeds. The reason shows the name
// lower-cased, and a blank name or one with a slash is refused outright.
TEST(RealHost, ProgramsThatCannotStartGiveAReason) {
    RealHost host;
    kwtest::TempDir dir;
    ScopedEnv path("PATH", dir.str());
    EXPECT_EQ(host.replaceWithProgram("NOSUCHKW"), "Program not found: nosuchkw");
    EXPECT_EQ(host.replaceWithProgram("        "), "Not a program name:         ");
    EXPECT_EQ(host.replaceWithProgram("../bin/sh"), "Not a program name: ../bin/sh");
}

// The script writes $0 to the file KW_TEST_OUT names, proving the name was trimmed, lower-cased
// and found on PATH. Exit 0 comes from the script; 99 would mean replaceWithProgram returned.
TEST(RealHost, ReplacesTheProcessWithTheTrimmedLowerCaseName) {
    kwtest::TempDir dir;
    const std::string out = dir.file("ran");
    writeScript(dir.file("kwtestprog"), "echo \"$0\" > \"$KW_TEST_OUT\"");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("PATH", dir.str().c_str(), 1);
        ::setenv("KW_TEST_OUT", out.c_str(), 1);
        RealHost host;
        host.replaceWithProgram(" KWTESTPROG  ");
        ::_exit(99);  // only reached when it failed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(kwtest::readFile(out), dir.file("kwtestprog") + "\n");
}

// A normal exit passes through, death by a signal gives 128 plus its number, and a shell that
// cannot start gives 127.
TEST(RealHost, RunShellReturnsTheShellsStatus) {
    kwtest::TempDir dir;
    writeScript(dir.file("exits7"), "exit 7");
    writeScript(dir.file("killed"), "kill -TERM $$");
    struct Case {
        std::string shell;
        int expected;
    };
    const Case cases[] = {
        {dir.file("exits7"), 7},
        {dir.file("killed"), 128 + SIGTERM},
        {dir.file("missing"), 127},
    };
    RealHost host;
    for (const Case& c : cases) {
        // Inside the loop so each pass sets SHELL afresh and puts the old value back.
        ScopedEnv shell("SHELL", c.shell);
        EXPECT_EQ(host.runShell(), c.expected) << c.shell;
    }
}

TEST(RealHost, RunShellLeavesInterruptHandlingAsItWas) {
    kwtest::TempDir dir;
    writeScript(dir.file("quick"), "exit 0");
    ScopedEnv shell("SHELL", dir.file("quick"));
    struct sigaction before {};
    ::sigaction(SIGINT, nullptr, &before);
    RealHost host;
    EXPECT_EQ(host.runShell(), 0);
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(RealHost, EnvironmentFreeSpaceAndDate) {
    RealHost host;
    {
        ScopedEnv v("KW_TEST_SETTING", "C:\\KW");
        EXPECT_EQ(host.env("KW_TEST_SETTING"), "C:\\KW");
    }
    // After v's scope ends the variable is gone, so env gives no value rather than an empty one.
    EXPECT_FALSE(host.env("KW_TEST_SETTING").has_value());

    kwtest::TempDir dir;
    auto free = host.freeBytes(dir.str());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(host.freeBytes(dir.file("no/such/dir")).has_value());

    // Today by the system's own date command, taken between two readings of
    // the program's date that agree: across a midnight they would not.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // If the two readings differ, midnight passed and the check repeats, three tries in all.
        const CivilDate before = host.today();
        FILE* p = ::popen("date +%Y-%m-%d", "r");
        ASSERT_NE(p, nullptr);
        int y = 0, m = 0, d = 0;
        const int read = std::fscanf(p, "%d-%d-%d", &y, &m, &d);
        ::pclose(p);
        ASSERT_EQ(read, 3);
        const CivilDate after = host.today();
        if (before.year != after.year || before.month != after.month || before.day != after.day) continue;
        EXPECT_EQ(after.year, y);
        EXPECT_EQ(after.month, m);
        EXPECT_EQ(after.day, d);
        return;
    }
    FAIL() << "the date changed on each of three readings";
}
