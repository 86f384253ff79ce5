// The family group sheets: one family, a range, descendants and ancestors,
// with the print parameters that change what a sheet shows, each printed to
// a disk file with and without printer codes and compared with its golden
// file; the options form and PARAMETR.DTA; the screen; damaged links; Esc.
#include <gtest/gtest.h>

#include <filesystem>

#include "kinward/reports/group_sheet_form.h"
#include "kinward/reports/group_sheets.h"
#include "lineage_family.h"

namespace {

using kw::DeviceKind;
using kwtest::ExpectGolden;
using kwtest::ReportRig;
namespace keys = kw::keys;

using Whom = kw::GroupSheetSettings::Whom;

struct SheetCase {
    const char* name;
    // Elements 1 to 15 of the print parameters ("-" keeps the default).
    const char* elements;
    Whom whom;
    int person;  // one person, or whose descendants or ancestors
    bool perMarriage = true;
    int start = 1;
    int stop = 0;  // 0: the last person
};

const SheetCase kSheets[] = {
    // John: two wives, children of each, message lines with a text file.
    {"sheet_one", "---------------", Whom::Person, 1},
    // Children with all their data, check fields, the date ruler, page
    // numbers, a left margin of 3, children's message lines, compressed
    // message lines for husband and wife.
    {"sheet_all", "--YYA----YDY-3-", Whom::Person, 1},
    // One sheet per marriage of everyone in the file, no form feed between
    // families, graphic separation lines, a top margin.
    {"sheets_range", "-*--B--N--G---2", Whom::Range, 0},
    // A sheet for each husband and wife of 3 to 6, Death dates, spaced separation.
    {"sheets_range_each", "NN--D-NM--S----", Whom::Range, 0, false, 3, 6},
    // Henry and his descendants, names only, no separation lines, sheets
    // also for those without a spouse.
    {"sheets_descendants", "-----Y-----N---", Whom::Descendants, 11},
    // Robert's male ancestors, each starting a new page.
    {"sheets_ancestors", "----S----------", Whom::Ancestors, 6},
};

std::string RunSheets(const SheetCase& c, DeviceKind device) {
    ReportRig rig(kwtest::RenamedLabels);
    kwtest::SmithFamily(rig);
    kw::GroupSheetSettings s;
    s.parameters = rig.st().printParameters();
    for (int n = 1; n <= 15; ++n)
        if (c.elements[n - 1] != '-') s.parameters.setElement(n, c.elements[n - 1]);
    s.linesPerPage = kw::RunLinesPerPage(s.parameters, device);
    s.whom = c.whom;
    s.person = c.person;
    s.perMarriage = c.perMarriage;
    s.start = c.start;
    s.stop = c.stop == 0 ? rig.st().next.person - 1 : c.stop;
    kwtest::ToDiskFile(rig, device);
    const kw::Status ran = kw::RunGroupSheets(rig.report(), s);
    EXPECT_TRUE(ran.ok()) << ran.reason();
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.output();
}

TEST(GroupSheets, EachKindToDiskMatchesItsGoldenFile) {
    for (const SheetCase& c : kSheets) {
        for (const auto& [device, suffix] :
             {std::pair{DeviceKind::DiskWithCodes, "_codes.txt"}, {DeviceKind::DiskWithoutCodes, "_plain.txt"}}) {
            const std::string golden = std::string(c.name) + suffix;
            SCOPED_TRACE(golden);
            ExpectGolden(RunSheets(c, device), golden);
        }
    }
}

}  // namespace

namespace {

TEST(GroupSheetForm, F5SavesEverySettingAndTheyReadBack) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
    // Rows 3 to 10, then the page length, then rows 12 to 17 (the first
    // page number is asked after "#").
    rig.type("N*YTAYNM\x1b" "72\r#\x1b" "5\rGY3 ");
    rig.keys().press(keys::F5);
    rig.type("1\r\r");
    const auto before = rig.fx.console.clockMs();
    kw::GroupSheets(rig.report());

    auto& console = rig.fx.console;
    EXPECT_TRUE(console.everShown(2, 38, " Disk "));
    EXPECT_TRUE(console.everShown(3, 67, "Y"));
    EXPECT_TRUE(console.everShown(11, 65, " 60 "));
    EXPECT_TRUE(console.everShown(11, 65, " 72 "));
    EXPECT_TRUE(console.everShown(22, 2, "Start numbering with what page number?  1 - 9999  "));
    EXPECT_TRUE(console.everShown(22, 4, " SAVING OPTIONS" + std::string(20, ' ')));
    EXPECT_GE(console.clockMs() - before, 1000);

