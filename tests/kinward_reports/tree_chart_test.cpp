// The descendant tree chart (menu T): golden charts from the fixture family
// on each option, the sideways graphics bytes, the screen window, pages and
// the questions' limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "kinward/reports/tree_chart.h"
#include "kinward/sample_family.h"
#include "kinward_reports/descendant_family.h"

namespace {

using kw::OutputDevice;
using kw::TreeSettings;
using kw::keys::Enter;
using kw::keys::Esc;
using kwtest::ExpectDescendantGolden;
using kwtest::DescendantRig;

// A chart of Adam Root's descendants to a disk file.
std::string ChartToDisk(DescendantRig& rig, OutputDevice::Kind kind, TreeSettings settings) {
    // The root is always Adam Root, whatever the settings say. The keys-left check passes only if
    // the run from settings asks no question that would take a key.
    settings.person = rig.family().adam;
    rig.device(kind);
    rig.diskFile();
    EXPECT_TRUE(kw::RunTreeChart(rig.fx.report(), settings));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.disk();
}

// A chart of person `root` to a plain disk file, every answer as offered.
std::string PlainChart(DescendantRig& rig, int root) {
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    // Only the person is set; every other setting keeps its member default, as the menu offers it.
    EXPECT_TRUE(kw::RunTreeChart(rig.fx.report(), {.person = root}));
    return rig.disk();
}

// Name length 20, spouses in word case, which spouse had which children,
// birth dates and code numbers.
TreeSettings SpousesAndBirths() {
    // Designated initializers must follow the declaration order of TreeSettings' members, or this
    // does not compile.
    return {.nameLength = 20, .spouses = TreeSettings::Spouses::All, .upperCase = true, .marriageOfOrigin = true,
            .dates = TreeSettings::Dates::Birth, .codeNumbers = true};
}

// Name length 15, spouses with children, names as typed, years, four
// generations, page length 20, compressed.
TreeSettings YearsCompressed() {
    return {.nameLength = 15, .spouses = TreeSettings::Spouses::WithChildren, .dates = TreeSettings::Dates::Years,
            .generations = 4, .pageLength = 20, .print = TreeSettings::Print::Compressed};
}

TEST(TreeChart, PlainNamesInStripsOfTwoGenerations) {
    DescendantRig rig;
    // Name length 30, no spouses, no dates or numbers, all 13 generations,
    // continuous forms, normal size.
    const std::string out = ChartToDisk(rig, OutputDevice::Kind::DiskWithoutCodes, {});
    ExpectDescendantGolden("tree_plain.txt", out);
}

TEST(TreeChart, SpousesUppercaseMarriageOfOriginBirthDatesAndCodeNumbers) {
    DescendantRig rig;
    const std::string out = ChartToDisk(rig, OutputDevice::Kind::DiskWithoutCodes, SpousesAndBirths());
    ExpectDescendantGolden("tree_spouses.txt", out);
}

TEST(TreeChart, YearsAndSpousesWithChildrenCompressedWithCodes) {
    DescendantRig rig;
    // Name length 15, spouses C, names as typed, years, four generations,
    // page length 20, compressed.
    const std::string out = ChartToDisk(rig, OutputDevice::Kind::DiskWithCodes, YearsCompressed());
    ExpectDescendantGolden("tree_years_compressed.txt", out);
}

// Bert's chart, name length 15, two generations, sideways.
TreeSettings SidewaysOfBert(int bert) {
    return {.nameLength = 15, .generations = 2, .person = bert, .print = TreeSettings::Print::Sideways};
}

TEST(TreeChart, SidewaysGraphicsOfATwoGenerationChart) {
    DescendantRig rig;
    const auto f = rig.family();
    // A sideways chart needs SIDEWAYS.DTA; without it the run refuses, as
    // SidewaysNeedsItsPatternFile shows.
    const kw::Status written = kw::WriteSidewaysFile(rig.fx.dir.str());
    ASSERT_TRUE(written.ok()) << written.reason();
    rig.device(OutputDevice::Kind::Printer);
    ASSERT_TRUE(kw::RunTreeChart(rig.fx.report(), SidewaysOfBert(f.bert)));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    // Row 25 shows the printing line while the chart goes to the printer port.
    EXPECT_TRUE(rig.fx.console.everShown(25, 1, "Printing.      Push Esc to cancel printing "));
    ExpectDescendantGolden("tree_sideways.bin", rig.printer());
}

TEST(TreeChart, SidewaysPatternsAreFoundInTheSharedDataFolderAfterTheProgramDirectory) {
    // The good patterns in the shared folder only; or in the program
    // directory, with a file too short to use in the shared folder.
    for (const bool inProgramDir : {false, true}) {
        // Both passes must give the same golden bytes. In the second pass, a shared folder file
        // too short to use does not stop the good file in the program directory from being used.
        SCOPED_TRACE(inProgramDir ? "in the program directory" : "in the shared folder only");
        DescendantRig rig;
        const auto f = rig.family();
        kwtest::TempDir shared;
        const kw::Status written = kw::WriteSidewaysFile(inProgramDir ? rig.fx.dir.str() : shared.str());
        ASSERT_TRUE(written.ok()) << written.reason();
        // 1599 bytes is too short to use, the same size SidewaysNeedsItsPatternFile reports as
        // invalid.
        if (inProgramDir) kwtest::writeFile(shared.file("SIDEWAYS.DTA"), std::string(1599, '\0'));
        rig.fx.host.sharedData = shared.str();
        rig.device(OutputDevice::Kind::Printer);
        EXPECT_TRUE(kw::RunTreeChart(rig.fx.report(), SidewaysOfBert(f.bert)));
        ExpectDescendantGolden("tree_sideways.bin", rig.printer());
    }
}

// The lines of a printed chart (CR LF each), form feeds kept as lines of their own.
std::vector<std::string> Lines(const std::string& out) {
    // Splits on CR LF. A form feed at the start of a line becomes its own "\f" entry, and text
    // after the last CR LF is dropped. Example: "ab\r\n\fcd\r\n" gives "ab", then "\f" at offset
    // 4, then "cd".
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        if (out[at] == '\f') {
            lines.push_back("\f");
            ++at;
            continue;
        }
        const std::size_t end = out.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Builds raw bytes such as 194 or 196 for the line characters; codes above 127 become negative
// chars but keep their byte value.
std::string Chars(std::initializer_list<int> codes) {
    std::string out;
    for (int c : codes) out += static_cast<char>(c);
    return out;
}

TEST(TreeChart, PagesCarryTheirOverflowAndConnectorsLookBelowTheBreak) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    // 30 children, each with 3 children of his own: 90 lines of chart.
    const int root = t.person("Root", 'M');
    std::vector<int> children;
    for (int i = 1; i <= 30; ++i) {
        children.push_back(t.person("Child " + std::to_string(i), 'M'));
        const int a = t.person("Grandchild " + std::to_string(i) + "a", 'F');
        const int b = t.person("Grandchild " + std::to_string(i) + "b", 'F');
        const int c = t.person("Grandchild " + std::to_string(i) + "c", 'F');
        t.marry(children.back(), 0, {a, b, c});
    }
    // The root's children come from two marriages, 1 to 24 in the first and 25 to 30 in the
    // second, so the chart must run on across marriages.
    const int m = t.marry(root, 0);
    t.editMarriage(m, [&](kw::MarriageRecord& rec) {
        for (std::size_t i = 0; i < 24; ++i) rec.children[i] = kw::RecordRef::to(children[i]);
    });
    const int m2 = t.marry(root, 0);
    t.editMarriage(m2, [&](kw::MarriageRecord& rec) {
        for (std::size_t i = 24; i < 30; ++i) rec.children[i - 24] = kw::RecordRef::to(children[i]);
    });
    // The restart makes the counters match the records written directly, as a new run would find
    // them.
    rig.fx.restart();
    // Name length 30: strips of generations 1-2 and 3; pages of 66 lines.
    const auto lines = Lines(PlainChart(rig, root));
    // Page 1 holds two strips of 66 lines each: generations 1–2, then generation 3. Page 2 holds
    // the remaining 90 − 66 = 24 lines of each strip, and a single feed ends the chart.
    ASSERT_EQ(lines.size(), 66u * 2 + 24u * 2 + 1);
    EXPECT_EQ(lines.back(), "\f");
    const std::string down = Chars({194}), right = Chars({195}), corner = Chars({192}), bar = Chars({196});
    // Page 1, strip 1: the root's children go on past the break.
    EXPECT_EQ(lines[0].substr(0, 4), "Root");
    // Its last line is the last grandchild of child 22: a corner, though the
    // line below it is on the next page.
    EXPECT_EQ(lines[65], std::string(27, ' ') + Chars({179}) + std::string(29, ' ') + corner + bar + bar);
    EXPECT_EQ(lines[64], std::string(27, ' ') + Chars({179}) + std::string(29, ' ') + right + bar + bar);
    // Page 1, strip 2.
    EXPECT_EQ(lines[66], "Grandchild 1a");
    EXPECT_EQ(lines[131], "Grandchild 22c");
    // Page 2 begins with child 23, not the last of the root's children.
    EXPECT_EQ(lines[132].substr(0, 38), std::string(27, ' ') + right + bar + bar + "Child 23");
    // After "Child 23" in columns 31 to 38, horizontals fill columns 39 to 57, and the down-branch
    // in column 58 joins that child's grandchildren.
    EXPECT_EQ(lines[132].substr(38, 19), std::string(19, static_cast<char>(196)));
    EXPECT_EQ(lines[132].substr(57, 1), down);
    // Child 30 starts (30 − 23) × 3 = 21 lines into page 2, with a corner because it is the root's
    // last child.
    EXPECT_EQ(lines[132 + 21].substr(0, 38), std::string(27, ' ') + corner + bar + bar + "Child 30");
    // The break after 66 lines adds no form feed; the only one ends the chart.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("\f")), 1);
}

TEST(TreeChart, PauseAfterEachPageEndsEveryStripWithAFormFeed) {
    // With a pause after each page, each strip is ended by a feed, and the page length question is
    // not asked.
    DescendantRig rig([](kw::Options& o) { o.setNumber(kw::Setting::PauseAfterPage, 1); });
    // Name length 30 (two generations a strip), six generations: three
    // strips, each fed out; no page length is asked.
    const std::string out = ChartToDisk(rig, OutputDevice::Kind::DiskWithoutCodes, {.generations = 6});
    const auto lines = Lines(out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("\f")), 3);
    EXPECT_EQ(lines.back(), "\f");
}

