// Add family driven on the headless console: what the form shows and the
// exact bytes it leaves in the five data files.
#include <gtest/gtest.h>

#include "kinward/add_family.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

std::string pad(std::string_view s, std::size_t n) { return fitField(s, n); }
std::string name40(std::string_view s) { return pad(s, 40); }

std::string location(int n, int owner, std::string_view place, std::string_view check, char slot) {
    LocationRecord r;
    r.number = NumberText(n);
    r.owner = NumberText(owner);
    r.place = pad(place, 40);
    r.check = pad(check, 5);
    r.eventSlot = slot;
    return r.toBytes();
}

PersonRecord person(int n, std::string_view name, char sex) {
    PersonRecord p;
    p.number = NumberText(n);
    p.name = name40(name);
    p.sex = sex;
    return p;
}

// Records i..j of a file of fixed-length records, concatenated.
std::string records(std::initializer_list<std::string> parts) {
    std::string all;
    for (const auto& p : parts) all += p;
    return all;
}

class AddFamilyTest : public ::testing::Test {
protected:
    explicit AddFamilyTest(std::function<void(Options&)> adjust = {})
        : fx(adjust ? adjust : [](Options& o) { o.setNumber(Setting::ScreenEffects, 0); }) {}

    KeyScript& keys() { return fx.console.script(); }
    FamilyHandover run(int husband = 0) {
        try {
            return AddFamily(fx.st, husband);
        } catch (const ScriptEnded&) {
            ADD_FAILURE() << "script ended; screen:\n" << screen();
            throw;
        }
    }
    // Runs until the script is used up, to look at the form at that point.
    void runUntilKeysEnd(int husband = 0) {
        try {
            AddFamily(fx.st, husband);
            ADD_FAILURE() << "Add family ended before the keys did";
        } catch (const ScriptEnded&) {
        }
    }
    std::string screen() const {
        std::string all;
        for (int r = 1; r <= kRows; ++r) all += fx.console.page().rowText(r) + "\n";
        return all;
    }
    std::string row(int r) const { return fx.console.page().rowText(r); }

    kwtest::KinwardFixture fx;
};

}  // namespace

// A new husband, wife, marriage and child: records 1, 2, 3, with location
// records only where a place was typed, links both ways.
TEST_F(AddFamilyTest, NewFamilyIsWrittenWithExactRecords) {
    keys().line("John Smith");                                  // new: nobody to offer
    keys().line("5/4/1954").line("Leeds").press(keys::F1);      // Born date and place, F1 to the wife
    keys().line("Mary Jones").press(keys::F1);                  // wife, no fields
    keys().line("6/7/1975").type("York").press(keys::F1);       // marriage, F1 saves it
    keys().line("Tom Smith").type("m");                         // child and sex
    keys().press(keys::Enter).line("=").press(keys::F1);        // Born place "=" recalls Leeds
    keys().press(keys::Enter).press(keys::F1);                  // no more children, family done
    keys().press(keys::Enter);                                  // blank husband: back to the menu
    const FamilyHandover h = run();
    EXPECT_EQ(h.to, FamilyHandover::To::Menu);
    EXPECT_EQ(fx.console.keysLeft(), 0u);

    PersonRecord john = person(1, "John Smith", 'M');
    john.events[PersonRecord::Born] = {pad(" 4-May-1954", 15), RecordRef::to(1)};
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord tom = person(3, "Tom Smith", 'M');
    tom.events[PersonRecord::Born].place = RecordRef::to(3);
    tom.parents = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), records({john.toBytes(), mary.toBytes(), tom.toBytes()}));

    MarriageRecord m;
    m.number = NumberText(1);
    m.husband = RecordRef::to(1);
    m.wife = RecordRef::to(2);
    m.events[MarriageRecord::Married] = {pad(" 7-Jun-1975", 15), RecordRef::to(2)};
    m.children[0] = RecordRef::to(3);
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), m.toBytes());
    // The raw layout once by hand: own number, husband 1, wife 2, reserved blanks, child 3 first.
    const std::string marr = fx.dataFile("MARRFILE.DT4");
    EXPECT_EQ(marr.substr(0, 9), std::string("1    ") + " !" + " \"");
    EXPECT_EQ(marr.substr(43, 6), "    " + std::string(" #"));
    EXPECT_EQ(marr.substr(95), "*\r\n");

    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"), records({location(1, 1, "Leeds", "", '1'), location(2, 1, "York", "", '6'),
                                                    location(3, 3, "Leeds", "", '1')}));
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "SMITHJOHN JONESMARY SMITHTOM S");
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), "");
    EXPECT_EQ(fx.st.next, (NextNumbers{4, 2, 1, 4}));
}

namespace {

MarriageRecord marriage(int n, int husband, int wife, std::initializer_list<int> children = {}) {
    MarriageRecord m;
    m.number = NumberText(n);
    m.husband = RecordRef::to(husband);
    m.wife = RecordRef::to(wife);
    std::size_t i = 0;
    for (int c : children) m.children[i++] = RecordRef::to(c);
    return m;
}

}  // namespace

