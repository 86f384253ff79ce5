#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kwreport/cards.h"
#include "kwreport/kwreport_fixture.h"

using namespace kw;
using kwtest::KwReportFixture;
using kwtest::SmithFamily;

namespace {

// The names on the cards of an output, in order: the name line of each card
// (4 blanks after the margin, then the name in capitals up to its comma).
std::vector<std::string> CardNames(const std::string& text, std::size_t margin) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string lead = std::string(margin + 4, ' ');
        if (line.starts_with(lead) && line.size() > lead.size() && line[lead.size()] != ' ') {
            std::string name = line.substr(lead.size());
            // Bold codes around the name on paper: ESC E ... ESC F.
            if (name.starts_with("\x1b" "E")) name = name.substr(name.find('\0') == std::string::npos ? 2 : name.find_first_not_of(std::string("\x1b" "E\0", 3)));
            name = name.substr(0, name.find("  "));
            // A card's name has its surname in capitals; a mother's line under it does not.
            const std::string surname = name.substr(0, name.find(','));
            if (surname == UpperAscii(surname)) names.push_back(name);
        }
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return names;
}

// A person whose first marriage has an unknown wife and 24 children, and a
// later marriage with its date and place.
struct UnknownWife {
    explicit UnknownWife(KwReportFixture& fx) {
        kwtest::FamilyTree& t = fx.tree;
        const int father = t.person("Abel Many", 'M', "1800");
        const int unknown = t.person("*UNKNOWN", 'F');
        std::vector<int> children;
        for (int c = 1; c <= 24; ++c) children.push_back(t.person("Child" + std::to_string(c) + " Many", 'F'));
        const int m = t.marry(father, unknown);
        t.editMarriage(m, [&](MarriageRecord& rec) {
            for (std::size_t i = 0; i < children.size(); ++i) rec.children[i] = RecordRef::to(children[i]);
        });
        const int later = t.marry(father, t.person("Beth Later", 'F'));
        fx.married(later, "1840", "Dover");
        fx.reload();
    }
};

// The cards of a batch, from settings, to OUT.TXT with tabs; what they wrote.
std::string PrintedCards(KwReportFixture& fx, CardBatch batch, int person) {
    CardSettings set;
    set.batch = batch;
    set.person = person;
    ReportOutput out = fx.diskOutput(DeviceKind::DiskWithTabs);
    RunCards(fx.report(), out, set);
    return kwtest::readFile(fx.programFile("OUT.TXT"));
}

}  // namespace