// The options set ASCII line characters, yet the screen shows the standard codes 194 and 196.
TEST(TreeChart, TheScreenWindowUsesTheStandardLinesAndMovesByAColumn) {
    DescendantRig rig([](kw::Options& o) {
        o.setNumber(kw::Setting::VerticalChar, '|');
        o.setNumber(kw::Setting::HorizontalChar, '-');
        o.setNumber(kw::Setting::HorizontalDownChar, '+');
    });
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::Display);
    // Right, Right, Left give three more windows after the first, and Enter then ends the chart:
    // four views in all.
    rig.keys().press(kw::keys::Right).press(kw::keys::Right).press(kw::keys::Left).press(Enter);
    ASSERT_TRUE(kw::RunTreeChart(rig.fx.report(), {.person = f.adam}));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    const auto& shots = rig.fx.console.shots;
    const std::string prompt = "Use arrow keys to shift LEFT RIGHT UP DOWN, enter to continue, ESC to quit";
    std::vector<const kw::Page*> views;
    for (const auto& shot : shots)
        if (shot.rowText(25) == prompt) views.push_back(&shot);
    ASSERT_EQ(views.size(), 4u);
    // From column 1; then one column (30) right, with 5 columns before it
    // kept; then 60; then back to 30.
    EXPECT_EQ(views[0]->rowText(1), "Adam Root" + std::string(18, static_cast<char>(196)) + Chars({194}) +
                                        Chars({196, 196}) + "Bert Root" + std::string(18, static_cast<char>(196)) +
                                        Chars({194}) + Chars({196, 196}) + "Cal Root" + std::string(12, static_cast<char>(196)));
    EXPECT_EQ(views[0]->rowText(6), std::string(27, ' ') + Chars({192, 196, 196}) + "Hank Root");
    // A shift of one 30-column generation keeps 5 columns before it, so the window starts at chart
    // column 26. Adam's text ends at 27, the down-branch is at 28, and Bert starts at 31, which is
    // column 6 of the window.
    EXPECT_EQ(views[1]->text(1, 1, 14), Chars({196, 196, 194, 196, 196}) + "Bert Root");
    // The next shift starts the window at chart column 56, so Cal at column 61 shows at column 6.
    EXPECT_EQ(views[2]->text(1, 6, 8), "Cal Root");
    EXPECT_EQ(views[3]->rowText(1), views[1]->rowText(1));
}

