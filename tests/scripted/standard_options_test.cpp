// --help, --version and an unknown argument, as each built program answers
// them: without a terminal, in an empty directory that stays empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program/version.h"
#include "scripted/built_programs.h"

using kwtest::ProgramResult;
using kwtest::RunBuiltProgram;
using kwtest::TempDir;

namespace {

const char* const kPrograms[] = {"kinward", "kwreport", "kwgedcom", "kwprint", "kwweb", "dadodoru"};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(StandardOptions, HelpIsTheUsageOnStandardOutput) {
    for (const char* program : kPrograms) {
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(program) + " " + option);
            TempDir empty;
            const ProgramResult run = RunBuiltProgram(empty.str(), program, option);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            const std::string first = FirstLine(run.out);
            EXPECT_TRUE(first.starts_with("usage: " + std::string(program)) ||
                        first.starts_with("Usage:"))
                << first;
            // Every help says what the exit statuses mean and which program is meant.
            EXPECT_NE(run.out.find("xit status"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(std::string(program) + " --help"), std::string::npos) << run.out;
            EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
        }
    }
}

TEST(StandardOptions, EveryProgramHasTheOneVersionOfTheSet) {
    const std::string version(kw::SetVersion());
    ASSERT_FALSE(version.empty());
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        TempDir empty;
        // --version wins wherever it stands, even beside arguments the program refuses.
        for (const char* arguments : {"--version", "--no-such-option --version"}) {
            const ProgramResult run = RunBuiltProgram(empty.str(), program, arguments);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(run.out.starts_with(std::string(program) + " (Kinward) " + version)) << run.out;
            EXPECT_EQ(run.out, kw::VersionText(program));
        }
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
}

// Neither answer needs the current directory, so both come even where it
// has been removed.
TEST(StandardOptions, HelpAndVersionAnswerInARemovedDirectory) {
    for (const char* program : kPrograms) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(program) + " " + option);
            TempDir parent;
            const std::string gone = parent.file("gone");
            std::filesystem::create_directory(gone);
            const ProgramResult run = RunBuiltProgram(gone, program, option, "", "rmdir \"$PWD\" &&");
            EXPECT_FALSE(std::filesystem::exists(gone));
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find(program), std::string::npos) << run.out;
        }
    }
}

TEST(StandardOptions, AnUnknownArgumentGivesTheUsageOnStandardErrorAndExitTwo) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        TempDir empty;
        const ProgramResult run = RunBuiltProgram(empty.str(), program, "--no-such-option");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::string first = FirstLine(run.err);
        EXPECT_TRUE(first.starts_with(std::string(program) + ": ")) << run.err;
        EXPECT_TRUE(run.err.find("usage: " + std::string(program)) != std::string::npos ||
                    run.err.find("Usage:") != std::string::npos)
            << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
}

// The report command of each built program: the list on standard output,
// and a report that cannot start (no options file) refused with the reason
// and status 1, writing nothing.
TEST(StandardOptions, TheReportCommandListsItsReportsAndFailsWithoutOptions) {
    struct Case {
        const char* program;
        const char* listed;
        const char* report;
    };
    for (const Case& c : {Case{"kwreport", "R  register", "report register --person 1 -o out.txt"},
                          Case{"kinward", "D  descendants", "report descendants --person 1 -o out.txt"}}) {
        SCOPED_TRACE(c.program);
        TempDir empty;
        const ProgramResult list = RunBuiltProgram(empty.str(), c.program, "report --list");
        EXPECT_EQ(list.status, 0);
        EXPECT_NE(list.out.find(c.listed), std::string::npos) << list.out;
        const ProgramResult run = RunBuiltProgram(empty.str(), c.program, c.report);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("FOPTIONS.DT4"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
}

}  // namespace
