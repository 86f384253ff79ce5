#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kwreport/kwreport_fixture.h"
#include "kwreport/register_report.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// The answers of a paged register report to a disk file with codes: the
// default file name, person 1, then the questions one by one.
void RegisterAnswers(KeyScript& keys) {
    keys.press(keys::Enter);         // the output file's default name
    keys.line("1");                  // Descendants of: 1
    keys.press(keys::Enter);         // children's names: first and middle
    keys.press(keys::Enter);         // abbreviations
    keys.type("A");                  // every message line
    keys.type("Y");                  // spouse messages too
    keys.press(keys::Enter);         // generation words
    keys.type("R");                  // regular print
    keys.line("2");                  // margin 2: the width offered becomes 78
    keys.line("60");                 // 60 characters a line
    keys.line("30");                 // 30 lines a page
    keys.press(keys::Enter);         // page numbers
    keys.press(keys::Enter);         // from page 1
    keys.type("Y");                  // code numbers
    keys.press(keys::Enter);         // no baptism
    keys.type("Y").line("Ref.");     // the reference, after "Ref."
    keys.type("Y").line("occ.");     // the occupation, after "occ."
    keys.line("THE SMITH FAMILY");   // the heading
    keys.press(keys::Enter);         // one blank line of top margin
}

// How often text occurs in a report.
std::size_t Occurrences(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The index after the report: yes, sort, two columns.
void IndexAnswers(KeyScript& keys, char columns) {
    keys.line("Y");
    keys.press(keys::Enter);
    keys.type(std::string(1, columns));
}

// The settings of a register report to a file with tabs, every question
// after the person answered as offered.
RegisterSettings Offered(const KwReportFixture& fx, int person) {
    RegisterSettings set;
    set.person = person;
    set.page = PageAnswersFrom({'U', 0, 9999, 9999, false, 1, false}, DeviceKind::DiskWithTabs, fx.st.options, 11000);
    set.page.layout.topMargin = 1;
    set.burial = {Shown::Yes, "bur."};  // the label of a new options file is a burial
    set.index = IndexAfterReport::None;
    return set;
}

// The report from settings, to OUT.TXT with tabs; what it wrote.
std::string Printed(KwReportFixture& fx, const RegisterSettings& set) {
    ReportOutput out = fx.diskOutput(DeviceKind::DiskWithTabs);
    RunRegisterReport(fx.report(), out, set);
    return kwtest::readFile(fx.programFile("OUT.TXT"));
}

}  // namespace

TEST(RegisterReport, FourGenerationsToDiskWithEachLineEnd) {
    const char* goldens[] = {"register_crlf.txt", "register_lfcr.txt", "register_cr.txt", "register_lf.txt"};
    for (int setting = 0; setting < 4; ++setting) {
        SCOPED_TRACE(setting);
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::LineEnd, setting); });
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithCodes);
        RegisterAnswers(fx.console.script());
        IndexAnswers(fx.console.script(), 'R');
        RegisterReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        KwReportFixture::expectGolden(goldens[setting], kwtest::readFile(fx.programFile("10DEC26.TXT")));
    }
}

TEST(RegisterReport, TabsForDesktopPublishingWithUnformattedLines) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::DiskWithTabs);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line("1");
    keys.press(keys::Enter);         // first and middle names
    keys.type("W");                  // born, died, buried
    keys.type("U").type("Y");        // unformatted message lines, spouses' too
    keys.type("N");                  // only "Next"
    keys.press(keys::Enter);         // unchanged print
    keys.press(keys::Enter);         // no margin
    keys.press(keys::Enter);         // 9999 characters a line
    keys.press(keys::Enter);         // 9999 lines a page
    keys.press(keys::Enter);         // no page numbers
    keys.press(keys::Enter);         // no code numbers
    keys.type("I").line("bapt.");    // baptism when the birth is not known
    keys.press(keys::Enter);         // no reference
    keys.press(keys::Enter);         // no occupation
    keys.press(keys::Enter);         // no heading
    keys.press(keys::Enter);         // one line of top margin
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    KwReportFixture::expectGolden("register_tabs.txt", kwtest::readFile(fx.programFile("10DEC26.TXT")));
}