TEST(TreeChart, NameLengthDecidesTheColumnWidthAndTheGenerationLimit) {
    struct Case {
        std::string nameLength;
        std::string dates;  // typed at the dates question, "" when it is not asked
        bool codes;
        int limit;
    };
    // A name length of 40 gives no dates question and a limit of 10. Length 15 gives 11 with birth
    // dates and codes, and 20 with no dates. Length 30 with death dates gives 9.
    for (const Case& c : {Case{"40", "", false, 10}, Case{"15", "B", true, 11}, Case{"30", "D", false, 9},
                          Case{"15", "N", false, 20}}) {
        DescendantRig rig;
        const auto f = rig.family();
        rig.device(OutputDevice::Kind::Display);
        // As in TheQuestionsFillTheSettings, Esc followed by a typed line replaces an offered
        // answer, while Enter keeps it.
        rig.keys().line(std::to_string(f.adam)).press(Esc).line(c.nameLength).press(Enter);
        if (!c.dates.empty()) rig.keys().type(c.dates).type(c.codes ? "Y" : "N");
        // 99 is above every limit; only the range the question shows is checked, not what the
        // answer does.
        rig.keys().press(Esc).line("99").press(Esc);
        kw::TreeChart(rig.fx.report());
        const std::string question =
            "Show maximum of how many generations? ( 2 -" + std::to_string(c.limit) + ")";
        EXPECT_TRUE(rig.fx.console.everShown(15, 1, question)) << c.nameLength;
        EXPECT_EQ(rig.fx.console.everShown(11, 1, "Show which dates?"), !c.dates.empty()) << c.nameLength;
    }
}

