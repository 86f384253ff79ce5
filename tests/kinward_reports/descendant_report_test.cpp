// The descendant report (menu D): golden outlines from the fixture family,
// with and without relationships, on each device; damaged links; Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <filesystem>
#include <tuple>
#include <vector>

#include "common/reports/report_output.h"
#include "kinward/reports/descendant_report.h"
#include "kinward_reports/descendant_family.h"

namespace {

using kw::DescendantSettings;
using kw::OutputDevice;
using kw::keys::Enter;
using kwtest::ExpectDescendantGolden;
using kwtest::DescendantRig;

// No code numbers, no Ref, a blank line after each person, lines of 60,
// starred message lines, 12 lines a page, 4 generations.
DescendantSettings PagesWithCodes(int root) {
    // The keyed case "paged with codes" in TheQuestionsFillTheSettings expects this same struct,
    // so each field set here must match what those typed answers produce.
    return {.person = root, .blankLine = true, .lineLength = 60, .messages = DescendantSettings::Messages::Starred,
            .linesPerPage = 12, .generations = 4};
}

// Messages::All takes in every message line, including the "$$NOTE.TXT" line, so this golden file
// also holds the text file that family() writes beside the data files.
TEST(DescendantReport, OutlineWithCodeNumbersRefAndAllMessageLines) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    DescendantSettings s{.person = f.adam, .codeNumbers = true, .ref = true};
    s.messages = DescendantSettings::Messages::All;
    // The Esc and the file name go into the key script before the run, because the disk file's
    // name is read from the keys as the report opens its output.
    rig.diskFile();
    // ASSERT stops the test on a refused run, so no golden file is compared against output that
    // was never written.
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), s));
    ExpectDescendantGolden("descendant_outline.txt", rig.disk());
}

// Rita is four generations below Adam: Adam, Bert, Cal, Dave, Rita. She is the deepest named
// person in the fixture's main line.
TEST(DescendantReport, OutlineWithRelationshipsToAGreatGreatGranddaughter) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam, .relationshipsTo = f.rita}));
    ExpectDescendantGolden("descendant_relationships.txt", rig.disk());
}

// Kit descends from Adam twice, through his father Gil and through his
// mother Fay (cousins who married). The search meets him first below Gil;
// Fay, printed below her father Ed, is still his MOTHER, and her line's
// people are reckoned by the nearer of Kit's two lines.
TEST(DescendantReport, RelationshipsToAPersonWhoDescendsByTwoLinesTakeTheNearest) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam, .relationshipsTo = f.kit}));
    const std::string out = rig.disk();
    ExpectDescendantGolden("descendant_two_lines.txt", out);
    struct Case {
        const char* entry;
        const char* relationship;
    };
    // The person's entry, then the first relationship printed after it.
    for (const Case c : {Case{"* Fay Mason", "(MOTHER)"},
                         Case{"* Gil Cross", "(FATHER)"},
                         Case{"* Ed Mason", "(GRANDFATHER)"},
                         Case{"* Beth Root", "(GREAT-GRANDMOTHER)"},
                         Case{"* Cora Root", "(GRANDMOTHER)"}}) {
        // The first match of the entry is used; each person named here is printed once in Kit's
        // relationship outline.
        const auto at = out.find(c.entry);
        ASSERT_NE(at, std::string::npos) << c.entry;
        // The search for '(' starts after the end of the entry's own line, so the relationship
        // checked is the first one on a following line, not a date in the entry.
        const auto open = out.find('(', out.find("\r\n", at));
        // Only the relationship's own length is compared, so "(GRANDFATHER)" cannot match
        // "(GREAT-GRANDFATHER)"; the two part after "(GR".
        EXPECT_EQ(out.substr(open, std::string_view(c.relationship).size()), c.relationship) << c.entry;
    }
}

