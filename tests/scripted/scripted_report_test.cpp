// A report printed from a script of keys: the README's example, run by the
// built program, writes what the same keys give the report routine on the
// headless console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/console/output_device.h"
#include "kinward/reports/name_lists.h"
#include "kinward/sample_family.h"
#include "platform/key_notation.h"
#include "platform/real_host.h"
#include "scripted/built_programs.h"
#include "support/kinward_fixture.h"

using namespace kwtest;

namespace {

namespace fs = std::filesystem;

fs::path SourceTree() {
    const char* fixtures = std::getenv("KW_TEST_FIXTURES");
    if (fixtures == nullptr) throw std::runtime_error("KW_TEST_FIXTURES is not set");
    return fs::path(fixtures).parent_path().parent_path();
}

std::string Example() { return readFile((SourceTree() / "examples" / "birthdays.keys").string()); }

void WriteSample(const std::string& dir) {
    if (const kw::Status written = kw::WriteSampleFamily(dir); !written) throw std::runtime_error(written.reason());
}

TEST(ScriptedReport, TheReadmeShowsTheExampleScriptAsItIs) {
    const std::string example = Example();
    ASSERT_FALSE(example.empty());
    EXPECT_NE(readFile((SourceTree() / "README.md").string()).find("```\n" + example + "```\n"), std::string::npos);
}

TEST(ScriptedReport, TheBirthdayListOfTheExampleIsTheRoutinesOwnForTheSameKeys) {
    const kw::CivilDate today = kw::RealHost().today();

    // The built program, from the title to Stop.
    TempDir scripted;
    WriteSample(scripted.str());
    writeFile(scripted.file("birthdays.keys"), Example());
    const ProgramResult run = RunBuiltProgram(scripted.str(), "kinward", "--keys birthdays.keys");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string printed = readFile(scripted.file("BIRTHDAYS.TXT"));

    // The name lists routine with the keys the example gives it after the menu.
    KinwardFixture fx;
    WriteSample(fx.dir.str());
    fx.restart();
    fx.host.date = today;
    fx.st.applyOptions();
    fx.st.output = kw::OutputDevice(kw::DeviceKind::DiskWithoutCodes);
    const kw::KeyNotation keys =
        kw::ReadKeyNotation("6n{Enter}n{Enter}{Enter}{Enter}{Enter}7{Esc}BIRTHDAYS.TXT{Enter}n{Enter}y{Enter}t{Enter}");
    ASSERT_TRUE(keys.ok()) << keys.error;
    for (const kw::NotedKey& k : keys.keys) fx.console.script().press(k.key);
    kw::NameLists(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    if (kw::RealHost().today().day != today.day) GTEST_SKIP() << "the day changed during the test";

    EXPECT_EQ(printed, fx.dataFile("BIRTHDAYS.TXT"));
    // A list of the sample's living persons by month, not an empty file.
    EXPECT_NE(printed.find("January"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Susan Clara Hollister  age "), std::string::npos) << printed;
}

// The register report of the README, to the disk file a user names.
constexpr const char* kRegisterKeys = "{Enter}\n{F9 3}\nr{Esc}%s{Enter}\n1{Enter}\n{Enter 15}\ns\n";

std::string RegisterKeys(const std::string& file) {
    std::string keys = kRegisterKeys;
    keys.replace(keys.find("%s"), 2, file);
    return keys;
}

// The built kwreport in dir on the keys, its files limited to limitKb
// kilobytes (0: no limit).
ProgramResult RunReport(const TempDir& dir, const std::string& keys, int limitKb) {
    writeFile(dir.file("report.keys"), keys);
    const TempDir io;
    const std::string command = "cd '" + dir.str() + "' && " +
                                (limitKb > 0 ? "ulimit -f " + std::to_string(limitKb) + " && " : std::string()) +
                                "'" + BuiltProgram("kwreport") + "' --keys report.keys >'" + io.file("out") + "' 2>'" +
                                io.file("err") + "'";
    const int raw = std::system(("bash -c \"" + command + "\"").c_str());
    ProgramResult result;
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.out = readFile(io.file("out"));
    result.err = readFile(io.file("err"));
    return result;
}

// A report to a disk that fills: the file it made is gone, the file it
// added to is as it was, the reason is on the standard error and the run
// fails.
TEST(ScriptedReport, AReportThatDoesNotFitPutsTheFileBackAndFailsTheRun) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "added to" : "made");
        TempDir dir;
        WriteSample(dir.str());
        const std::string before = "An earlier printout.\r\n";
        if (existed) writeFile(dir.file("REGISTER.TXT"), before);
        const ProgramResult run = RunReport(dir, RegisterKeys("REGISTER.TXT"), 1);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("kwreport: Output stopped: Cannot write " + dir.file("REGISTER.TXT") + ": File too large"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(fs::exists(dir.file("REGISTER.TXT")), existed);
        if (existed) {
            EXPECT_EQ(readFile(dir.file("REGISTER.TXT")), before);
        }
    }
    // The same report with room for it: made whole, the run succeeds.
    TempDir dir;
    WriteSample(dir.str());
    const ProgramResult run = RunReport(dir, RegisterKeys("REGISTER.TXT"), 0);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(fs::file_size(dir.file("REGISTER.TXT")), 1024u);
}

// A report goes to the file of exactly the name typed; the user's own file
// of a name that differs only in case is not touched.
TEST(ScriptedReport, AReportFileIsTheNameAsTypedNotOneDifferingInCase) {
    TempDir dir;
    WriteSample(dir.str());
    const std::string mine = "My own notes, not a printout.\n";
    writeFile(dir.file("case.txt"), mine);
    const ProgramResult run = RunReport(dir, RegisterKeys("CASE.TXT"), 0);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("case.txt")), mine);
    const std::string printed = readFile(dir.file("CASE.TXT"));
    EXPECT_NE(printed.find("Walter"), std::string::npos) << printed;
    // Asked again, the report is added to that file, still not to the other.
    ASSERT_EQ(RunReport(dir, RegisterKeys("CASE.TXT"), 0).status, 0);
    EXPECT_EQ(readFile(dir.file("CASE.TXT")), printed + printed);
    EXPECT_EQ(readFile(dir.file("case.txt")), mine);
}

}  // namespace