// 0 is a number outside the file, as 99 is: said, and the chart ends.
TEST(TreeChart, ANumberOutsideTheFileIsInvalid) {
    // Only the number line is typed. The message needs no key and no bell, and nothing is written
    // to disk.
    for (const char* typed : {"0", "99"}) {
        SCOPED_TRACE(typed);
        DescendantRig rig;
        rig.family();
        rig.device(OutputDevice::Kind::DiskWithoutCodes);
        rig.diskFile();
        rig.keys().line(typed);
        kw::TreeChart(rig.fx.report());
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        EXPECT_TRUE(rig.fx.console.everShown(4, 35, "INVALID NUMBER"));
        EXPECT_EQ(rig.fx.console.beeps(), 0);
        EXPECT_EQ(rig.disk(), "");
    }
}

TEST(TreeChart, GenerationsAndNameLengthOutsideTheirRanges) {
    // A name length of 12 rings the bell and is asked again; 1 generation
    // becomes 2.
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    // The name length answer 12 is rejected with the bell and asked again, and 30 is typed. The
    // three Enters keep the next answers, and Esc then types 1 generations.
    rig.keys().line(std::to_string(f.adam)).press(Esc).line("12").press(Esc).line("30").press(Enter, 3);
    rig.keys().press(Esc).line("1").press(Enter, 2);
    kw::TreeChart(rig.fx.report());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    // One beep shows that the generations answer of 1 was raised without the bell.
    EXPECT_EQ(rig.fx.console.beeps(), 1);
    const auto lines = Lines(rig.disk());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].ends_with("Bert Root"));  // two generations: Bert's children are not drawn
}

TEST(TreeChart, SpousesOfChildlessMarriagesOnlyWithYes) {
    for (const auto spouses : {TreeSettings::Spouses::All, TreeSettings::Spouses::WithChildren}) {
        DescendantRig rig;
        const auto f = rig.family();
        kwtest::FamilyTree t(rig.fx.st.files);
        // Nell is married to Hank with no children, so only the All setting draws her; Dina Wolf,
        // a spouse with children, appears either way.
        t.marry(f.hank, t.person("Nell Childless", 'F'));
        rig.fx.restart();
        rig.device(OutputDevice::Kind::DiskWithoutCodes);
        rig.diskFile();
        ASSERT_TRUE(kw::RunTreeChart(rig.fx.report(), {.spouses = spouses, .person = f.adam}));
        const std::string out = rig.disk();
        EXPECT_EQ(out.find("m. Nell Childless") != std::string::npos, spouses == TreeSettings::Spouses::All);
        EXPECT_NE(out.find("m. Dina Wolf"), std::string::npos);
    }
}