TEST(DescendantReport, PagesWithCodesGenerationBarBoldNamesAndWrappedSpouses) {
    // The option is set through the rig's constructor, so it is in place before the family is
    // built and the report reads it.
    DescendantRig rig([](kw::Options& o) { o.setNumber(kw::Setting::BoldWhileCompressed, 1); });
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithCodes);
    rig.diskFile();
    // DiskWithCodes keeps the printer control codes in OUT.TXT, so the golden file records the
    // bold codes around names byte for byte.
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), PagesWithCodes(f.adam)));
    ExpectDescendantGolden("descendant_pages_codes.txt", rig.disk());
}

// Long names, code numbers, Ref fields, dates and two marriages at a line
// length of 60: every line stays within 60 columns, wrapped lines as far in
// as the text lets them be.
TEST(DescendantReport, NoLinePassesTheLineLengthAskedFor) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    // Each person gets a Ref of "REF-<number>-LONG" fitted to 15 columns (number 1 gives
    // "REF-1-LONG", 10 characters) and a death date. An empty date leaves that field blank.
    const auto dated = [&](std::string_view name, char sex, std::string_view born, std::string_view died) {
        const int n = t.person(name, sex, born);
        t.edit(n, [&](kw::PersonRecord& p) {
            p.events[kw::PersonRecord::Died].date = kw::FitField(died, 15);
            p.reference = kw::FitField("REF-" + std::to_string(n) + "-LONG", 15);
        });
        return n;
    };
    const int root = dated("Bartholomew Fitzwilliam Montgomery-Smythe", 'M', "12-Mar-1801", "30-Nov-1888");
    const int first = dated("Georgiana Elizabeth Wentworth-Harrington", 'F', "01-Jan-1803", "15-Aug-1830");
    const int second = dated("Philippa Constance Ashby-Cholmondeley", 'F', "ABT 1805", "");
    const int son = dated("Frederick Augustus Montgomery-Smythe", 'M', "", "04-Jul-1899");
    const int wife = dated("Wilhelmina Adelaide Featherstonehaugh", 'F', "1830", "1901");
    const int daughter = dated("Clementine Montgomery-Smythe", 'F', "1832", "");
    const int m1 = t.marry(root, first, {son});
    t.editMarriage(m1, [](kw::MarriageRecord& m) {
        m.events[kw::MarriageRecord::Married].date = kw::FitField("14-Feb-1825", 15);
    });
    t.marry(root, second, {daughter});
    t.marry(son, wife, {});
    // The records were written straight into the data files, so the fixture restarts before the
    // report reads them, as family() does after building its tree.
    rig.fx.restart();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    // Code numbers and Ref, lines of 60, relationships to the root.
    rig.diskFile();
    ASSERT_TRUE(kw::RunDescendantReport(
        rig.fx.report(), {.person = root, .codeNumbers = true, .ref = true, .lineLength = 60, .relationshipsTo = root}));
    const std::string out = rig.disk();
    ExpectDescendantGolden("descendant_line_length.txt", out);
    ASSERT_NE(out.find("Wilhelmina Adelaide Featherstonehaugh"), std::string::npos);
    // Every line but the page heading, which has its fixed layout.
    std::size_t lines = 0;
    // The text is split at each "\r\n". Anything after the last one is not checked; the outline
    // ends in a form feed and "\r\n", so that remainder is empty.
    for (std::size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
        const std::string_view line = std::string_view(out).substr(at, end - at);
        if (line.starts_with("DESCENDANTS OF: ")) continue;
        // Trailing blanks are trimmed first, so padding written to fill a field does not count
        // against the 60 columns.
        EXPECT_LE(kw::RightTrimmedView(line).size(), 60u) << line;
    }
    // The loop would pass with no lines at all, so a count of more than 8 shows that it checked
    // real output. The skipped heading lines count too.
    EXPECT_GT(lines, 8u);
}