TEST(RegisterReport, RefusesAPersonItCannotStartFrom) {
    struct Case {
        const char* typed;
        int row, column;
        const char* shown;  // empty: nothing is said
    };
    const Case cases[] = {
        {"99", 4, 35, "INVALID NUMBER"},
        {"0", 4, 35, "INVALID NUMBER"},
        // The first marriage slot is empty, though the second holds a family.
        {"2", 3, 1, "This person has no spouse or children to print"},
        // Nobody: the report ends.
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        KwReportFixture fx;
        const int father = fx.tree.person("Adam Stone", 'M');
        const int son = fx.tree.person("Cain Stone", 'M');
        const int wife = fx.tree.person("Eve Stone", 'F');
        fx.tree.marry(father, wife, {son});
        fx.tree.marry(son, 0, {fx.tree.person("Enoch Stone", 'M')});
        fx.tree.edit(son, [](PersonRecord& p) { std::swap(p.spouses[0], p.spouses[1]); });
        fx.reload();
        fx.st.output.select(DeviceKind::Display);
        fx.console.script().line(c.typed);
        RegisterReport(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        if (*c.shown) {
            EXPECT_TRUE(fx.console.everShown(c.row, c.column, c.shown));
        }
        EXPECT_FALSE(fx.everShownAnywhere("Children's names"));
    }
}

TEST(RegisterReport, FindsTheStartingPersonByName) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::Display);
    KeyScript& keys = fx.console.script();
    // Nobody by that name: the report starts again and is left with nothing typed.
    keys.line("Nobody Here").press(keys::Enter);
    RegisterReport(fx.report());
    EXPECT_TRUE(fx.console.everShown(22, 1, "No match found          "));
    EXPECT_FALSE(fx.everShownAnywhere("Children's names"));

    // A leading "." is dropped; the match shows number, name and birth date.
    keys.line(".Emma Smith").press(keys::F1);
    fx.acceptRegisterQuestions();
    keys.press(keys::Enter);  // the screen's last pause
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.console.everShown(22, 1, "12    Emma Smith" + std::string(30, ' ') + " 1852"));
    EXPECT_TRUE(fx.console.everShown(24, 1, "Push F1 if this is the correct person or TAB to continue searching. F7=abort"));
    EXPECT_TRUE(fx.everShownAnywhere("1. Emma Smith b. 1852, m. Albert Smith, b. 1855, (son of Thomas"));
    EXPECT_TRUE(fx.console.everShown(25, 65, "Push Enter "));
}

TEST(RegisterReport, EscAtAScreenPageLeavesAtOnce) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::Display);
    fx.console.script().line("1");
    fx.acceptRegisterQuestions();
    fx.console.script().press(keys::Esc);
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.console.everShown(25, 40, "Push Enter to continue or ESC to quit "));
    EXPECT_TRUE(fx.everShownAnywhere("Second Generation"));
    EXPECT_FALSE(fx.everShownAnywhere("Third Generation"));
    EXPECT_FALSE(fx.console.everShown(25, 65, "Push Enter "));
}

TEST(RegisterReport, EscBetweenPersonsCancelsThePrintout) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // Pressed while the report runs: seen at the first line end.
    fx.console.script().interrupt(keys::Esc);
    EXPECT_EQ(Printed(fx, Offered(fx, 1)), " \r\n\r\nPRINTOUT CANCELLED");
}

TEST(RegisterReport, GenerationWordsUpToTheLimitOfTwenty) {
    KwReportFixture fx;
    // A line of 22 generations, each one child.
    int parent = fx.tree.person("Gen1 Long", 'M');
    for (int g = 2; g <= 22; ++g) {
        const int child = fx.tree.person("Gen" + std::to_string(g) + " Long", 'M');
        fx.tree.marry(parent, 0, {child});
        parent = child;
    }
    fx.reload();
    fx.console.script().press(keys::Enter);  // after the limit's message
    const std::string text = Printed(fx, Offered(fx, 1));
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.everShownAnywhere("This version has a limit of 20 generations"));
    EXPECT_NE(text.find("\r\nFifthteenth Generation\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nTwentieth Generation\r\n\r\n20. Gen20 Long\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t21.\ti\tGen21.\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Gen22"), std::string::npos);
}

