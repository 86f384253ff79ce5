/*
 * Runs the kwgedcom command-line tool in-process through RunKwGedcom with a headless host, and
 * checks its exit status, its standard output and error, the data files it writes and the
 * KWGEDCOM.LOG it keeps. Most cases import the small ANSEL file kFamily into a temporary folder,
 * then export that data or import it again elsewhere. Other cases cover the data lock, input that
 * is not a whole GEDCOM file, how the log shows control characters, and text files reached through
 * a link. Each TempDir is a fresh folder, so tests share no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/settings/options.h"
#include "gedcom/gedcom_rig.h"
#include "kinward/sample_family.h"
#include "kwgedcom/command_line.h"
#include "platform/data_lock.h"

using namespace kw;
using kwtest::readFile;
using kwtest::TempDir;
using kwtest::writeFile;

namespace {

// What one run leaves behind: the exit status and everything written to each of the two streams.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Each call uses a new host and new streams, so text from an earlier run never shows up in a later
// Outcome.
Outcome Kwgedcom(const std::vector<std::string>& args, const std::string& currentDir) {
    HeadlessHost host;
    std::ostringstream out, err;
    Outcome r;
    r.status = RunKwGedcom(args, host, currentDir, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

const std::string kFamily =
    "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jos\xE2" "e /Garc\xE2\x69" "a/\n1 SEX M\n1 BIRT\n2 DATE 4 MAY 1954\n"
    "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Ana /Ruiz/\n1 SEX F\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "1 CHIL @I3@\n0 TRLR\n";

// Help ends with 0. An empty command, a missing file argument, an unknown command or too many
// arguments ends with 2, and the current folder stays empty.
TEST(CommandLine, HelpAndCommandsNotUnderstoodHaveTheirOwnExitStatus) {
    TempDir here;
    const Outcome help = Kwgedcom({"--help"}, here.str());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kwgedcom import FILE.ged [DATA-DIR]"), std::string::npos);
    EXPECT_NE(help.out.find("kwgedcom export [DATA-DIR] FILE.ged"), std::string::npos);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"import"}, {"export"}, {"convert", "a.ged"}, {"import", "a", "b", "c"}}) {
        const Outcome r = Kwgedcom(args, here.str());
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("not understood"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(here.path()));
    }
}

// FOPTIONS.DT4 in the current folder names "data" as the data path. An import given no DATA-DIR
// writes there, and with date format 3 the date 4 MAY 1954 is stored as "05/04/1954".
TEST(CommandLine, ImportGoesToTheDataPathOfTheOptionsWithItsDateFormat) {
    TempDir here;
    std::filesystem::create_directory(here.file("data"));
    Options options = NewOptions(true, "data");
    options.setNumber(Setting::DateFormat, 3);
    ASSERT_TRUE(SaveOptions(options, here.file("FOPTIONS.DT4")));
    writeFile(here.file("family.ged"), kFamily);

    const Outcome r = Kwgedcom({"import", here.file("family.ged")}, here.str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("as ANSEL"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Added 2 persons (numbers 1 to 2), 1 marriages, 0 children linked"), std::string::npos) << r.out;
    const std::string persons = readFile(here.file("data/FAMLFILE.DT4"));
    ASSERT_EQ(persons.size(), 2 * PersonRecord::kLength);
    // The name is stored in code page 437: ANSEL é becomes \x82 and í becomes \xA1, padded to the
    // 40-byte field at offset 5.
    EXPECT_EQ(persons.substr(5, 40), FitField("Jos\x82 Garc\xA1" "a", 40));
    EXPECT_EQ(persons.substr(45, 15), "05/04/1954     ");
    // The log lies beside the data and names the dangling child by its line.
    const std::string log = readFile(here.file("data/KWGEDCOM.LOG"));
    // The dangling CHIL is reported with its source line number, not just counted.
    EXPECT_NE(log.find("line 16: dangling: CHIL @I3@ points to no record of the file"), std::string::npos) << log;
    EXPECT_NE(r.out.find("dangling 1"), std::string::npos);
}

// A file that cannot be read ends with 1, creates no person file and still writes its reason to
// the log in the data folder.
TEST(CommandLine, AFailedImportSaysWhyChangesNoDataFileAndEndsWithOne) {
    TempDir here;
    const Outcome missing = Kwgedcom({"import", here.file("none.ged"), here.str()}, here.str());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_NE(missing.err.find("Nothing was imported."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(here.file("FAMLFILE.DT4")));
    EXPECT_NE(readFile(here.file("KWGEDCOM.LOG")).find("Nothing was imported: cannot read"), std::string::npos);

    // A data folder that does not exist also fails with 1.
    const Outcome noDirectory = Kwgedcom({"import", here.file("none.ged"), here.file("nowhere")}, here.str());
    EXPECT_EQ(noDirectory.status, 1);
}

TEST(CommandLine, ExportWritesTheFileAndImportReadsItBack) {
    TempDir here;
    writeFile(here.file("family.ged"), kFamily);
    ASSERT_EQ(Kwgedcom({"import", here.file("family.ged"), here.str()}, here.str()).status, 0);
    // With no DATA-DIR, export reads from the current folder, which is where the import above
    // wrote.
    const Outcome exported = Kwgedcom({"export", here.file("out.ged")}, here.str());
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("Wrote 2 persons, 1 marriages"), std::string::npos);
    const std::string gedcom = readFile(here.file("out.ged"));
    EXPECT_EQ(gedcom.substr(0, 7), "0 HEAD\n");
    EXPECT_NE(gedcom.find("1 CHAR UTF-8\n"), std::string::npos);
    // The ANSEL names come back out as UTF-8 precomposed é and í.
    EXPECT_NE(gedcom.find("1 NAME Jos\xC3\xA9 /Garc\xC3\xAD" "a/\n"), std::string::npos);

    TempDir elsewhere;
    EXPECT_EQ(Kwgedcom({"import", here.file("out.ged"), elsewhere.str()}, elsewhere.str()).status, 0);
    // Importing the exported file gives a byte-identical person file, so the round trip keeps
    // everything the records hold.
    EXPECT_EQ(readFile(elsewhere.file("FAMLFILE.DT4")), readFile(here.file("FAMLFILE.DT4")));

    TempDir empty;
    // A folder with no data files fails with 1 and is not given an empty person file.
    const Outcome nothing = Kwgedcom({"export", empty.str(), empty.file("out.ged")}, empty.str());
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("no data files"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(empty.file("FAMLFILE.DT4")));
}

}  // namespace

namespace {

// While another holder has the write lock, export ends with 1, names that holder and creates no
// output file. Once the lock is released, the same command succeeds.
TEST(CommandLine, ExportWaitsForNoWriterAndSaysWhoHasTheData) {
    TempDir here;
    writeFile(here.file("family.ged"), kFamily);
    ASSERT_EQ(Kwgedcom({"import", here.file("family.ged"), here.str()}, here.str()).status, 0);
    DataLock writer;
    ASSERT_TRUE(writer.acquire(here.str(), DataLock::Access::Write, "kinward").taken);
    const Outcome r = Kwgedcom({"export", here.file("out.ged")}, here.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the data is in use by kinward (process"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(here.file("out.ged")));
    writer.release();
    EXPECT_EQ(Kwgedcom({"export", here.file("out.ged")}, here.str()).status, 0);
}

}  // namespace

namespace {

TEST(CommandLine, AFileThatIsNotAWholeGedcomFileIsRefusedUnlessAskedFor) {
    std::string noise;
    // A linear congruential generator with a fixed seed gives the same 200 KiB of bytes on every
    // run, using the top byte of each state.
    unsigned state = 12345;
    for (int i = 0; i < 200 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    const std::string cut = kFamily.substr(0, kFamily.find("0 TRLR"));
    struct Case {
        std::string name;
        std::string bytes;
        bool partial;
        int status;
        std::string said;  // on the standard error; empty when imported
    };
    const std::vector<Case> cases = {
        {"empty", "", false, 1, "is not a GEDCOM file: it does not begin with a HEAD record"},
        {"random bytes", noise, false, 1, "is not a GEDCOM file"},
        {"records without a header", kFamily.substr(kFamily.find("0 @I1@")), false, 1, "does not begin with a HEAD"},
        {"cut short", cut, false, 1, "ends at line 16 without TRLR"},
        {"cut short, asked for", cut, true, 0, ""},
    };
    // Each case gets its own folder, so a file left by one case cannot make the next one pass.
    for (const Case& c : cases) {
        TempDir here;
        writeFile(here.file("in.ged"), c.bytes);
        std::vector<std::string> args{"import"};
        if (c.partial) args.push_back("--partial");
        args.push_back(here.file("in.ged"));
        args.push_back(here.str());
        const Outcome r = Kwgedcom(args, here.str());
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        if (c.said.empty()) {
            // A cut file accepted with --partial still imports both persons.
            EXPECT_EQ(readFile(here.file("FAMLFILE.DT4")).size(), 2 * PersonRecord::kLength) << c.name;
            continue;
        }
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(here.file("FAMLFILE.DT4"))) << c.name;
        // A refused file leaves a log that says nothing was imported and that the data files were
        // left unchanged.
        const std::string log = readFile(here.file("KWGEDCOM.LOG"));
        EXPECT_NE(log.find("Nothing was imported: "), std::string::npos) << c.name;
        EXPECT_NE(log.find("nothing was added to them"), std::string::npos) << c.name;
    }
    EXPECT_NE(Kwgedcom({"--help"}, ".").out.find("--partial"), std::string::npos);
}

TEST(CommandLine, TheLogShowsControlCharactersAndKeepsEachRunInASectionOfItsOwn) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain, and G\xC3\xA9rard", "plain, and G\xC3\xA9rard"},
        {"a\x1B[2Jb", "a\\x1B[2Jb"},
        {"tab\there, bell\x07, delete\x7F", "tab\\x09here, bell\\x07, delete\\x7F"},
        {"C1 \xC2\x9B" "31m", "C1 \\u009B31m"},
        {"not UTF-8 \xFF, cut \xE2\x82", "not UTF-8 \\xFF, cut \\xE2\\x82"},
        {"line\nbreak", "line\\x0Abreak"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;

    TempDir here;
    // A record whose tag line carries a terminal escape sequence, put just before TRLR so the file
    // stays whole.
    const std::string family = kFamily.substr(0, kFamily.find("0 TRLR")) + "0 @X1@ _EVIL \x1B]0;owned\x07\n0 TRLR\n";
    writeFile(here.file("family.ged"), family);
    ASSERT_EQ(Kwgedcom({"import", here.file("family.ged"), here.str()}, here.str()).status, 0);
    ASSERT_EQ(Kwgedcom({"export", here.str(), here.file("out.ged")}, here.str()).status, 0);
    const std::string log = readFile(here.file("KWGEDCOM.LOG"));
    // No raw ESC byte reaches the log; the sequence appears only in its escaped form.
    EXPECT_EQ(log.find('\x1B'), std::string::npos);
    EXPECT_NE(log.find("\\x1B]0;owned\\x07"), std::string::npos) << log;
    // The import and export runs each start their own section of the log, and the import's section
    // comes first.
    const std::size_t import = log.find("== 2026-12-10: kwgedcom import of ");
    const std::size_t exported = log.find("== 2026-12-10: kwgedcom export of ");
    ASSERT_NE(import, std::string::npos) << log;
    ASSERT_NE(exported, std::string::npos) << log;
    EXPECT_LT(import, exported);
    EXPECT_NE(log.find("dangling: CHIL @I3@"), std::string::npos);
}

}  // namespace

namespace {

// A "$$" line's text file goes into the export only from the folders the
// reports read such files from: a link leading out of them is not followed.
TEST(CommandLine, ExportTakesATextFileOnlyFromTheFoldersItMayComeFrom) {
    // WriteSampleFamily writes a sample data set whose "$$" line refers to WALTER.TXT; exported
    // from where it belongs, that file becomes a _FILE line.
    TempDir here;
    std::string problem;
    ASSERT_TRUE(WriteSampleFamily(here.str(), problem)) << problem;
    const Outcome inside = Kwgedcom({"export", here.file("in.ged")}, here.str());
    ASSERT_EQ(inside.status, 0) << inside.err;
    EXPECT_NE(readFile(here.file("in.ged")).find("2 _FILE WALTER.TXT"), std::string::npos);

    TempDir elsewhere;
    writeFile(elsewhere.file("SECRET.TXT"), "not for export\r\n");
    // WALTER.TXT is replaced by a link to a file outside the data folder. Export still succeeds,
    // but it leaves out both the linked text and its _FILE line and records in the log that the
    // file cannot be read.
    std::filesystem::remove(here.file("WALTER.TXT"));
    std::filesystem::create_symlink(elsewhere.file("SECRET.TXT"), here.file("WALTER.TXT"));
    const Outcome outside = Kwgedcom({"export", here.file("out.ged")}, here.str());
    ASSERT_EQ(outside.status, 0) << outside.err;
    const std::string gedcom = readFile(here.file("out.ged"));
    EXPECT_EQ(gedcom.find("not for export"), std::string::npos);
    EXPECT_EQ(gedcom.find("_FILE WALTER.TXT"), std::string::npos);
    EXPECT_NE(readFile(here.file("KWGEDCOM.LOG")).find("the text file WALTER.TXT cannot be read"), std::string::npos);
}

}  // namespace