TEST(DescendantReport, ScreenPagesHighlightNamesAndPauseBetweenPages) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::Display);
    // The outline fills exactly two screen pauses, and keysLeft() of 0 shows that both Enters were
    // taken.
    rig.keys().press(Enter).press(Enter);  // at the two page pauses
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam}));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);

    // The first page as it stood at its pause: a heading and 17 lines.
    const kw::Page* first = nullptr;
    // Every shot that shows PAGE 1 with the pause prompt at row 25 matches, and the loop keeps the
    // last one.
    for (const auto& shot : rig.fx.console.shots)
        if (shot.rowText(1).ends_with("PAGE 1") && shot.text(25, 40, 38) == "Push Enter to continue or ESC to quit ")
            first = &shot;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rowText(1), "DESCENDANTS OF: " + kw::FitField("Adam Root", 40) + "     PAGE 1");
    EXPECT_EQ(first->rowText(2), "* Adam Root (1800) - (12-Mar-1870) m. (1825) Eve First (1802) -");
    // The 35 blanks put Zoe under the "m." of the first marriage on row 2: "* Adam Root (1800) -
    // (12-Mar-1870) " is 35 characters.
    EXPECT_EQ(first->rowText(3), std::string(35, ' ') + "Zoe Second");
    EXPECT_EQ(first->rowText(4), "  * Bert Root (1826) -      m. Bella Smith");
    // Rows 2 to 18 hold the 17 outline lines below the heading. Each generation is indented two
    // more blanks, so Gil, three below Adam, is indented 6.
    EXPECT_EQ(first->rowText(18), "      * Gil Cross m. Fay Mason");
    EXPECT_EQ(first->rowText(19), "");
    const kw::Colours colours = rig.fx.st.colours();
    // Column 3 is the "A" of "Adam" and column 13 is the "(" of his birth year. The name is drawn
    // in colour 15 on the background, and the dates in the data-text colour.
    EXPECT_EQ(first->at(2, 3).attr, kw::attr(15, colours.background));
    EXPECT_EQ(first->at(2, 13).attr, colours.dataText());
    // The second page starts on a cleared screen.
    EXPECT_TRUE(rig.fx.console.everShown(2, 1, "        * Kit Cross"));
}

TEST(DescendantReport, EscAtTheScreenPauseEndsQuietly) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::Display);
    // A single Esc answers the first pause. Kit is printed only on the second page, so he must
    // never appear.
    rig.keys().press(kw::keys::Esc);
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam}));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    EXPECT_FALSE(rig.fx.console.everShown(2, 1, "        * Kit Cross"));
    EXPECT_EQ(rig.fx.console.beeps(), 0);
}

TEST(DescendantReport, EscWhilePrintingEndsThePrinterPage) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::Printer);
    // interrupt() queues the key to arrive while output is under way, not at a prompt, so it lands
    // during Adam's entry.
    rig.keys().interrupt(kw::keys::Esc);  // Esc while Adam prints
    ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam}));
    const std::string printed = rig.printer();
    EXPECT_NE(printed.find("* Adam Root"), std::string::npos);
    EXPECT_EQ(printed.find("Bert Root"), std::string::npos);
    // The interrupted printout still closes its page: a line break, the marker line, then a form
    // feed.
    EXPECT_TRUE(printed.ends_with("\r\n- PRINTOUT INTERRUPTED -\r\n\f")) << printed;
}

// On the printer with "pause after each page" set, every page break waits
// for the next sheet; what is printed is the same.
TEST(DescendantReport, OnThePrinterEachPageWaitsForTheNextSheetWhenAsked) {
    std::string printed[2];
    std::size_t breaks = 0;
    // The order 0 then 1 matters. The run without pauses counts the page breaks, and the run with
    // pauses needs that count to queue one Enter for each break.
    for (const int pause : {0, 1}) {
        SCOPED_TRACE(pause);
        DescendantRig rig([&](kw::Options& o) { o.setNumber(kw::Setting::PauseAfterPage, pause); });
        const auto f = rig.family();
        rig.device(OutputDevice::Kind::Printer);
        // Every answer offered but 6 lines a page.
        if (pause == 1) rig.keys().press(Enter, breaks);
        ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam, .linesPerPage = 6}));
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        printed[pause] = rig.printer();
        if (pause == 0) {
            // Each page but the last ends at a break.
            breaks = static_cast<std::size_t>(std::count(printed[0].begin(), printed[0].end(), '\f')) - 1;
            ASSERT_GE(breaks, 2u);
        }
        EXPECT_EQ(rig.fx.console.everShown(kw::kRows, 1, "Insert next page and push <enter> "), pause == 1);
    }
    // Pausing changes only the prompts on the console. The printer file must match the run without
    // pauses byte for byte.
    EXPECT_EQ(printed[1], printed[0]);
}