namespace {

// The README's first printout: the register report of the example script,
// with its index, rendered as a PDF by kwprint.
TEST(ScriptedReport, TheFirstPrintoutIsARegisterReportWithItsIndex) {
    TempDir sample;
    WriteSample(sample.str());
    const std::string keys = (SourceTree() / "examples" / "register.keys").string();
    const ProgramResult report = RunBuiltProgram(sample.str(), "kwreport", "--keys '" + keys + "'");
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");

    const ProgramResult pdf = RunBuiltProgram(sample.str(), "kwprint", "REGISTER.PRN -o register.pdf");
    EXPECT_EQ(pdf.status, 0);
    EXPECT_EQ(pdf.err, "") << "no code of the printout is unknown to the printer";
    EXPECT_EQ(readFile(sample.file("register.pdf")).substr(0, 5), "%PDF-");

    // The same as text: the report, then the index on a page of its own.
    const ProgramResult asText = RunBuiltProgram(sample.str(), "kwprint", "REGISTER.PRN --format text -o -");
    ASSERT_EQ(asText.status, 0) << asText.err;
    const std::size_t report1 = asText.out.find("1. Josiah Ezra Hollister b. 14-Mar-1841");
    const std::size_t pageBreak = asText.out.find('\f');
    const std::size_t index = asText.out.find("Whitcomb, Clara May . . . . . . . 1");
    ASSERT_NE(report1, std::string::npos) << asText.out;
    ASSERT_NE(index, std::string::npos) << asText.out;
    EXPECT_LT(report1, pageBreak);
    EXPECT_LT(pageBreak, index);
}

}  // namespace