TEST(TreeChart, StripsAreAsWideAsThePrintSize) {
    struct Case {
        TreeSettings::Print size;
        std::size_t width;
        int generations;  // whole 30-column generations in a strip
    };
    for (const Case& c : {Case{TreeSettings::Print::Normal, 80, 2}, Case{TreeSettings::Print::Compressed, 132, 4},
                          Case{TreeSettings::Print::Wide, 232, 7}}) {
        SCOPED_TRACE(c.width);
        DescendantRig rig;
        const std::string out = ChartToDisk(rig, OutputDevice::Kind::DiskWithoutCodes, {.print = c.size});
        const auto lines = Lines(out);
        ASSERT_FALSE(lines.empty());
        // The longest line is exactly 30 × generations: 60 in 80 columns, 120 in 132 and 210 in
        // 232. The family's 13 generations fill every strip.
        const std::size_t longest =
            std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.size() < b.size(); })->size();
        EXPECT_EQ(longest, static_cast<std::size_t>(30 * c.generations));
        EXPECT_LE(longest, c.width);
    }
}

TEST(TreeChart, ALoopOfDamagedLinksEndsTheChart) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    const int a = t.person("Ann Loop", 'F');
    const int b = t.person("Ben Loop", 'M');
    // The first marriage makes Ben Ann's child and the second makes Ann Ben's child, so following
    // children would never end.
    t.marry(0, a, {b});
    t.marry(b, 0, {a});  // damaged: Ann is her own grandchild
    rig.fx.restart();
    const auto lines = Lines(PlainChart(rig, a));
    // Ann, Ben, and Ann again, not followed round: two strips, then the feed.
    ASSERT_EQ(lines.size(), 3u);
    // Each name is padded with horizontals to the column width: 8 + 22 = 30.
    EXPECT_EQ(lines[0], "Ann Loop" + std::string(22, static_cast<char>(196)) + "Ben Loop" +
                            std::string(22, static_cast<char>(196)));
    EXPECT_EQ(lines[1], "Ann Loop");
    EXPECT_EQ(lines[2], "\f");
}

TEST(TreeChart, ThirtyChildrenAtMost) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    const int father = t.person("Abe Many", 'M');
    std::vector<int> kids;
    // 31 daughters are split 24 and 7 over two marriages; the chart stops after the 30th.
    for (int i = 1; i <= 31; ++i) kids.push_back(t.person("Kid " + std::to_string(i), 'F'));
    const int m1 = t.marry(father, 0);
    const int m2 = t.marry(father, 0);
    t.editMarriage(m1, [&](kw::MarriageRecord& m) {
        for (std::size_t i = 0; i < 24; ++i) m.children[i] = kw::RecordRef::to(kids[i]);
    });
    t.editMarriage(m2, [&](kw::MarriageRecord& m) {
        for (std::size_t i = 24; i < 31; ++i) m.children[i - 24] = kw::RecordRef::to(kids[i]);
    });
    rig.fx.restart();
    const std::string out = PlainChart(rig, father);
    EXPECT_NE(out.find("Kid 30\r\n"), std::string::npos);
    EXPECT_EQ(out.find("Kid 31"), std::string::npos);
}

TEST(TreeChart, EscWhileDrawingInterrupts) {
    struct Case {
        OutputDevice::Kind kind;
        bool printer;
    };
    for (const Case& c : {Case{OutputDevice::Kind::Printer, true}, Case{OutputDevice::Kind::Display, false}}) {
        DescendantRig rig;
        const auto f = rig.family();
        rig.device(c.kind);
        // Esc is delivered while the chart is drawing, not at a question; the run still returns a
        // success status.
        rig.keys().interrupt(Esc);
        EXPECT_TRUE(kw::RunTreeChart(rig.fx.report(), {.person = f.adam}));
        if (c.printer) {
            // The printer receives the bytes shown, then the interrupted line and a form feed, and
            // no chart text.
            EXPECT_EQ(rig.printer(), "\x12" + std::string(6, '\0') + "- PRINTOUT INTERRUPTED -\r\n\f");
        } else {
            EXPECT_TRUE(rig.fx.console.everShown(25, 1, " - INTERRUPTED - "));
        }
    }
}