// The entries of an outline ("* " after the indentation), in order.
std::vector<std::string> Entries(const std::string& outline) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // Each entry begins with "* ". Starred message lines begin "*" followed by a letter, so they
    // are not matched.
    while ((at = outline.find("* ", at)) != std::string::npos) {
        // An entry's name runs to the first "(" or carriage return. "  * Bert Root (1826) -"
        // yields "Bert Root", while a line with no dates keeps any " m. spouse" text.
        const std::size_t end = outline.find_first_of("(\r", at);
        names.push_back(kw::RightTrimmed(outline.substr(at + 2, end - at - 2)));
        // The search resumes at the name's end. If no end was found, `at` becomes npos and the
        // next find ends the loop.
        at = end;
    }
    return names;
}

// A plain disk outline of person `root`, every other answer as offered.
std::string PlainOutline(DescendantRig& rig, int root) {
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    // EXPECT is used, not ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = root}));
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.disk();
}

// The same from the questions, the generations typed (nothing: as offered).
std::string KeyedOutline(DescendantRig& rig, int root, const std::string& generations) {
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    // The person's number, then eight Enters that take the offered answers up to the generations
    // question.
    rig.keys().line(std::to_string(root)).press(Enter, 8);
    // Esc clears the offered number of generations before the typed one replaces it. With nothing
    // typed, the offer stands.
    if (!generations.empty()) rig.keys().press(kw::keys::Esc).type(generations);
    rig.keys().press(Enter, 2);
    rig.diskFile();
    // The menu entry point returns nothing, so the run is judged only by the keys it used and the
    // file it wrote.
    kw::DescendantReport(rig.fx.report());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.disk();
}

TEST(DescendantReport, ALoopOfDamagedLinksEndsTheWalk) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    const int a = t.person("Ann Loop", 'F');
    const int b = t.person("Ben Loop", 'M');
    // A father of 0 means the marriage has no father record. Ben is Ann's child.
    t.marry(0, a, {b});
    // Ann becomes Ben's child, closing the loop. The walk prints Ann, Ben and Ann again, then
    // stops.
    t.marry(b, 0, {a});  // damaged: Ann is her own grandchild
    rig.fx.restart();
    const std::string out = PlainOutline(rig, a);
    EXPECT_EQ(Entries(out), (std::vector<std::string>{"Ann Loop", "Ben Loop", "Ann Loop"}));
    // The outline still ends normally, with a form feed and "\r\n", rather than running on.
    EXPECT_TRUE(out.ends_with("\f\r\n"));
}

TEST(DescendantReport, ThirtyChildrenAPersonAtMost) {
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    const int father = t.person("Abe Many", 'M');
    std::vector<int> kids;
    for (int i = 1; i <= 31; ++i) kids.push_back(t.person("Kid " + std::to_string(i), 'F'));
    const int m1 = t.marry(father, t.person("Wife One", 'F'));
    const int m2 = t.marry(father, t.person("Wife Two", 'F'));
    // Wife One's marriage holds kids 1 to 24, and Wife Two's holds kids 25 to 31 in its slots 0 to
    // 6.
    t.editMarriage(m1, [&](kw::MarriageRecord& m) {
        for (int i = 0; i < 24; ++i) m.children[static_cast<std::size_t>(i)] = kw::RecordRef::to(kids[static_cast<std::size_t>(i)]);
    });
    t.editMarriage(m2, [&](kw::MarriageRecord& m) {
        for (int i = 24; i < 31; ++i) m.children[static_cast<std::size_t>(i - 24)] = kw::RecordRef::to(kids[static_cast<std::size_t>(i)]);
        // A link past the end of the person file leads nowhere.
        m.children[7] = kw::RecordRef::to(999);
    });
    rig.fx.restart();
    const auto entries = Entries(PlainOutline(rig, father));
    // 31 real children are linked, but only 30 are printed, so Kid 31, the last in Wife Two's
    // marriage, is the one left out.
    ASSERT_EQ(entries.size(), 31u);  // the father and 30 children
    EXPECT_EQ(entries[1], "Kid 1");
    EXPECT_EQ(entries[30], "Kid 30");
}