// A husband with three marriages: TAB steps through his wives, the last one
// offers the first again, Enter adds a fourth wife in his fourth slot.
TEST_F(AddFamilyTest, HusbandWithThreeMarriagesIsSteppedThroughWithTab) {
    PersonRecord john = person(1, "John Smith", 'M');
    for (int i = 0; i < 3; ++i) john.spouses[static_cast<std::size_t>(i)] = RecordRef::to(i + 1);
    std::vector<PersonRecord> persons{john};
    std::vector<MarriageRecord> marriages;
    for (int i = 0; i < 3; ++i) {
        PersonRecord wife = person(i + 2, std::string("Wife") + char('A' + i) + " Jones", 'F');
        wife.spouses[0] = RecordRef::to(i + 1);
        persons.push_back(wife);
        marriages.push_back(marriage(i + 1, 1, i + 2));
    }
    fx.writeFamilies(persons, marriages);

    keys().line("1").press(keys::Tab).press(keys::Tab);
    runUntilKeysEnd();
    EXPECT_EQ(fx.screenText(8, 68, 11), "3 marriages");
    EXPECT_TRUE(fx.console.everShown(17, 1, " Push F1 to keep this wife, TAB to see next,  ENTER to add new wife. F7=abort"));
    EXPECT_TRUE(fx.console.everShown(10, 12, "WifeB Jones"));
    EXPECT_EQ(fx.screenText(10, 12, 11), "WifeC Jones");
    EXPECT_EQ(fx.screenText(16, 68, 10), "1 marriage");
    EXPECT_EQ(row(17), " F1 to keep this wife, TAB to see FIRST wife, ENTER to add new wife. F7=abort");

    keys().line("1").press(keys::Tab, 3).press(keys::Enter);     // round to the first, then a new wife
    keys().line("WifeD Brown").press(keys::F1).press(keys::F1);   // wife, then save the marriage
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    john.spouses[3] = RecordRef::to(4);
    PersonRecord wifeD = person(5, "WifeD Brown", 'F');
    wifeD.spouses[0] = RecordRef::to(4);
    const std::string famlfile = fx.dataFile("FAMLFILE.DT4");
    EXPECT_EQ(famlfile.substr(0, 230), john.toBytes());
    EXPECT_EQ(famlfile.substr(4 * 230), wifeD.toBytes());
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4").substr(3 * 98), marriage(4, 1, 5).toBytes());
}

// Husband and wife chosen by number who are married already: their marriage
// is found and kept, no second one is made.
TEST_F(AddFamilyTest, CoupleAlreadyMarriedKeepsTheirMarriage) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, mary}, {marriage(1, 1, 2)});
    keys().line("1").press(keys::Enter);                 // one marriage: Enter asks for a new wife
    keys().line("2").press(keys::Enter);                 // she is his wife already: Push Enter
    keys().line("Sam Smith").type("m").press(keys::F1);  // a child
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_TRUE(fx.console.everShown(17, 1, " Push F1 to keep this wife,  ENTER to add a new wife. F7 to abort.  "));
    EXPECT_TRUE(fx.console.everShown(20, 1, " Found a marriage for this couple already in the file.  Push Enter  "));
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 1, 2, {3}).toBytes());
    PersonRecord sam = person(3, "Sam Smith", 'M');
    sam.parents = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), john.toBytes() + mary.toBytes() + sam.toBytes());
}

// Eight marriages: a husband cannot take a ninth wife, a wife cannot take a
// ninth husband; nothing is written either way.
TEST_F(AddFamilyTest, EightMarriagesAreTheLimitForHusbandAndWife) {
    PersonRecord man = person(1, "Henry Tudor", 'M');
    PersonRecord woman = person(2, "Liz Taylor", 'F');
    std::vector<PersonRecord> persons{man, woman};
    std::vector<MarriageRecord> marriages;
    for (int i = 0; i < 8; ++i) {
        const int husbandOfHers = 3 + 2 * i, wifeOfHis = 4 + 2 * i;
        persons[0].spouses[static_cast<std::size_t>(i)] = RecordRef::to(2 * i + 1);
        persons[1].spouses[static_cast<std::size_t>(i)] = RecordRef::to(2 * i + 2);
        PersonRecord h = person(husbandOfHers, "Husband " + std::to_string(i), 'M');
        h.spouses[0] = RecordRef::to(2 * i + 2);
        PersonRecord w = person(wifeOfHis, "Wife " + std::to_string(i), 'F');
        w.spouses[0] = RecordRef::to(2 * i + 1);
        persons.push_back(h);
        persons.push_back(w);
        marriages.push_back(marriage(2 * i + 1, 1, wifeOfHis));
        marriages.push_back(marriage(2 * i + 2, husbandOfHers, 2));
    }
    fx.writeFamilies(persons, marriages);
    const std::string before = fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4");

    keys().line("1").press(keys::Enter);                          // his marriages: Enter for a ninth wife
    keys().press(keys::Enter);                                    // refused; the form starts again: leave
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(25, 1, "This person already has the maximum of 8 wives."));

    keys().line("Adam New").press(keys::F1).line("2").press(keys::F1);  // a new man, her as the wife
    keys().press(keys::Enter);                                          // the key the refusal waits for
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(25, 1, "Sorry, but wife already has the maximum of 8 husbands  "));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4"), before);
    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"), "");
    EXPECT_EQ(fx.st.next.marriage, 17);
}
