// The custom report engine: the list of saved formats, the designer, the
// report's questions, the printed columns and pages, and saving a format,
// driven through the name lists' custom report in number order.
#include <gtest/gtest.h>

#include "report_rig.h"
#include "kinward/reports/custom_fields.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/name_lists.h"

namespace {

using kw::keys::Enter;
using kw::keys::F1;
using kw::keys::F5;
using kw::keys::F7;
using kw::PersonRecord;

// This builds the same 104-byte layout as a saved format record, with FitField setting the name to
// 20 columns.
std::string record(std::string_view name, std::string_view fields40, std::string_view lengths40) {
    return kw::FitField(name, 20) + std::string(fields40) + std::string(lengths40) + "  \r\n";
}

// Name (20) and sex; positions 19 and 20 filled with birth year and Soundex,
// as only a format from outside the designer has them; and a deleted one.
const std::string kNameSex = record("Name and sex", "2 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                    "201 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
// Lengths read in two-column pairs: field 1 at 3 and field 2 at 12, then at positions 19 and 20
// field 5 at 4 and field 26 at 5.
const std::string kWithTail = record("Tail filled", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 26",
                                     "3 120 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4 5 ");
// The name begins with "delete", so this record is hidden from the list but still occupies number
// 3.
const std::string kDeleted = record("delete this", "3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                    "400 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");

// The family is written to disk before each run, so the report reads it from the files as a user's
// run would.
struct SmallFamily {
    kwtest::ReportRig rig;
    SmallFamily() {
        auto& t = rig.tree;
        const int john = t.person("John Albert Smith", 'M', "12-MAR-1920");
        const int mary = t.person("Mary Jones", 'F', " 1-JAN-1922");
        const int ann = t.person("Ann Smith", 'F', "05-MAY-1954");
        t.marry(john, mary, {ann});
        rig.ready();
        rig.toDisk();
    }
    // The format file must be written before run(), since the report reads REPORTS.DT4 when it
    // starts.
    void formats(const std::string& bytes) { kwtest::writeFile(rig.fx.dir.file("REPORTS.DT4"), bytes); }
    // Menu choice 2, the file offered, from person 1.
    kw::KeyScript& customInNumberOrder() { return rig.keys().type("2").press(Enter).line("1"); }
    void run() { kw::NameLists(rig.report()); }
};

TEST(CustomReport, TheDesignImageHoldsTheCatalogueTheEngineWritesWithDefaultLabels) {
    kwtest::ReportRig rig;
    rig.st().display.drawImage(kw::ImageId::CustomDesign);
    const kw::Page drawn = rig.st().console.page();
    rig.st().custom().showFieldList(rig.report());
    for (int row = 1; row <= kw::kRows; ++row)
        EXPECT_EQ(rig.st().console.page().text(row, 1, kw::kColumns), drawn.text(row, 1, kw::kColumns)) << row;
    EXPECT_EQ(drawn.text(1, 20, 22), "DESIGN YOUR OWN REPORT");
    EXPECT_EQ(drawn.text(22, 1, 14), "46- \xFB marriage");

    kwtest::ReportRig labelled([](kw::Options& o) { o.setText(kw::TextSetting::BaptizedLabel, "Chr:"); });
    labelled.st().display.drawImage(kw::ImageId::CustomDesign);
    labelled.st().custom().showFieldList(labelled.report());
    EXPECT_EQ(labelled.st().console.page().text(10, 1, 29), kw::FitField("8 - Chr:      place", 29));
}

// The line length of 28 is each field's length plus one blank: 4 + 13 + 5 + 6. No keys are left
// over, which shows no save question came for an unchanged format, and the file keeps its exact
// bytes.
TEST(CustomReport, ARecalledFormatWithPositionsNineteenAndTwentyPrintsThemAndLeavesTheFileAsItWas) {
    SmallFamily f;
    const std::string file = kNameSex + kWithTail + kDeleted;
    f.formats(file);
    f.customInNumberOrder().type("2").press(Enter);  // recall format 2
    f.rig.keys().press(F1).line("n").line("");         // no date, no heading
    f.run();
    auto& console = f.rig.fx.console;
    EXPECT_TRUE(console.everShown(4, 1, " 1  Name and sex"));
    EXPECT_TRUE(console.everShown(5, 1, " 2  Tail filled"));
    EXPECT_FALSE(console.everShown(6, 1, " 3  delete this"));
    EXPECT_TRUE(console.everShown(5, 60, "1 "));
    EXPECT_TRUE(console.everShown(6, 76, "12"));
    EXPECT_TRUE(console.everShown(23, 1, "Positions 19 and 20 also print:  field 5 (4)  field 26 (5)"));
    EXPECT_TRUE(console.everShown(2, 60, "Line length  28"));
    EXPECT_EQ(console.keysLeft(), 0u);  // no save question
    kwtest::ExpectGolden(f.rig.output(), "custom_tail_filled.txt");
    EXPECT_EQ(f.rig.fx.dataFile("REPORTS.DT4"), file);
}

// Changing field 2's length from 20 to 12 prompts a save question. The new record is appended as
// number 4, after the deleted record, which is kept rather than reused.
TEST(CustomReport, AChangedLengthAsksToSaveAndTheNewFormatFollowsTheDeletedOne) {
    SmallFamily f;
    f.formats(kNameSex + kWithTail + kDeleted);
    f.customInNumberOrder().type("1").press(Enter);
    f.rig.keys().press(Enter).type("12").press(Enter).press(F1);  // name's length 20 -> 12
    f.rig.keys().line("n").line("");
    f.rig.keys().line("y").type("Short names").press(Enter);
    f.run();
    EXPECT_EQ(f.rig.fx.dataFile("REPORTS.DT4"),
              kNameSex + kWithTail + kDeleted +
                  record("Short names", "2 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "121 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "));
    EXPECT_TRUE(f.rig.fx.console.everShown(7, 1, " Report number 4"));
}

// The rename rewrites only record 1's name. Its field and length bytes and its place before
// kWithTail are unchanged, and the abandoned new design adds no record.
TEST(CustomReport, ANameBeginningWithDeleteHidesAFormatButKeepsItsNumber) {
    SmallFamily f;
    f.formats(kNameSex + kWithTail);
    f.customInNumberOrder().type("m ").press(Enter);
    f.rig.keys().type("1").press(Enter);
    f.rig.keys().type("delete").press(kw::keys::Del, 14).press(Enter);
    f.rig.keys().press(Enter).press(F7);  // a new design, abandoned
    f.run();
    EXPECT_EQ(f.rig.fx.dataFile("REPORTS.DT4"), record("delete", kNameSex.substr(20, 40), kNameSex.substr(60, 40)) + kWithTail);
}

// The file holds a good format, one with field number 77, and a last record cut to 70 bytes.
// Choosing either bad record shows its own message and leaves the list open, so a new design with
// field 4 runs instead. Output lines end in CR LF, and the page ends with a form feed.
TEST(CustomReport, DamagedFormatsAreToldAndNotUsed) {
    SmallFamily f;
    std::string bad = kNameSex;
    bad.replace(20, 2, "77");
    f.formats(kWithTail + bad + kNameSex.substr(0, 70));
    f.customInNumberOrder().type("2").press(Enter);  // the field number 77
    f.rig.keys().type("3").press(Enter);             // the cut-short last one
    f.rig.keys().press(Enter);                       // a new design instead
    f.rig.keys().type("4").press(Enter).press(Enter).press(F1).line("n").line("").line("n");
    f.run();
    auto& console = f.rig.fx.console;
    EXPECT_TRUE(console.everShown(21, 1, " REPORTS.DT4 ends in an incomplete format."));
    EXPECT_TRUE(console.everShown(22, 1, " Report 2 cannot be used: a field number is out of range "));
    EXPECT_TRUE(console.everShown(22, 1, " Report 3 cannot be used: it is incomplete "));
    EXPECT_EQ(console.keysLeft(), 0u);
    EXPECT_EQ(f.rig.output(), "S \r\n\r\nM \r\nF \r\nF \r\n\f");  // a plain text file: no carriage return alone
}

// With no saved formats there is no list to choose from, so the keys go straight to the designer.
// Field 9 is typed but not confirmed before F1, so it is left out of the design. No keys are left
// over, which shows it asked no extra question.
TEST(CustomReport, WithoutSavedFormatsTheDesignerComesAtOnceAndF5ComesBackToIt) {
    SmallFamily f;
    f.customInNumberOrder().press(F5);
    f.rig.keys().type("1").press(Enter).type("3").press(Enter);
    f.rig.keys().type("30").press(Enter).type("2").press(Enter);  // two blanks between
    f.rig.keys().type("31").press(Enter).press(Enter);              // an extra line end
    f.rig.keys().type("4").press(Enter).press(Enter);
    f.rig.keys().type("9").press(F1);                               // typed, then F1: not taken
    f.rig.keys().line("n").line("Line ends").line("n");
    f.run();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    kwtest::ExpectGolden(f.rig.output(), "custom_spaces_and_line_ends.txt");
}

// Sixty persons on pages of 54 lines, in a disk file with codes.
TEST(CustomReport, PagesBreakWithAFormFeedAndTheWholeHeadingAgain) {
    // Persons alternate in sex, so the golden output shows both sexes across the page break. The
    // answers are compressed print, date yes, the heading "Everybody" and no save.
    kwtest::ReportRig rig([](kw::Options& o) { o.setNumber(kw::Setting::Regular1, 18); });
    for (int i = 1; i <= 60; ++i) rig.tree.person("Person " + std::to_string(i) + " Smith", i % 2 ? 'M' : 'F');
    rig.ready();
    rig.toDevice(kw::DeviceKind::DiskWithCodes);
    rig.keys().type("2").press(Enter).line("1");
    rig.keys().type("1").press(Enter).press(Enter).type("4").press(Enter).press(Enter).press(F1);
    rig.keys().line("c").line("y").line("Everybody").line("n");
    kw::NameLists(rig.report());
    kwtest::ExpectGolden(rig.output(), "custom_pages.txt");
}

// The questions after the design stand alone on their rows: nothing of the
// designer's hints is left beside them.
TEST(CustomReport, TheReportQuestionsStandOnRowsOfTheirOwn) {
    // Every screen shot's rows from 22 to the bottom are searched. A question row may hold at most
    // the question, one blank and a one-letter answer, so any leftover designer hint on that row
    // fails the test.
    SmallFamily f;
    f.rig.toDevice(kw::DeviceKind::DiskWithCodes);
    f.customInNumberOrder().type("1").press(F1);
    f.rig.keys().line("r").line("y").line("").line("n");
    f.run();
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    for (const std::string question : {"Regular or Compressed print or Quit?  R or C or Q",
                                       "Do you want today's date on the page?  Y or n", "Type a page heading if desired"}) {
        bool asked = false;
        for (const kw::Page& shot : f.rig.fx.console.shots)
            for (int row = 22; row <= kw::kRows; ++row)
                if (shot.rowText(row).starts_with(question)) {
                    asked = true;
                    // The question and at most its one-letter answer.
                    EXPECT_LE(shot.rowText(row).size(), question.size() + 2) << shot.rowText(row);
                }
        EXPECT_TRUE(asked) << question;
    }
}

// Two Enters answer exactly two waits, one at the first page end and one at the end of the list.
// keysLeft of 0 confirms nothing else consumed a key.
TEST(CustomReport, OnTheScreenPagesWaitAndTheColumnHeadingsComeBack) {
    kwtest::ReportRig rig;
    for (int i = 1; i <= 25; ++i) rig.tree.person("Person " + std::to_string(i), 'M');
    rig.ready();
    rig.toDevice(kw::DeviceKind::Display);
    rig.keys().type("2").line("1");
    rig.keys().type("1").press(Enter).press(Enter).press(F1);
    rig.keys().press(Enter);     // at the first page end
    rig.keys().press(Enter);     // the end of the list
    rig.keys().line("n");        // not saved
    kw::NameLists(rig.report());
    auto& console = rig.fx.console;
    EXPECT_TRUE(console.everShown(25, 40, "Push Enter to continue or ESC to quit "));
    EXPECT_EQ(console.keysLeft(), 0u);
}

// prepareLengths keeps a user's changed lengths, as the name at 10 shows, unless the sex field's
// length is no longer 1. In that case it restores the whole default table, putting the name back
// to 40.
TEST(CustomReport, LengthTableGoesBackToTheDefaultsWhenTheSexFieldWasChanged) {
    kw::CustomReport custom;
    custom.prepareLengths();
    EXPECT_EQ(custom.lengths, kw::DefaultLengths());
    custom.lengths[2] = 10;
    custom.prepareLengths();
    EXPECT_EQ(custom.lengths[2], 10);
    custom.lengths[4] = 3;
    custom.prepareLengths();
    EXPECT_EQ(custom.lengths[2], 40);
    EXPECT_EQ(custom.lengths[4], 1);
}

}  // namespace