class GenerationLimit : public ::testing::TestWithParam<std::tuple<std::string, int, bool>> {};

TEST_P(GenerationLimit, DescendantsBeyondTheLimitAreLeftOut) {
    // Each parameter is the generations typed, how many entries are printed, and whether the
    // too-many-levels line appears.
    const auto& [typed, printed, marked] = GetParam();
    DescendantRig rig;
    kwtest::FamilyTree t(rig.fx.st.files);
    // 25 generations, each an only child.
    std::vector<int> line{t.person("Gen 1", 'M')};
    for (int g = 2; g <= 25; ++g) {
        line.push_back(t.person("Gen " + std::to_string(g), 'M'));
        // Each new person becomes the only child of the one before, through a marriage with no
        // mother.
        t.marry(line[line.size() - 2], 0, {line.back()});
    }
    rig.fx.restart();
    const std::string out = KeyedOutline(rig, line.front(), typed);
    const auto entries = Entries(out);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(printed));
    EXPECT_EQ(entries.back(), "Gen " + std::to_string(printed));
    // The marker line is 30 blanks, the text with a trailing blank, and "\r\n".
    const std::string tooMany = std::string(30, ' ') + "TOO MANY LEVELS TO PRINT THEIR CHILDREN \r\n";
    EXPECT_EQ(out.find(tooMany) != std::string::npos, marked);
    if (marked) {
        // The marker is the outline's last line, just before the closing form feed.
        EXPECT_TRUE(out.ends_with(tooMany + "\f\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(DescendantReport, GenerationLimit,
                         ::testing::Values(std::make_tuple("", 21, true), std::make_tuple("5", 5, false),
                                           std::make_tuple("1", 2, false), std::make_tuple("99", 21, true)),
                         [](const auto& info) {
                             const std::string& typed = std::get<0>(info.param);
                             // gtest needs each parameter name to be unique and made only of
                             // letters, digits and underscores, so an empty answer is named
                             // "nothing".
                             return "typed_" + (typed.empty() ? std::string("nothing") : typed);
                         });

TEST(DescendantReport, TextFileLinesIndentBelowALongLine) {
    // With lines of 100 the message and text-file lines are indented 17.
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    rig.diskFile();
    ASSERT_TRUE(kw::RunDescendantReport(
        rig.fx.report(), {.person = f.adam, .lineLength = 100, .messages = DescendantSettings::Messages::All}));
    const std::string out = rig.disk();
    // Both the text-file line and the message line start after 17 blanks at a line length of 100.
    EXPECT_NE(out.find("\r\n" + std::string(17, ' ') + "The ferry log, 1830 to 1841.\r\n"), std::string::npos);
    EXPECT_NE(out.find("\r\n" + std::string(17, ' ') + "First settler of the valley."), std::string::npos);
}

TEST(DescendantReport, AMissingTextFileIsToldAndTheReportGoesOn) {
    DescendantRig rig;
    const auto f = rig.family();
    std::filesystem::remove(rig.fx.dir.file("NOTE.TXT"));
    // Here the file is never opened, so there is no error and no beep.
    const std::string out = PlainOutline(rig, f.adam);  // messages N: the file is not looked for
    EXPECT_EQ(rig.fx.console.beeps(), 0);
    DescendantRig all;
    const auto g = all.family();
    std::filesystem::remove(all.fx.dir.file("NOTE.TXT"));
    all.device(OutputDevice::Kind::DiskWithoutCodes);
    all.diskFile();
    // With Messages::All the "$$NOTE.TXT" line makes the report open the text file, and it finds
    // the file gone.
    ASSERT_TRUE(kw::RunDescendantReport(all.fx.report(), {.person = g.adam, .messages = DescendantSettings::Messages::All}));
    // The error shows on row 25 and beeps once, yet the outline goes on to Hank, who is printed
    // after Adam's second marriage.
    EXPECT_TRUE(all.fx.console.everShown(25, 1, "Error trying to open textfile called: NOTE.TXT"));
    EXPECT_EQ(all.fx.console.beeps(), 1);
    EXPECT_NE(all.disk().find("* Hank Root"), std::string::npos);
    EXPECT_NE(out.find("* Hank Root"), std::string::npos);
}

TEST(DescendantReport, RefusalsEndTheRoutineBeforeAnyOutput) {
    struct Case {
        std::string typed;
        int row;
        std::string shown;
    };
    DescendantRig probe;
    // Hank's record number comes from a separate rig. Each rig builds the same family in the same
    // order, so the number holds in the rigs below.
    const int childless = probe.family().hank;
    for (const Case& c : {Case{"999", 3, "INVALID NUMBER"},
                          Case{std::to_string(childless), 3, "This person has no children to print"}}) {
        DescendantRig rig;
        rig.family();
        rig.device(OutputDevice::Kind::DiskWithoutCodes);
        rig.keys().line(c.typed);
        kw::DescendantReport(rig.fx.report());
        // "INVALID NUMBER" is shown at column 35 of row 3, while the no-children message starts at
        // column 1.
        EXPECT_TRUE(rig.fx.console.everShown(c.row, c.shown == "INVALID NUMBER" ? 35 : 1, c.shown)) << c.typed;
        // No disk-file keys are queued. The refusal comes before the file name is asked, so
        // OUT.TXT is never created.
        EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("OUT.TXT")));
    }
}