TEST(RegisterReport, ListsThirtyChildrenAtMost) {
    KwReportFixture fx;
    const int father = fx.tree.person("Jacob Many", 'M');
    std::vector<int> children;
    for (int i = 1; i <= 31; ++i) children.push_back(fx.tree.person("Child" + std::to_string(i) + " Many", 'F'));
    const int first = fx.tree.marry(father, fx.tree.person("Leah Many", 'F'));
    const int second = fx.tree.marry(father, fx.tree.person("Rachel Many", 'F'));
    for (int i = 0; i < 31; ++i) {
        const int m = i < 24 ? first : second;
        const std::size_t slot = static_cast<std::size_t>(i < 24 ? i : i - 24);
        fx.tree.editMarriage(m, [&](MarriageRecord& rec) { rec.children[slot] = RecordRef::to(children[static_cast<std::size_t>(i)]); });
    }
    fx.reload();
    const std::string text = Printed(fx, Offered(fx, 1));
    EXPECT_NE(text.find("\t\t\txxviv\tChild29 Many.\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t\txxx\tChild30 Many.\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Child31"), std::string::npos);
}

TEST(RegisterReport, AMissingTextFileIsToldAndTheParagraphStillPrinted) {
    KwReportFixture fx;
    SmithFamily family(fx);
    std::filesystem::remove(fx.programFile("JOHN.TXT"));
    RegisterSettings set = Offered(fx, 1);
    set.messages = RegisterMessages::All;
    const std::string text = Printed(fx, set);
    EXPECT_TRUE(fx.everShownAnywhere("Error trying to open textfile called: JOHN.TXT"));
    EXPECT_NE(text.find("Sailed to America in 1820. Deacon of the First Church.\r\n"), std::string::npos);
}

// A folder received from someone else may name any file of the machine in
// a "$$" line: the report prints one line in its place instead.
TEST(RegisterReport, ATextFileOutsideTheProgramsDirectoriesIsNotPrinted) {
    KwReportFixture fx;
    SmithFamily family(fx);
    kwtest::TempDir elsewhere;
    kwtest::writeFile(elsewhere.file("secret.txt"), "Nobody else's business.\r\n");
    for (const std::string& name : {elsewhere.file("secret.txt"), std::string("..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd")}) {
        fx.messages(family.john, {"Sailed to America in 1820.", "*Deacon of the First Church.", "$$" + name});
        std::filesystem::remove(fx.programFile("OUT.TXT"));
        RegisterSettings set = Offered(fx, 1);
        set.messages = RegisterMessages::All;
        const std::string text = Printed(fx, set);
        EXPECT_NE(text.find("Deacon of the First Church. Text file " + name + " not printed: it is outside"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Nobody else"), std::string::npos);
        EXPECT_EQ(text.find("root:"), std::string::npos);
    }
}

TEST(RegisterReport, APersonIsIndexedOnThePageHisParagraphIsPrintedOn) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::DiskWithCodes);
    KeyScript& keys = fx.console.script();
    RegisterAnswers(keys);
    // The same answers as the golden report, but 24 lines a page: the page
    // is full just when Thomas's paragraph is to start.
    auto& entries = keys.entries();
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].key == keys::Char('3') && entries[i + 1].key == keys::Char('0')) entries[i].key = keys::Char('2'), entries[i + 1].key = keys::Char('4');
    keys.line("Y").line("N");  // write the index, but do not sort it
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    const std::string unsorted = fx.dataFile("KWINDEX1.DTA");
    ASSERT_EQ(unsorted.size() % 37, 0u);
    auto lineOf = [&](std::string_view name) {
        for (std::size_t at = 0; at < unsorted.size(); at += 37)
            if (unsorted.compare(at, name.size(), name) == 0) return unsorted.substr(at, 37);
        return std::string();
    };
    EXPECT_EQ(lineOf("Smith, Thomas"), "Smith, Thomas . . . . . . . .  1, 2\r\n");
    EXPECT_EQ(lineOf("Green, Kate"), "Green, Kate . . . . . . . . . . . 2\r\n");
    // Person order in the unsorted file.
    EXPECT_EQ(unsorted.substr(0, 11), "Smith, John");
}