    const std::string saved = rig.fx.dataFile("PARAMETR.DTA");
    ASSERT_EQ(saved.size(), 40u);
    // The blank margin was kept as "0"; the page lengths are byte values.
    EXPECT_EQ(saved.substr(0, 16), "N*YTAYNM #GYN30 ");
    EXPECT_EQ(saved.substr(16, 4), std::string({20, 60, 72, static_cast<char>(251)}));
    const kw::PrintParameters back = kw::PrintParameters::load(rig.fx.dir.file("PARAMETR.DTA"));
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(back.element(n), rig.st().printParameters().element(n)) << n;
    EXPECT_EQ(back.pageLengths, rig.st().printParameters().pageLengths);
    // The sheet uses them: page 5, a margin of 3.
    const std::string out = rig.output();
    EXPECT_NE(out.find("Family group sheet                     Page 5 "), std::string::npos);
    EXPECT_NE(out.find("\n   \xcd\xcd\xcd"), std::string::npos);
}

TEST(GroupSheetForm, F1GoesOnWithoutSavingAndATooShortPageKeepsItsLength) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithCodes);
    // Up from the first field stays there; down to the page length, "5".
    rig.keys().press(keys::Up);
    rig.type("Y\r\r\r\r\r\r\r\x1b" "5\r");
    rig.keys().press(keys::F1);
    rig.type("\r");
    kw::GroupSheets(rig.report());
    EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("PARAMETR.DTA")));
    EXPECT_EQ(rig.st().printParameters().pageLength(DeviceKind::DiskWithCodes), 60);
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
}

TEST(GroupSheets, APersonalMessageClosesEveryPage) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.st().printParameters().setElement(13, 'Y');
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
    rig.keys().press(keys::F1);
    rig.type("The Smith papers\r\r\r\rY");  // four lines, then saved
    rig.type("3\r1\r\r");
    kw::GroupSheets(rig.report());
    const std::string message = kw::FitField("The Smith papers", 78) + "\r\n" + std::string(78, ' ') + "\r\n";
    const std::string out = rig.output();
    std::size_t count = 0;
    for (auto at = out.find(message); at != std::string::npos; at = out.find(message, at + 1)) ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(rig.fx.dataFile("BOTTMESS.DTA").substr(0, 80), kw::FitField("The Smith papers", 78) + "\r\n");
}

// Asked for a message with no message file there, the editor makes the
// file, empty; not saving leaves it so.
TEST(GroupSheets, AMissingMessageFileIsMadeEmpty) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.st().printParameters().setElement(13, 'Y');
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
    ASSERT_FALSE(std::filesystem::exists(rig.fx.dir.file("BOTTMESS.DTA")));
    rig.keys().press(keys::F1);
    rig.type("\r\r\r\rN");  // four lines left blank, not saved
    rig.type("\r");
    kw::GroupSheets(rig.report());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    ASSERT_TRUE(std::filesystem::exists(rig.fx.dir.file("BOTTMESS.DTA")));
    EXPECT_EQ(rig.fx.dataFile("BOTTMESS.DTA"), "");
}

TEST(GroupSheets, OnTheScreenPagesWaitForTheUser) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.toDevice(DeviceKind::Display);
    rig.keys().press(keys::F1);
    rig.type("1\r");
    rig.keys().press(keys::Enter).press(keys::Enter).press(keys::Esc);
    kw::GroupSheets(rig.report());
    EXPECT_TRUE(rig.fx.console.everShown(25, 40, "Push Enter to continue or ESC to quit "));
    EXPECT_TRUE(rig.fx.console.everShown(2, 38, "Display"));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
}

TEST(GroupSheets, EscBetweenPersonsStopsARunAndThePrinterIsTold) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.toPrinter();
    rig.keys().press(keys::F1);
    rig.type("R\r1\r\r");
    rig.keys().interrupt(keys::Esc);
    kw::GroupSheets(rig.report());
    EXPECT_EQ(rig.printed(), std::string("\r\n - Printout interrupted -\r\n\f"));
}