TEST(DescendantReport, AComparisonPersonOutsideTheDescentEndsTheReport) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    // Bert's descendants do not hold Beth.
    rig.keys().line(std::to_string(f.bert)).press(Enter, 7).type("Y").line(std::to_string(f.beth)).line("");
    kw::DescendantReport(rig.fx.report());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    // The search is announced on row 13 and fails on row 14, and the report ends before any output
    // file is opened.
    EXPECT_TRUE(rig.fx.console.everShown(13, 1, "Searching for relationship between them."));
    EXPECT_TRUE(rig.fx.console.everShown(14, 1, "did not find a relationship between them"));
    EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("OUT.TXT")));
}

// The questions fill the settings the outline is printed from: each answer
// lands in its own field, with the questions' rules for odd answers.
TEST(DescendantReport, TheQuestionsFillTheSettings) {
    struct Case {
        const char* name;
        OutputDevice::Kind device;
        std::function<void(kw::KeyScript&, const kwtest::DescendantFamily&)> keys;
        std::function<DescendantSettings(const kwtest::DescendantFamily&)> expected;
    };
    const std::vector<Case> cases = {
        {"every answer as offered", OutputDevice::Kind::DiskWithoutCodes,
         [](kw::KeyScript& k, const auto&) { k.press(Enter, 10); },
         [](const auto& f) { return DescendantSettings{.person = f.adam, .linesPerPage = kw::kNoPageBreaks}; }},
        {"paged with codes", OutputDevice::Kind::DiskWithCodes,
         [](kw::KeyScript& k, const auto&) {
             // The number of generations is typed as 4 after Esc clears the offer, matching
             // PagesWithCodes.
             k.press(Enter, 2).type("Y").press(kw::keys::Esc).line("60").type("*");
             k.press(Enter).press(kw::keys::Esc).line("12").press(Enter).press(kw::keys::Esc).line("4").press(Enter);
         },
         [](const auto& f) { return PagesWithCodes(f.adam); }},
        {"short lines, no date, too few lines a page (the printer's 54), relationships", OutputDevice::Kind::Printer,
         [](kw::KeyScript& k, const auto& f) {
             // 59 is typed as the line length, yet the expected settings keep the default line
             // length, just as 5 lines a page become the printer's 54.
             k.type("YY").press(Enter).press(kw::keys::Esc).line("59").type("A").type("N");
             k.press(kw::keys::Esc).line("5").type("Y").line(std::to_string(f.rita));
             // Typing 1 for generations gives 2, as the generation-limit case typed "1" prints two
             // entries.
             k.press(kw::keys::Esc).line("1").press(Enter);
         },
         [](const auto& f) {
             return DescendantSettings{.person = f.adam, .codeNumbers = true, .ref = true,
                                       .messages = DescendantSettings::Messages::All, .todaysDate = false,
                                       .linesPerPage = 54, .relationshipsTo = f.rita, .generations = 2};
         }},
        {"the screen asks neither line length nor date", OutputDevice::Kind::Display,
         [](kw::KeyScript& k, const auto&) { k.press(Enter, 3).type("*").press(Enter, 4); },
         [](const auto& f) {
             return DescendantSettings{
                 .person = f.adam, .messages = DescendantSettings::Messages::Starred, .linesPerPage = 17};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescendantRig rig([](kw::Options& o) { o.setNumber(kw::Setting::GenerationBar, 1); });
        const auto f = rig.family();
        rig.device(c.device);
        rig.keys().line(std::to_string(f.adam));
        c.keys(rig.keys(), f);
        // AskDescendantReport only gathers answers. Nothing is printed, which the check for
        // OUT.TXT confirms.
        const std::optional<DescendantSettings> asked = kw::AskDescendantReport(rig.fx.report());
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        ASSERT_TRUE(asked.has_value());
        EXPECT_TRUE(*asked == c.expected(f));
        EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("OUT.TXT")));
    }
}

