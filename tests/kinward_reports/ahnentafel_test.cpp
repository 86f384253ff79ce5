// Menu choice L: the ahnentafel through the custom report engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kinward/reports/custom_fields.h"

#include "report_rig.h"
#include "kinward/reports/ahnentafel.h"

namespace {

using kw::keys::Enter;
using kw::keys::F1;
using kw::PersonRecord;

// Ann's ancestry has gaps: her father's parents' marriage has no wife, her
// mother's father is the *UNKNOWN stand-in (listed, so his wife's line goes
// on, but never printed), and only the mother's mother has a father.
struct GapsFamily {
    kwtest::ReportRig rig;
    int ann, john, mary, william, unknown, sarah, tom;

    GapsFamily() {
        auto& t = rig.tree;
        ann = t.person("Ann Smith", 'F', "05-MAY-1954");
        john = t.person("John Albert Smith", 'M', "12-MAR-1920");
        mary = t.person("Mary Jones", 'F', " 1-JAN-1922");
        william = t.person("William Smith", 'M', "1890");
        unknown = t.person("*UNKNOWN", 'M');
        sarah = t.person("Sarah Brown", 'F', "1895");
        tom = t.person("Tom Brown", 'M');
        t.marry(john, mary, {ann});
        t.marry(william, 0, {john});
        t.marry(unknown, sarah, {mary});
        t.marry(tom, 0, {sarah});
        rig.ready();
    }
};

// Designs name (25) and birth date (15), asks for no date and a heading.
void designNameAndBirth(kw::KeyScript& keys, std::string_view heading) {
    keys.type("2").press(Enter).type("25").press(Enter);
    keys.type("5").press(Enter).press(Enter);
    keys.press(F1);
    keys.line("n").line(heading);
}

TEST(Ahnentafel, GapsInTheAncestryWithGenerationHeadingsOnDisk) {
    GapsFamily f;
    f.rig.toDisk();
    auto& keys = f.rig.keys();
    keys.press(Enter);     // the output file offered
    keys.type("1").press(Enter);
    keys.line("y");        // relationships shown
    designNameAndBirth(keys, "Ann's ancestors");
    keys.line("y").type("Names and births").press(Enter);  // save the format
    kw::Ahnentafel(f.rig.report());
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    kwtest::ExpectGolden(f.rig.output(), "ahnentafel_gaps.txt");
    kwtest::ExpectGolden(f.rig.fx.dataFile("REPORTS.DT4"), "ahnentafel_reports.dt4");
}

TEST(Ahnentafel, RuledLinesBetweenGenerationsWhenRelationshipsAreNotShown) {
    GapsFamily f;
    f.rig.toDisk();
    f.rig.keys().press(Enter);  // the output file offered
    kw::AhnentafelSettings settings;
    settings.person = f.ann;
    settings.relationships = false;
    // Name (25) and birth date (15), no date, no heading.
    settings.custom.lengths = kw::DefaultLengths();
    settings.custom.format.fields = {2, 5};
    settings.custom.format.countFields();
    settings.custom.lengths[2] = 25;
    settings.custom.lengths[5] = 15;
    settings.custom.date = false;
    const kw::Status ran = kw::RunAhnentafel(f.rig.report(), settings);
    EXPECT_TRUE(ran.ok()) << ran.reason();
    kwtest::ExpectGolden(f.rig.output(), "ahnentafel_ruled.txt");
    // Nothing is offered for saving.
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    EXPECT_FALSE(std::filesystem::exists(f.rig.fx.dir.file("REPORTS.DT4")));
}

TEST(Ahnentafel, EscWhilePrintingEndsTheReportWithAMessageAndNoSaveQuestion) {
    GapsFamily f;
    f.rig.toDisk();
    auto& keys = f.rig.keys();
    keys.press(Enter).type("1").press(Enter).line("n");
    designNameAndBirth(keys, "");
    // Each line end looks at the keyboard: the two heading lines and the
    // look before Ann's line pass, Esc comes at the end of her line.
    for (int i = 0; i < 3; ++i) keys.interrupt(kw::keys::Char('x'));
    keys.interrupt(kw::keys::Esc);
    kw::Ahnentafel(f.rig.report());
    const std::string out = f.rig.output();
    EXPECT_NE(out.find("Ann Smith"), std::string::npos);
    EXPECT_EQ(out.find("John Albert Smith"), std::string::npos);
    EXPECT_TRUE(out.ends_with("     2      \r\nPRINTOUT INTERRUPTED\r\n")) << out;
    EXPECT_EQ(f.rig.fx.dataFile("REPORTS.DT4"), "");
}

// On the screen a line of 100 columns takes two rows: a page counts its
// rows, so at the first page pause the root and his parents still stand on
// the screen.
TEST(Ahnentafel, OnTheScreenAPageHoldsWhatFitsItsRows) {
    kwtest::ReportRig rig;
    // Four complete generations: person n's parents are 2n and 2n + 1.
    std::vector<int> number(16);
    for (int a = 1; a <= 15; ++a)
        number[static_cast<std::size_t>(a)] = rig.tree.person("Ancestor " + std::to_string(a), a % 2 ? 'F' : 'M', "1900");
    for (int a = 1; a <= 7; ++a)
        rig.tree.marry(number[static_cast<std::size_t>(2 * a)], number[static_cast<std::size_t>(2 * a + 1)],
                       {number[static_cast<std::size_t>(a)]});
    rig.ready();
    rig.toDevice(kw::DeviceKind::Display);
    auto& keys = rig.keys();
    keys.type("1").press(Enter).line("n");
    // Name (40), birth date (15), birth place (30): 100 columns with the number.
    keys.type("2").press(Enter).press(Enter).type("5").press(Enter).press(Enter);
    keys.type("6").press(Enter).type("30").press(Enter).press(F1);
    keys.press(Enter, 8);
    kw::Ahnentafel(rig.report());
    const kw::Page* first = nullptr;
    for (const kw::Page& shot : rig.fx.console.shots)
        if (!first && shot.text(25, 40, 38) == "Push Enter to continue or ESC to quit ") first = &shot;
    ASSERT_NE(first, nullptr);
    for (const char* name : {"Ancestor 1 ", "Ancestor 2 ", "Ancestor 3 "}) {
        bool shown = false;
        for (int row = 1; row <= kw::kRows; ++row) shown = shown || first->rowText(row).find(name) != std::string::npos;
        EXPECT_TRUE(shown) << name;
    }
}

TEST(Ahnentafel, GenerationHeadings) {
    const std::pair<int, std::string> cases[] = {{2, "Parents"},
                                                 {3, "Grand Parents"},
                                                 {4, "Great Grand Parents"},
                                                 {6, "Great Great Great Grand Parents"},
                                                 {7, "4th Great Grand Parents"},
                                                 {8, "5th Great Grand Parents"}};
    for (const auto& [generation, label] : cases) EXPECT_EQ(kw::GenerationLabel(generation), label) << generation;
}

}  // namespace