TEST(TreeChart, SidewaysNeedsItsPatternFile) {
    struct Case {
        std::string bytes;  // SIDEWAYS.DTA; none when empty
        int row;
        std::string shown;
    };
    // A missing file shows its message on row 3 and waits for Enter. A file of 1599 bytes shows
    // INVALID FILE on row 25 and takes no key.
    for (const Case& c : {Case{"", 3, "Put SIDEWAYS.DTA in the default directory or with the DT4 files"},
                          Case{std::string(1599, '\0'), 25, " INVALID FILE"}}) {
        DescendantRig rig;
        const auto f = rig.family();
        if (!c.bytes.empty()) kwtest::writeFile(rig.fx.dir.file("SIDEWAYS.DTA"), c.bytes);
        rig.device(OutputDevice::Kind::Printer);
        if (c.bytes.empty()) rig.keys().press(Enter);
        const kw::Status status = kw::RunTreeChart(rig.fx.report(), {.person = f.adam, .print = TreeSettings::Print::Sideways});
        // Both cases refuse with the same reason and send nothing to the printer.
        EXPECT_EQ(status.reason(), "SIDEWAYS.DTA is missing or too short");
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        EXPECT_TRUE(rig.fx.console.everShown(c.row, 1, c.shown));
        EXPECT_EQ(rig.printer(), "");
    }
}

// The questions fill the settings the chart is drawn from.
TEST(TreeChart, TheQuestionsFillTheSettings) {
    struct Case {
        const char* name;
        OutputDevice::Kind device;
        std::function<void(kw::KeyScript&)> keys;  // after the person
        TreeSettings expected;                     // the person aside
    };
    const std::vector<Case> cases = {
        {"every answer as offered", OutputDevice::Kind::DiskWithoutCodes, [](kw::KeyScript& k) { k.press(Enter, 7); },
         {.generations = 13}},
        {"spouses and births", OutputDevice::Kind::DiskWithoutCodes,
         [](kw::KeyScript& k) { k.press(Esc).line("20").type("Y").press(Enter).type("YBY").press(Enter, 3); },
         [] {
             TreeSettings s = SpousesAndBirths();
             // The generations offered are the limit TreeGenerationLimit gives for the column
             // width of name length 20.
             s.generations = kw::TreeGenerationLimit(s.columnWidth());
             return s;
         }()},
        {"years compressed", OutputDevice::Kind::DiskWithCodes,
         [](kw::KeyScript& k) {
             k.press(Esc).line("15").type("C").type("NN").type("D").press(Enter).press(Esc).line("4");
             k.press(Esc).line("20").type("C");
         },
         YearsCompressed()},
        {"sideways on the printer", OutputDevice::Kind::Printer,
         [](kw::KeyScript& k) { k.press(Esc).line("15").press(Enter, 3).press(Esc).line("2").press(Enter).type("S"); },
         {.nameLength = 15, .generations = 2, .print = TreeSettings::Print::Sideways}},
        {"a short page is continuous forms; wide", OutputDevice::Kind::Printer,
         [](kw::KeyScript& k) { k.press(Enter, 5).press(Esc).line("9").type("R").type("W"); },
         {.generations = 13, .print = TreeSettings::Print::Wide}},
        {"the screen asks neither page length nor print", OutputDevice::Kind::Display,
         [](kw::KeyScript& k) { k.press(Esc).line("40").press(Enter, 2); },
         {.nameLength = 40, .generations = 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig;
        const auto f = rig.family();
        rig.device(c.device);
        rig.keys().line(std::to_string(f.adam));
        c.keys(rig.keys());
        // AskTreeChart only asks; nothing is drawn, and the whole settings are compared with the
        // person filled in.
        const std::optional<TreeSettings> asked = kw::AskTreeChart(rig.fx.report());
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        ASSERT_TRUE(asked.has_value());
        TreeSettings expected = c.expected;
        expected.person = f.adam;
        EXPECT_TRUE(*asked == expected);
    }
}

// The menu's run and a run from settings write the same bytes.
TEST(TreeChart, TheKeyedRunAndTheRunFromSettingsWriteTheSameBytes) {
    DescendantRig keyed;
    const auto f = keyed.family();
    keyed.device(OutputDevice::Kind::DiskWithCodes);
    keyed.diskFile();
    keyed.keys().line(std::to_string(f.adam));
    // These are the same keys as the "spouses and births" case, whose settings are
    // SpousesAndBirths with the generation limit offered.
    keyed.keys().press(Esc).line("20").type("Y").press(Enter).type("YBY").press(Enter, 3);
    kw::TreeChart(keyed.fx.report());
    EXPECT_EQ(keyed.fx.console.keysLeft(), 0u);
    DescendantRig fromSettings;
    const std::string out = ChartToDisk(fromSettings, OutputDevice::Kind::DiskWithCodes, SpousesAndBirths());
    // Finding a name first proves the chart is not empty, so the equal bytes mean something.
    EXPECT_NE(out.find("Eve First"), std::string::npos);
    EXPECT_EQ(out, keyed.disk());
}

TEST(TreeChart, ARunFromSettingsRefusesWithTheReason) {
    // The probe rig is used only to learn Rita's record number; each case gets a new rig with the
    // same family.
    DescendantRig probe;
    const auto p = probe.family();
    struct Case {
        int person;
        std::string reason;
    };
    for (const Case& c : {Case{0, "INVALID NUMBER"}, Case{999, "INVALID NUMBER"},
                          Case{p.rita, "This person has no spouse or children to print"}}) {
        DescendantRig rig;
        rig.family();
        rig.device(OutputDevice::Kind::DiskWithoutCodes);
        EXPECT_EQ(kw::RunTreeChart(rig.fx.report(), {.person = c.person}).reason(), c.reason) << c.person;
        // A refused run creates no output file OUT.TXT.
        EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("OUT.TXT")));
    }
}