TEST(Cards, RangeOfTheSmithFamilyOnEachDeviceAndLineEnd) {
    struct Case {
        DeviceKind device;
        int lineEnd;
        const char* golden;
        const char* file;
    };
    const Case cases[] = {
        {DeviceKind::DiskWithCodes, 0, "cards_crlf.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithCodes, 3, "cards_lf.txt", "10DEC26.TXT"},
        {DeviceKind::DiskWithTabs, 2, "cards_tabs_cr.txt", "10DEC26.TXT"},
        {DeviceKind::Printer, 1, "cards_printer_lfcr.txt", "LPT1.PRN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        KwReportFixture fx([&](Options& o) { o.setNumber(Setting::LineEnd, c.lineEnd); });
        SmithFamily family(fx);
        fx.st.output.select(c.device);
        fx.host.environment["KINWARD_LPT1"] = fx.programFile("LPT1.PRN");
        KeyScript& keys = fx.console.script();
        if (c.device != DeviceKind::Printer) keys.press(keys::Enter);  // the file's name
        keys.line("2").type("Y").type("Y");       // margin 2, code numbers, references
        keys.line("R").press(keys::Enter, 3);      // a range: a card a couple, 1 to the last
        // The printer waits after each card of a batch: 9 cards, a couple on one.
        if (c.device == DeviceKind::Printer) keys.press(keys::Enter, 9);
        keys.press(keys::Enter);                   // the prompt left empty
        ThreeByFiveCards(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        KwReportFixture::expectGolden(c.golden, kwtest::readFile(fx.programFile(c.file)));
    }
}

TEST(Cards, OneCardACoupleOrEachPerson) {
    for (const char* each : {"1", "2"}) {
        SCOPED_TRACE(each);
        KwReportFixture fx;
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithTabs);
        KeyScript& keys = fx.console.script();
        keys.press(keys::Enter).line("").press(keys::Enter, 2);
        // John (1) to Peter (3): John and Mary are a couple, Peter's wife is 4.
        keys.line("R").type(each).press(keys::Enter).press(keys::Esc).line("3").press(keys::Enter);
        ThreeByFiveCards(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        const std::vector<std::string> expected =
            std::string(each) == "1" ? std::vector<std::string>{"SMITH, John", "JONES, Peter"}
                                     : std::vector<std::string>{"SMITH, John", "JONES, Mary", "JONES, Peter"};
        EXPECT_EQ(CardNames(kwtest::readFile(fx.programFile("10DEC26.TXT")), 0), expected);
    }
}

// The range may stop one past the last person; no card is printed for a
// record the file does not hold.
TEST(Cards, ARangeStoppingPastTheFileGivesNoBlankCard) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::DiskWithTabs);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter).line("").press(keys::Enter, 2);
    const int persons = fx.st.next.person - 1;
    keys.line("R").type("2").press(keys::Esc).line(std::to_string(persons)).press(keys::Esc).line(std::to_string(persons + 1));
    keys.press(keys::Enter);
    ThreeByFiveCards(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_EQ(fx.console.beeps(), 0);
    const std::string text = kwtest::readFile(fx.programFile("10DEC26.TXT"));
    // Alice alone, the last person: one card of 18 lines.
    EXPECT_EQ(CardNames(text, 0), std::vector<std::string>{"SMITH, Alice"});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
}

TEST(Cards, AncestorsButNotThePersonHimself) {
    KwReportFixture fx;
    SmithFamily family(fx);
    // Alice's father Albert and mother Emma, then their parents, by ahnentafel number.
    const std::vector<std::string> expected{"SMITH, Albert", "SMITH, Emma",        "SMITH, Thomas", "GREEN, Kate",
                                            "SMITH, William Henry", "DOE, Jane",   "SMITH, John",   "BROWN, Eliza",
                                            "SMITH, John",          "JONES, Mary", "DOE, Richard",  "JONES, Peter",
                                            "LEE, Ann"};
    EXPECT_EQ(CardNames(PrintedCards(fx, CardBatch::Ancestors, family.alice), 0), expected);
}

// Every child is listed, the full card going on to a continued one; the
// card ends after the children, as a card shows the first marriage only:
// nothing of the later marriage (its date, place or spouse's parents) is
// printed under them.
TEST(Cards, ChildrenOfAnUnknownWifeGoOnToAContinuedCard) {
    KwReportFixture fx;
    UnknownWife family(fx);
    fx.st.output.select(DeviceKind::DiskWithCodes);
    fx.console.script().press(keys::Enter).line("").type("Y").press(keys::Enter).line("1").press(keys::Enter);
    ThreeByFiveCards(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    const std::string cards = kwtest::readFile(fx.programFile("10DEC26.TXT"));
    for (const char* later : {"Beth", "1840", "Dover", "m.  ", "sp. "}) EXPECT_EQ(cards.find(later), std::string::npos) << later;
    KwReportFixture::expectGolden("cards_unknown_wife.txt", cards);
}

TEST(Cards, DescendantsOfAManWithEightMarriages) {
    KwReportFixture fx;
    const int henry = fx.tree.person("Henry Tudor", 'M', "1491");
    for (int w = 1; w <= 8; ++w) {
        const int wife = fx.tree.person("Wife" + std::to_string(w) + " Tudor", 'F');
        std::vector<int> kids;
        for (int c = 1; c <= (w == 8 ? 24 : 1); ++c)
            kids.push_back(fx.tree.person("Kid" + std::to_string(w) + "x" + std::to_string(c) + " Tudor", 'M'));
        const int m = fx.tree.marry(henry, wife);
        fx.tree.editMarriage(m, [&](MarriageRecord& rec) {
            for (std::size_t i = 0; i < kids.size(); ++i) rec.children[i] = RecordRef::to(kids[i]);
        });
    }
    fx.reload();
    const std::string text = PrintedCards(fx, CardBatch::Descendants, henry);
    const std::vector<std::string> names = CardNames(text, 0);
    // Henry, then thirty children: a row holds no more.
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names[0], "TUDOR, Henry");
    EXPECT_EQ(names[8], "TUDOR, Kid8x1");
    EXPECT_EQ(names[30], "TUDOR, Kid8x23");
    KwReportFixture::expectGolden("cards_henry.txt", text);
}

// Every child of the chosen person's marriage gets his card: all 24, not
// only the first 20.
TEST(Cards, DescendantsOfAMarriageWithTwentyFourChildren) {
    KwReportFixture fx;
    UnknownWife family(fx);
    const std::vector<std::string> names = CardNames(PrintedCards(fx, CardBatch::Descendants, 1), 0);
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), "MANY, Abel");
    EXPECT_EQ(names[21], "MANY, Child21");
    EXPECT_EQ(names.back(), "MANY, Child24");
}