TEST(DescendantReport, NoAtTheLastQuestionEndsTheReport) {
    DescendantRig rig;
    const auto f = rig.family();
    rig.device(OutputDevice::Kind::DiskWithoutCodes);
    // Nine Enters reach the last question, and "N" there makes the ask return no settings.
    rig.keys().line(std::to_string(f.adam)).press(Enter, 9).type("N");
    EXPECT_FALSE(kw::AskDescendantReport(rig.fx.report()).has_value());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
}

// The menu's run and a run from settings write the same bytes.
TEST(DescendantReport, TheKeyedRunAndTheRunFromSettingsWriteTheSameBytes) {
    std::string written[2];
    for (const bool keyed : {true, false}) {
        DescendantRig rig;
        const auto f = rig.family();
        rig.device(OutputDevice::Kind::DiskWithCodes);
        if (keyed) {
            // "YY" turns on code numbers and Ref, and 90 replaces the offered line length after
            // Esc.
            rig.keys().line(std::to_string(f.adam)).type("YY").press(Enter).press(kw::keys::Esc).line("90");
            // Three more offers are taken, "Y" asks for relationships to Kit, and two Enters take
            // the rest.
            rig.keys().press(Enter, 3).type("Y").line(std::to_string(f.kit)).press(Enter, 2);
        }
        rig.diskFile();
        if (keyed) {
            kw::DescendantReport(rig.fx.report());
        } else {
            ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam, .codeNumbers = true, .ref = true,
                                                           .lineLength = 90, .relationshipsTo = f.kit}));
        }
        EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
        // The bool indexes the array, so written[1] is the keyed run and written[0] is the run
        // from settings.
        written[keyed] = rig.disk();
    }
    // Ed is Kit's grandfather through Fay, so the relationship column shows it was actually
    // printed.
    EXPECT_NE(written[0].find("(GRANDFATHER)"), std::string::npos);
    EXPECT_EQ(written[1], written[0]);
}

// A run from settings refuses what the questions refuse, with the reason,
// before any output is opened.
TEST(DescendantReport, ARunFromSettingsRefusesWithTheReason) {
    DescendantRig probe;
    const auto p = probe.family();
    struct Case {
        DescendantSettings settings;
        std::string reason;
    };
    // Record 0 and a record past the end are both refused as invalid numbers, whether given as the
    // person or as the comparison person.
    for (const Case& c : {Case{{.person = 999}, "INVALID NUMBER"},
                          Case{{.person = 0}, "INVALID NUMBER"},
                          Case{{.person = p.hank}, "This person has no children to print"},
                          Case{{.person = p.adam, .relationshipsTo = 999}, "INVALID NUMBER"},
                          Case{{.person = p.bert, .relationshipsTo = p.beth}, "did not find a relationship between them"}}) {
        DescendantRig rig;
        rig.family();
        rig.device(OutputDevice::Kind::DiskWithoutCodes);
        // The status is read for its reason text, and no output may have been opened for any of
        // these cases.
        const kw::Status status = kw::RunDescendantReport(rig.fx.report(), c.settings);
        EXPECT_EQ(status.reason(), c.reason) << c.settings.person;
        EXPECT_FALSE(std::filesystem::exists(rig.fx.dir.file("OUT.TXT")));
    }
}

}  // namespace

