#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/settings/options.h"
#include "gedcom/gedcom_rig.h"
#include "kwgedcom/command_line.h"
#include "platform/data_lock.h"

using namespace kw;
using kwtest::readFile;
using kwtest::TempDir;
using kwtest::writeFile;

namespace {

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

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
    EXPECT_EQ(persons.substr(5, 40), FitField("Jos\x82 Garc\xA1" "a", 40));
    EXPECT_EQ(persons.substr(45, 15), "05/04/1954     ");
    // The log lies beside the data and names the dangling child by its line.
    const std::string log = readFile(here.file("data/KWGEDCOM.LOG"));
    EXPECT_NE(log.find("line 16: dangling: CHIL @I3@ points to no record of the file"), std::string::npos) << log;
    EXPECT_NE(r.out.find("dangling 1"), std::string::npos);
}

TEST(CommandLine, AFailedImportSaysWhyChangesNoDataFileAndEndsWithOne) {
    TempDir here;
    const Outcome missing = Kwgedcom({"import", here.file("none.ged"), here.str()}, here.str());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_NE(missing.err.find("Nothing was imported."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(here.file("FAMLFILE.DT4")));
    EXPECT_NE(readFile(here.file("KWGEDCOM.LOG")).find("Nothing was imported: cannot read"), std::string::npos);

    const Outcome noDirectory = Kwgedcom({"import", here.file("none.ged"), here.file("nowhere")}, here.str());
    EXPECT_EQ(noDirectory.status, 1);
}

TEST(CommandLine, ExportWritesTheFileAndImportReadsItBack) {
    TempDir here;
    writeFile(here.file("family.ged"), kFamily);
    ASSERT_EQ(Kwgedcom({"import", here.file("family.ged"), here.str()}, here.str()).status, 0);
    const Outcome exported = Kwgedcom({"export", here.file("out.ged")}, here.str());
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("Wrote 2 persons, 1 marriages"), std::string::npos);
    const std::string gedcom = readFile(here.file("out.ged"));
    EXPECT_EQ(gedcom.substr(0, 7), "0 HEAD\n");
    EXPECT_NE(gedcom.find("1 CHAR UTF-8\n"), std::string::npos);
    EXPECT_NE(gedcom.find("1 NAME Jos\xC3\xA9 /Garc\xC3\xAD" "a/\n"), std::string::npos);

    TempDir elsewhere;
    EXPECT_EQ(Kwgedcom({"import", here.file("out.ged"), elsewhere.str()}, elsewhere.str()).status, 0);
    EXPECT_EQ(readFile(elsewhere.file("FAMLFILE.DT4")), readFile(here.file("FAMLFILE.DT4")));

    TempDir empty;
    const Outcome nothing = Kwgedcom({"export", empty.str(), empty.file("out.ged")}, empty.str());
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("no data files"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(empty.file("FAMLFILE.DT4")));
}

}  // namespace

namespace {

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