TEST(RegisterReport, APersonWhoIsHisOwnChildEndsAtTheGenerationLimit) {
    KwReportFixture fx;
    const int adam = fx.tree.person("Adam Loop", 'M');
    const int eve = fx.tree.person("Eve Loop", 'F');
    // Damaged links: the marriage names the husband as its child.
    fx.tree.marry(adam, eve, {adam});
    fx.reload();
    fx.console.script().press(keys::Enter);  // after the limit's message
    const std::string text = Printed(fx, Offered(fx, 1));
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.everShownAnywhere("This version has a limit of 20 generations"));
    EXPECT_NE(text.find("\r\nTwentieth Generation\r\n\r\n20. Adam Loop m. Eve Loop.\r\n"), std::string::npos);
    EXPECT_EQ(text.find("21. Adam"), std::string::npos);
}

TEST(RegisterReport, AskedToMakeThePrinterReadyFirst) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // A port set to nothing has no printer: not ready.
    fx.host.environment["KINWARD_LPT1"] = "";
    fx.console.script().press(keys::Enter);
    RegisterReport(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.console.everShown(20, 24, "Be sure printer is ready - push Enter "));
    // The port still has no printer: the report does not start.
    EXPECT_FALSE(fx.everShownAnywhere("Descendants of:"));
}

// A generation may hold more persons with children than the 2000 a list of
// the original size takes: every one of them is announced, gets his own
// paragraph and has his children listed.
TEST(RegisterReport, AGenerationOfMoreThan2000PersonsWithChildrenIsFollowedWhole) {
    KwReportFixture fx;
    kwtest::FamilyTree& f = fx.tree;
    // Ten children, a hundred grandchildren, 2100 great-grandchildren with a
    // child each: generation 4 holds 2100 persons with children.
    std::vector<int> generation{f.person("Root Wide", 'M')};
    const int sizes[] = {10, 10, 21, 1};
    for (int g = 0; g < 4; ++g) {
        std::vector<int> next;
        for (int parent : generation) {
            std::vector<int> children;
            for (int c = 0; c < sizes[g]; ++c)
                children.push_back(f.person("G" + std::to_string(g + 2) + "x" + std::to_string(next.size() + children.size() + 1) + " Wide", 'M'));
            f.marry(parent, 0, children);
            next.insert(next.end(), children.begin(), children.end());
        }
        generation = next;
    }
    fx.reload();
    const std::string text = Printed(fx, Offered(fx, 1));
    EXPECT_FALSE(fx.everShownAnywhere("persons not followed"));
    // Paragraphs 1, 2 to 11, 12 to 111, and 112 to 2211 for generation 4.
    EXPECT_NE(text.find("\t\t2211.\txxi\tG4x2100.\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n2211. G4x2100 Wide\r\n\t\t\t\tchildren\r\n\t\t\ti\tG5x2100 Wide.\r\n"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "\t\t\ti\tG5x"), 2100u);
    EXPECT_EQ(text.find("2212."), std::string::npos);
}