// What the printer can do decides how a name stands out and whether the
// second marriage shares the relationship's line: bold codes (when the
// options print bold while compressed), a name struck twice where it
// backspaces, the head taken back by a return without a line feed or by
// backspaces, or else a line of its own.
TEST(DescendantReport, ThePrintersAbilitiesChooseBoldOverstrikeAndASharedLine) {
    struct Case {
        bool bold, backspace, crWithoutLf;
        std::string name;       // Adam as he is written
        std::string goingBack;  // after his relationship, before his second marriage
    };
    const std::string adam = "Adam Root";
    // A backspacing printer strikes the name twice: the name, one backspace for each of its 9
    // letters, then the name again.
    const std::string struck = adam + std::string(adam.size(), '\b') + adam;
    const Case cases[] = {
        {true, true, true, "\x1b" "E" + adam + "\x1b" "F ", "\r"},
        {false, true, false, struck + " ", std::string(50, '\b')},
        {false, true, true, struck + " ", "\r"},
        {false, false, true, adam + " ", "\r"},
        {false, false, false, adam + " ", "\r\n"},
    };
    for (const Case& c : cases) {
        DescendantRig rig([&](kw::Options& o) {
            o.setNumber(kw::Setting::BoldWhileCompressed, c.bold ? 1 : 0);
            o.setNumber(kw::Setting::CanBackspace, c.backspace ? 1 : 0);
            o.setNumber(kw::Setting::CrWithoutLf, c.crWithoutLf ? 1 : 0);
            // The first two bytes of each bold sequence are ESC E and ESC F, which the bold case
            // expects around the name.
            const int on[] = {27, 'E'}, off[] = {27, 'F'};
            for (int i = 0; i < 7; ++i) {
                o.setNumber(static_cast<int>(kw::Setting::BoldOn1) + i, i < 2 ? on[i] : 256);
                o.setNumber(static_cast<int>(kw::Setting::BoldOff1) + i, i < 2 ? off[i] : 256);
            }
        });
        const auto f = rig.family();
        rig.device(OutputDevice::Kind::DiskWithCodes);
        rig.diskFile();
        ASSERT_TRUE(kw::RunDescendantReport(rig.fx.report(), {.person = f.adam, .relationshipsTo = f.kit}));
        const std::string out = rig.disk();
        const std::string what = std::to_string(c.bold) + std::to_string(c.backspace) + std::to_string(c.crWithoutLf);
        EXPECT_NE(out.find("* " + c.name), std::string::npos) << what;
        // Adam's relationship, then the way back to the start of the line
        // (or a new line), blanks, and his second marriage, Zoe's.
        const std::size_t zoe = out.find("Zoe Second");
        ASSERT_NE(zoe, std::string::npos) << what;
        // Blanks before Zoe are trimmed, so the string ends with the way back to the line's start,
        // or with a new line.
        const std::string before = kw::RightTrimmed(out.substr(0, zoe));
        ASSERT_TRUE(before.ends_with(c.goingBack)) << what;
        const std::string relationship = kw::RightTrimmed(before.substr(0, before.size() - c.goingBack.size()));
        EXPECT_TRUE(relationship.ends_with("GRANDFATHER)")) << what << ": " << relationship.substr(relationship.size() - 30);
        // Backspaces may appear in the output only where this case's expected name or way back
        // contains them.
        const bool backspaced = c.name.find('\b') != std::string::npos || c.goingBack.find('\b') != std::string::npos;
        EXPECT_EQ(out.find('\b') != std::string::npos, backspaced) << what;
    }
}
