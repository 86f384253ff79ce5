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
    std::string problem;
    if (!kw::WriteSampleFamily(dir, problem)) throw std::runtime_error(problem);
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
    kw::NameLists(fx.st);
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    if (kw::RealHost().today().day != today.day) GTEST_SKIP() << "the day changed during the test";

    EXPECT_EQ(printed, fx.dataFile("BIRTHDAYS.TXT"));
    // A list of the sample's living persons by month, not an empty file.
    EXPECT_NE(printed.find("January"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Susan Clara Hollister  age "), std::string::npos) << printed;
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