TEST(TreeChartText, SpouseNamesInWordCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MARY ANN SMITH", "Mary Ann Smith"},
        {"john mcdonald iii", "John McDonald III"},
        {"ROSE (POLLY) O'NEIL", "Rose (Polly) O'neil"},
        {"ANNA [LEE] IV", "Anna [Lee] IV"},
        {"IVY IVES", "Ivy Ives"},
    };
    // Each word gets one capital. Mc names get a second capital, III and IV stay in capitals, and
    // "IVES" is not treated as a numeral. "O'NEIL" gets no capital after the apostrophe.
    for (const auto& [name, want] : cases) EXPECT_EQ(kw::SpouseNameCase(name), want) << name;
}

TEST(TreeChartText, PersonTextFitsTheColumn) {
    kw::PersonRecord p;
    p.name = kw::FitField("John Albert Smith Jr.", 40);
    p.events[kw::PersonRecord::Born].date = kw::FitField("14-Mar-1841", 15);
    p.events[kw::PersonRecord::Died].date = kw::FitField("ABT 1911", 15);
    struct Case {
        int nameLength;
        kw::TreeSettings::Dates dates;
        bool codes;
        int widest;
        std::string want;
    };
    constexpr int kAnyWidth = 99;
    for (const Case& c : {
             // The room the column gives the name.
             Case{40, kw::TreeSettings::Dates::None, false, kAnyWidth, "John Albert Smith Jr."},
             Case{15, kw::TreeSettings::Dates::None, false, kAnyWidth, "John A. Smith"},
             Case{15, kw::TreeSettings::Dates::Birth, false, kAnyWidth, "John A. Smith (14-Mar-1841)"},
             Case{15, kw::TreeSettings::Dates::Years, true, kAnyWidth, "John A. Smith (1841-1911) #123"},
             Case{20, kw::TreeSettings::Dates::None, true, kAnyWidth, "John Albert Smith #123"},
             // The text ends before the next column's connector: W - 3
             // without spouses; the name gives way.
             Case{15, kw::TreeSettings::Dates::None, false, 12, "John Smith"},
             Case{15, kw::TreeSettings::Dates::Years, false, 24, "John Smith (1841-1911)"},
             Case{15, kw::TreeSettings::Dates::Years, true, 30, "John Smith (1841-1911) #123"},
         }) {
        kw::TreeSettings s;
        s.nameLength = c.nameLength;
        s.dates = c.dates;
        s.codeNumbers = c.codes;
        // At name length 15, the 21-character name becomes "John A. Smith". When the widest text
        // allowed is smaller, the middle initial is dropped: "John Smith" fits 12 where "John A.
        // Smith" (13) does not. The year 1911 is taken from "ABT 1911".
        EXPECT_EQ(kw::ChartPersonText(p, 123, s, true, '#', c.widest), c.want) << c.nameLength << " " << c.widest;
    }
}

}  // namespace