TEST(Cards, OnTheScreenEachCardWaitsAndEscLeaves) {
    KwReportFixture fx;
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::Display);
    KeyScript& keys = fx.console.script();
    keys.press(keys::Enter, 2);            // no code numbers, no references
    keys.line("1").press(keys::Enter);     // John's card, then on
    keys.line("R").press(keys::Enter, 3);  // the range
    keys.press(keys::Esc);                 // at the first card's pause: the module ends
    ThreeByFiveCards(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_TRUE(fx.console.everShown(2, 34, " 3 by 5 Cards "));
    EXPECT_TRUE(fx.console.everShown(25, 65, "Push Enter "));
    EXPECT_TRUE(fx.console.everShown(9, 1, "    SMITH, John  "));
    EXPECT_TRUE(fx.console.everShown(20, 1, "sp. pr. Jones, Peter"));
    EXPECT_TRUE(fx.console.everShown(21, 1, "        Lee, Ann"));
}

TEST(Cards, NumbersOutsideTheFileEndTheModule) {
    struct Case {
        const char* keys;  // after the settings
        bool invalidNumber;
    };
    const Case cases[] = {{"99\r", true}, {"D\r99\r", true}, {"R\r\r0\r\r", false}, {"A\r99\r", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        KwReportFixture fx;
        SmithFamily family(fx);
        fx.st.output.select(DeviceKind::DiskWithTabs);
        fx.console.script().press(keys::Enter).line("").press(keys::Enter, 2);
        for (const char* k = c.keys; *k; ++k) fx.console.script().press(*k == '\r' ? keys::Enter : keys::Char(*k));
        ThreeByFiveCards(fx.report());
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        // The message stands alone on row 22, which held the instructions.
        bool alone = false;
        for (const kw::Page& shot : fx.console.shots)
            alone = alone || shot.rowText(22) == std::string(34, ' ') + "INVALID NUMBER";
        EXPECT_EQ(alone, c.invalidNumber);
        EXPECT_EQ(fx.console.beeps(), c.invalidNumber ? 0 : 1);
        EXPECT_EQ(kwtest::readFile(fx.programFile("10DEC26.TXT")), "");
    }
}

// A printer that goes off line between two cards: the next card waits until
// it is ready again, and the cards come out as they would have.
TEST(Cards, APrinterNotReadyIsWaitedForBeforeTheNextCard) {
    KwReportFixture fx([](Options& o) { o.setNumber(Setting::LineEnd, 1); });
    SmithFamily family(fx);
    fx.st.output.select(DeviceKind::Printer);
    const std::string port = fx.programFile("LPT1.PRN");
    fx.host.environment["KINWARD_LPT1"] = port;
    KeyScript& keys = fx.console.script();
    keys.line("2").type("Y").type("Y");
    keys.line("R").press(keys::Enter, 3);
    keys.press(keys::Enter, 9);  // the sheet after each card
    keys.press(keys::Enter);     // the printer is ready again
    keys.press(keys::Enter);     // the prompt left empty
    int notReady = 0;
    fx.console.beforeKey = [&](const Page& page) {
        // After the first card the port loses its printer; at the message it has it back.
        if (page.text(23, 22, 16) == "Insert next page" && notReady == 0) fx.host.environment["KINWARD_LPT1"] = "";
        if (page.rowText(20).find("PRINTER IS NOT READY") != std::string::npos) {
            ++notReady;
            fx.host.environment["KINWARD_LPT1"] = port;
        }
    };
    ThreeByFiveCards(fx.report());
    EXPECT_EQ(fx.console.keysLeft(), 0u);
    EXPECT_EQ(notReady, 1);
    EXPECT_TRUE(fx.console.everShown(20, 1, "Error 2 PRINTER IS NOT READY Check printer and push enter when ready "));
    KwReportFixture::expectGolden("cards_printer_lfcr.txt", kwtest::readFile(port));
}