// Sheets for John's descendants on the printer: Robert, Sarah and Thomas
// have no spouse, and each is passed over with a 3-second message. Esc that
// cuts Robert's message short stops the run as Esc between persons does:
// the printer is told, and no message follows for Sarah or Thomas.
TEST(GroupSheets, EscDuringATimedMessageStopsTheRun) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    rig.toPrinter();
    rig.keys().press(keys::F1);
    rig.type("D\r1\r\r");
    const auto message = [](const kw::Page& page) { return page.text(21, 1, 18) == " No spouse or kids"; };
    rig.fx.console.escWhenShown = message;
    kw::GroupSheets(rig.report());
    int shown = 0;
    for (const kw::Page& shot : rig.fx.console.shots) shown += message(shot) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    const std::string out = rig.printed();
    EXPECT_NE(out.find("William Smith"), std::string::npos);
    EXPECT_TRUE(out.ends_with("\r\n - Printout interrupted -\r\n\f")) << out;
}

TEST(GroupSheets, AnInvalidNumberEndsTheReport) {
    ReportRig rig;
    kwtest::SmithFamily(rig);
    kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
    rig.keys().press(keys::F1);
    rig.type("99\r");
    kw::GroupSheets(rig.report());
    // The message stands alone on row 22, which held the instructions.
    bool alone = false;
    for (const kw::Page& shot : rig.fx.console.shots) alone = alone || shot.rowText(22) == std::string(34, ' ') + "INVALID NUMBER";
    EXPECT_TRUE(alone);
    EXPECT_EQ(rig.output(), "");
}

// A loop through damaged links (a man recorded as his own grandfather and
// as his grandfather's son) and links past the ends of the files: every run
// ends, with a sheet for each person reached.
TEST(GroupSheets, DamagedLinksPrintWhatCanBePrinted) {
    for (const auto& [whom, person] : {std::pair{Whom::Descendants, 11}, {Whom::Ancestors, 6}, {Whom::Range, 0}}) {
        SCOPED_TRACE(static_cast<int>(whom));
        ReportRig rig;
        kwtest::SmithFamily(rig);
        rig.tree.editMarriage(1, [](kw::MarriageRecord& m) { m.husband = kw::RecordRef::to(6); });
        rig.tree.edit(6, [](kw::PersonRecord& p) { p.spouses[0] = kw::RecordRef::to(5); });
        rig.tree.editMarriage(5, [](kw::MarriageRecord& m) { m.children[1] = kw::RecordRef::to(6); });
        rig.tree.edit(13, [](kw::PersonRecord& p) { p.parents = kw::RecordRef::to(99); });
        rig.tree.editMarriage(4, [](kw::MarriageRecord& m) { m.wife = kw::RecordRef::to(500); });
        rig.ready();
        kwtest::ToDiskFile(rig, DeviceKind::DiskWithoutCodes);
        kw::GroupSheetSettings settings;
        settings.whom = whom;
        settings.person = person;
        settings.stop = rig.st().next.person - 1;
        const kw::Status ran = kw::RunGroupSheets(rig.report(), settings);
        EXPECT_TRUE(ran.ok()) << ran.reason();
        EXPECT_NE(rig.output().find("Family group sheet"), std::string::npos);
    }
}

}  // namespace

namespace {

struct NoticeCase {
    const char* what;
    bool toPrinter;
    const char* person;
    std::string notice;
    bool printed;
};

// What the user is told while sheets print: a person with no spouse is
// passed over with a notice, a text file that is not there is named and the
// sheet goes on without it.
TEST(GroupSheets, NoticesOnTheScreenWhileSheetsPrint) {
    const NoticeCase cases[] = {
        {"no spouse, printer", true, "4\r\r", " No spouse or kids              ", false},
        {"no spouse, screen", false, "4\r\r", " No spouse or kids ", false},
        {"missing text file", true, "1\r\r", "Error trying to open textfile called: SMITH.TXT", true},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRig rig;
        kwtest::SmithFamily(rig);
        std::filesystem::remove(rig.fx.dir.file("SMITH.TXT"));
        if (c.toPrinter)
            rig.toPrinter();
        else
            rig.toDevice(DeviceKind::Display);
        rig.keys().press(keys::F1);
        rig.type(c.person);
        kw::GroupSheets(rig.report());
        EXPECT_TRUE(kwtest::ShownAnywhere(rig.fx.console, c.notice));
        if (c.toPrinter) {
            const std::string out = rig.printed();
            EXPECT_EQ(out.find("Family group sheet") != std::string::npos, c.printed);
            if (c.printed) {
                EXPECT_NE(out.find("Kept bees"), std::string::npos);
                EXPECT_EQ(rig.fx.console.beeps(), 1);
            }
        }
    }
}

}  // namespace
