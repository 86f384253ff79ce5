// Every built program on a data directory as another program or a mishap
// left it: an import killed while it put its files in place, and a pipe, a
// device or a folder where a data file should be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/settings/options.h"
#include "kinward/sample_family.h"
#include "kwgedcom/gedcom_import.h"
#include "platform/host.h"
#include "platform/staged_files.h"
#include "scripted/built_programs.h"
#include "support/test_support.h"

using namespace kw;
using namespace kwtest;

namespace {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "ALPHFILE.DT4"};

const std::string kGedcom =
    "0 HEAD\n0 @I1@ INDI\n1 NAME Eve /New/\n1 NOTE one\n2 CONT two\n2 CONT three\n2 CONT four\n2 CONT five\n2 CONT six\n"
    "2 CONT seven\n2 CONT eight\n2 CONT nine\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Adam /New/\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n";

void WriteSample(const TempDir& dir) {
    std::string problem;
    if (!WriteSampleFamily(dir.str(), problem)) throw std::runtime_error(problem);
    writeFile(dir.file("family.ged"), kGedcom);
}

// The data files and the text files an import makes for long notes.
std::map<std::string, std::string> DataOf(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kDataFiles) files[name] = readFile(dir.file(name));
    for (const std::string& name : directoryEntries(dir.path()))
        if (name.starts_with("KW") && name.ends_with(".TXT")) files[name] = readFile(dir.file(name));
    return files;
}

// The import of family.ged into dir, stopped as a kill would stop it once
// the commit record is written and the first file moved.
void KilledImport(const TempDir& dir) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ImportRequest request;
        request.gedcomPath = dir.file("family.ged");
        request.dataDir = dir.str();
        const Options options;
        request.options = options;
        request.dates = MakeDateSettings(options.dateFormat(), options.months());
        request.commitStopPoints = [](int point) {
            if (point == 2) ::_exit(0);
        };
        HeadlessHost host;
        GedcomLog log;
        ImportGedcom(request, host, log);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import did not stop where it was meant to";
    ASSERT_TRUE(fs::exists(dir.file(std::string(kCommitRecordName))));
}

TEST(SharedDirectory, EveryProgramFinishesAKilledImportBeforeItReads) {
    TempDir whole;
    WriteSample(whole);
    ASSERT_EQ(RunBuiltProgram(whole.str(), "kwgedcom", "import family.ged .").status, 0);
    const auto imported = DataOf(whole);
    ASSERT_EQ(imported.size(), std::size(kDataFiles) + 1) << "the note's text file is among the files";

    struct Case {
        const char* program;
        const char* arguments;
        const char* keys;
    };
    const Case cases[] = {
        {"kinward", "--keys -", "{Enter}\ns\n"},
        {"kwreport", "--keys -", "{Enter}\ns\n"},
        {"kwgedcom", "export . out.ged", ""},
        {"dadodoru", "--keys -", "Q{Enter}S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        WriteSample(dir);
        KilledImport(dir);
        ASSERT_NE(DataOf(dir), imported) << "the kill left the files part way";
        const ProgramResult run = RunBuiltProgram(dir.str(), c.program, c.arguments, c.keys);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(DataOf(dir), imported);
        for (const std::string& name : directoryEntries(dir.path()))
            EXPECT_FALSE(name.starts_with(".kw")) << name << " is left";
    }
}

// A data file that is a pipe would have the import and the export wait for
// a writer that never comes; a device or a folder is no data file either.
// Each is refused at once, by name.
TEST(SharedDirectory, KwgedcomRefusesADataFileThatIsNotARegularFile) {
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Kind kinds[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is not a regular file (a pipe or a device)"},
        {"a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "it is not a regular file (a pipe or a device)"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "it is a directory, not a file"},
    };
    for (const char* file : kDataFiles) {
        for (const Kind& kind : kinds) {
            for (const char* command : {"import family.ged .", "export . out.ged"}) {
                SCOPED_TRACE(std::string(file) + " as " + kind.name + ": " + command);
                TempDir dir;
                WriteSample(dir);
                fs::remove(dir.file(file));
                kind.make(dir.file(file));
                const ProgramResult run =
                    RunBuiltProgram(dir.str(), "kwgedcom", command, "");
                EXPECT_EQ(run.status, 1) << run.err;
                EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
                EXPECT_NE(run.err.find(kind.reason), std::string::npos) << run.err;
            }
        }
    }
}

}  // namespace