// A person numbered above 10000 who married a cousin: written as the spouse
// in her cousin's paragraph, her own paragraph refers to it, and her child
// is listed once.
TEST(RegisterReport, ASpouseNumberedAbove10000IsReferredToItsMarriage) {
    KwReportFixture fx;
    kwtest::FamilyTree& f = fx.tree;
    for (int i = 1; i <= 10000; ++i) f.person("Filler" + std::to_string(i) + " Else", 'M');
    const int root = f.person("Abel High", 'M');
    const int son = f.person("Brian High", 'M');
    const int daughter = f.person("Clara High", 'F');
    f.marry(root, 0, {son, daughter});
    const int grandson = f.person("David High", 'M');
    const int granddaughter = f.person("Erin Low", 'F');
    f.marry(son, 0, {grandson});
    f.marry(0, daughter, {granddaughter});
    const int child = f.person("Frank High", 'M');
    f.marry(grandson, granddaughter, {child});
    fx.reload();
    const std::string text = Printed(fx, Offered(fx, root));
    ASSERT_GT(granddaughter, 10000);
    EXPECT_NE(text.find("\r\n4. David High m. Erin Low, (daughter of Clara High)\r\n\t\t\t\tchildren\r\n\t\t\ti\tFrank High.\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n5. Erin Low  (See marriage to number 4.)\r\n"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "Frank High"), 1u);
}

// Dan is written first as the husband in Eve's paragraph (they are second
// cousins' children of one root, and her line comes first). His own
// paragraph refers to that marriage, then goes on with his earlier marriage
// and its children, who are listed there and nowhere else: Gus in full,
// Ivy with the number of her own paragraph in the next generation.
TEST(RegisterReport, ASpouseWrittenFirstKeepsTheChildrenOfHisOtherMarriage) {
    KwReportFixture fx;
    kwtest::FamilyTree& f = fx.tree;
    const int adam = f.person("Adam Vale", 'M', "1800");
    const int cleo = f.person("Cleo Vale", 'F', "1825");
    const int ben = f.person("Ben Vale", 'M', "1827");
    f.marry(adam, 0, {cleo, ben});
    const int eve = f.person("Eve Moss", 'F', "1850");
    f.marry(0, cleo, {eve});
    const int dan = f.person("Dan Vale", 'M', "1852");
    f.marry(ben, 0, {dan});
    const int faye = f.person("Faye Dunn", 'F', "1853");
    const int gus = f.person("Gus Vale", 'M', "1875");
    const int ivy = f.person("Ivy Vale", 'F', "1877");
    const int first = f.marry(dan, faye, {gus, ivy});
    fx.married(first, "1874", "York");
    const int hal = f.person("Hal Vale", 'M', "1885");
    const int second = f.marry(dan, eve, {hal});
    fx.married(second, "1884", "");
    f.marry(0, ivy, {f.person("Jon Vale", 'M', "1900")});
    fx.reload();
    const std::string text = Printed(fx, Offered(fx, adam));
    KwReportFixture::expectGolden("register_spouse_first.txt", text);
    for (const char* each : {"Gus Vale", "Hal Vale", "Jon Vale"}) EXPECT_EQ(Occurrences(text, each), 1u) << each;
    // Ivy is announced with the number of her own paragraph, which follows.
    EXPECT_NE(text.find("\t\t6.\tii\tIvy b. 1877.\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n6. Ivy Vale b. 1877.\r\n"), std::string::npos);
}

// Links that go round in circles (a marriage naming its husband as each of
// its 24 children) make generations larger than the whole file: what no
// list can hold is left out and counted on the screen, nothing else is hurt.
TEST(RegisterReport, AGenerationLargerThanTheFileIsCutAndTold) {
    KwReportFixture fx;
    const int adam = fx.tree.person("Adam Loop", 'M');
    const int m = fx.tree.marry(adam, fx.tree.person("Eve Loop", 'F'));
    fx.tree.editMarriage(m, [&](MarriageRecord& rec) { rec.children.fill(RecordRef::to(adam)); });
    fx.reload();
    // Generation 3 (576 paragraphs of 24 children, some 16,000 lines with
    // those before) fills the list of generation 4 to 2000 of its 13824; the
    // report is stopped early in generation 4.
    fx.console.escAtPoll = 18000;
    const std::string text = Printed(fx, Offered(fx, 1));
    EXPECT_TRUE(fx.everShownAnywhere(" 11824 persons not followed: a generation held more than all the persons"));
    EXPECT_TRUE(text.ends_with("\r\nPRINTOUT CANCELLED"));
    EXPECT_NE(text.find("\r\nFourth Generation\r\n\r\n602. Adam Loop"), std::string::npos);
}
