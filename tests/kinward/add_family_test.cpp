// Add family driven on the headless console: what the form shows and the
// exact bytes it leaves in the five data files.
#include <gtest/gtest.h>

#include "kinward/add_family.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

std::string pad(std::string_view s, std::size_t n) { return FitField(s, n); }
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
            const FamilyHandover h = AddFamily(fx.st, husband);
            EXPECT_EQ(fx.console.keysLeft(), 0u) << "keys left over; screen:\n" << screen();
            return h;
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

// The 24th child takes the last slot; then the form allows no more and only
// F1 leaves. A couple with 24 children is told so at once.
TEST_F(AddFamilyTest, TwentyFourChildrenAreTheLimit) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    std::vector<PersonRecord> persons{john, mary};
    MarriageRecord m = marriage(1, 1, 2);
    for (int i = 0; i < 23; ++i) {
        PersonRecord kid = person(3 + i, "Kid" + std::to_string(i + 1) + " Smith", 'F');
        kid.parents = RecordRef::to(1);
        persons.push_back(kid);
        m.children[static_cast<std::size_t>(i)] = RecordRef::to(3 + i);
    }
    fx.writeFamilies(persons, {m});

    keys().line("1").press(keys::F1);                                // keep his one marriage
    keys().line("Last Smith").type("f").press(keys::F1);             // child 24
    keys().type("x").press(keys::F1);                                // only F1 gets out
    keys().line("1").press(keys::F1);                                // the same couple again: full
    keys().press(keys::F1).press(keys::Enter);
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);

    EXPECT_TRUE(fx.console.everShown(17, 34, " Child #24"));
    EXPECT_TRUE(fx.console.everShown(25, 1, "You have reached the limit of 24 children for this marriage.   Push F1"));
    EXPECT_TRUE(fx.console.everShown(25, 1, "This couple already has the max of 24 children    "));
    // Under the limit messages the child area is empty: no name, no fields, no number.
    int limitShots = 0;
    for (const Page& p : fx.console.shots) {
        const std::string bottom = p.rowText(25);
        if (bottom.rfind("You have reached the limit", 0) != 0 && bottom.rfind("This couple already has", 0) != 0) continue;
        ++limitShots;
        EXPECT_EQ(p.rowText(17), "");
        EXPECT_EQ(p.text(18, 1, 11), std::string(11, ' '));
        for (int r = 18; r <= 23; ++r) {
            EXPECT_EQ(p.text(r, 12, 15), std::string(15, ' ')) << "row " << r;
            EXPECT_EQ(p.rowText(r).find("Smith"), std::string::npos) << "row " << r;
        }
        EXPECT_EQ(p.text(18, 53, 5), std::string(5, ' '));
    }
    EXPECT_GE(limitShots, 2);
    m.children[23] = RecordRef::to(26);
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), m.toBytes());
    PersonRecord last = person(26, "Last Smith", 'F');
    last.parents = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4").substr(25 * 230), last.toBytes());
    EXPECT_EQ(fx.st.next.person, 27);
}

// F5 on a new husband writes him at once with his message line; abandoning
// the family with F7 leaves him in the files without a marriage.
TEST_F(AddFamilyTest, MessageLinesWriteTheNewPersonWhoStaysAfterF7) {
    keys().line("John Smith").press(keys::F5);           // F5 in the Born date
    keys().line("Born in a barn").press(keys::Enter);    // line 1, then a blank line 2 ends
    keys().press(keys::F1);                              // back in the Born date: to the wife
    keys().type("Mary").press(keys::F7);                 // F7 drops the family
    keys().press(keys::Enter);
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);

    EXPECT_TRUE(fx.console.everShown(17, 1, " Husband  "));
    EXPECT_TRUE(fx.console.everShown(17, 12, "Message lines for"));
    EXPECT_TRUE(fx.console.everShown(17, 50, "John Smith"));
    EXPECT_TRUE(fx.console.everShown(18, 2, "Born in a barn"));
    EXPECT_TRUE(fx.console.everShown(2, 2, "*"));
    PersonRecord john = person(1, "John Smith", 'M');
    john.messages[0] = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), john.toBytes());
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), "1    1    " + pad("Born in a barn", 78) + "*\r\n");
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "SMITHJOHN ");
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), "");
}

class AddFamilyWithoutCheckFields : public AddFamilyTest {
protected:
    AddFamilyWithoutCheckFields()
        : AddFamilyTest([](Options& o) {
              o.setNumber(Setting::ScreenEffects, 0);
              o.setNumber(Setting::CheckField, 0);
          }) {}
};

// "=" recalls the last place of the same event kind; a quote or apostrophe
// copies the nearest place above (the wife looks at the husband, the
// marriage at the wife first). Check fields are not visited.
TEST_F(AddFamilyWithoutCheckFields, PlaceShortcutsFillPlacesFromTheRunAndTheFormAbove) {
    keys().line("John Smith").press(keys::Enter, 5).type("Hull").press(keys::F1);  // Died place
    keys().line("Mary Jones").press(keys::Enter).line("\"").press(keys::Enter).type("Bath").press(keys::F1);
    keys().press(keys::Enter).type("'").press(keys::F1);                           // Married place
    keys().line("Tom Smith").type("m").press(keys::Enter, 5).type("=").press(keys::F1);  // Died place
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"),
              records({location(1, 1, "Hull", "", '3'), location(2, 2, "Hull", "", '1'), location(3, 2, "Bath", "", '2'),
                       location(4, 1, "Bath", "", '6'), location(5, 3, "Hull", "", '3')}));
    const std::string famlfile = fx.dataFile("FAMLFILE.DT4");
    EXPECT_EQ(famlfile.substr(2 * 230 + 94, 2), RecordRef::encode(5));  // Tom's Died place
}

// A child who is the husband or the wife, or has other parents, is refused
// and nothing is written.
TEST_F(AddFamilyTest, ChildRefusedWhenASpouseOrWithOtherParents) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord kim = person(3, "Kim Brown", 'F');
    kim.parents = RecordRef::to(2);
    PersonRecord bob = person(4, "Bob Brown", 'M');
    bob.spouses[0] = RecordRef::to(2);
    PersonRecord ann = person(5, "Ann Brown", 'F');
    ann.spouses[0] = RecordRef::to(2);
    fx.writeFamilies({john, mary, kim, bob, ann}, {marriage(1, 1, 2), marriage(2, 4, 5, {3})});
    const std::string before = fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4");

    keys().line("1").press(keys::F1);
    keys().line("2").press(keys::Enter);            // the wife as child; a key after the message
    keys().line("Kim Brown").press(keys::F1);        // offered by name, accepted: she has parents
    keys().press(keys::Enter);
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_TRUE(fx.console.everShown(25, 1, "A person can not be a child of himself or herself.  "));
    EXPECT_TRUE(fx.console.everShown(25, 1, "Child already has parents assigned. Can't add here until deleted from #4"));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4"), before);
    EXPECT_EQ(fx.console.tones(), 1);
}

// A child named by number is confirmed, then linked; a new child's sex takes
// M, F or ? only; "?" is stored as it is. Ctrl-A in the last field marks
// the child adopted.
TEST_F(AddFamilyTest, ChildrenByNumberAndNewWithSexAndAdoption) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord orphan = person(3, "Olly Twist", 'M');
    orphan.reservedText = "KEEP MY BYTE";
    fx.writeFamilies({john, mary, orphan}, {marriage(1, 1, 2)});

    keys().line("1").press(keys::F1);
    keys().line("3").press(keys::F1).press(keys::F1);     // confirm, then save from the Born date
    keys().line("Pat Smith").type("x").type("?");         // "x" is refused
    keys().press(keys::Up, 1).press(keys::Down);          // from Born date Up to sex and back
    keys().press(keys::Tab, 16).press(keys::CtrlA).press(keys::Enter);  // to Occupation, adopted
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_TRUE(fx.console.everShown(25, 1, "Push F1 if this is the right person or F7 if it is not the right person."));
    EXPECT_TRUE(fx.console.everShown(25, 1, "Type an M for male or a F for female  "));
    EXPECT_TRUE(fx.console.everShown(24, 70, "Adopted"));
    EXPECT_TRUE(fx.console.everShown(24, 1, " Previous child was: Olly Twist"));
    orphan.parents = RecordRef::to(1);
    PersonRecord pat = person(4, "Pat Smith", '?');
    pat.parents = RecordRef::to(1);
    pat.adopted = 'A';
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4").substr(2 * 230), orphan.toBytes() + pat.toBytes());
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 1, 2, {3, 4}).toBytes());
    EXPECT_GE(fx.console.beeps(), 1);
}

// A new name that exists already is offered back with the tone; TAB past the
// only match makes the new person. *UNKNOWN is never looked up: two of
// them are two persons.
TEST_F(AddFamilyTest, ExistingNameIsOfferedBackAndUnknownIsAlwaysNew) {
    fx.writeFamilies({person(1, "John Smith", 'M')}, {});
    keys().line("John Smith").press(keys::Tab);     // offered; TAB: not him
    keys().press(keys::F1);                          // a new John Smith, to the wife
    keys().line("*UNKNOWN").press(keys::F1).press(keys::F1);
    keys().press(keys::Enter).press(keys::F1);
    keys().line("*UNKNOWN").press(keys::F1).line("*UNKNOWN").press(keys::F1).press(keys::F1);
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_TRUE(fx.console.everShown(25, 1, " Push F1 if this IS correct Husband or TAB if this is NOT the correct person."));
    EXPECT_TRUE(fx.console.everShown(2, 53, "1    "));
    EXPECT_EQ(fx.console.tones(), 1);
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "SMITHJOHN SMITHJOHN *UNKN*UNKN*UNKN*UNKN*UNKN*UNKN");
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 2, 3).toBytes() + marriage(2, 4, 5).toBytes());
}

// Refusals in the husband's name field: a woman's number, a number beyond
// the file, a name not found after F8. Each is edited again; a cleared field
// leaves.
TEST_F(AddFamilyTest, HusbandFieldRefusesWrongSexBadNumbersAndUnknownNames) {
    fx.writeFamilies({person(1, "Mary Jones", 'F')}, {});
    keys().line("1");
    keys().press(keys::Esc).line("2");
    keys().press(keys::Esc).type("Nobody Here").press(keys::F8);
    keys().press(keys::Esc).press(keys::Enter);
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(2, 12, "Mary Jones"));
    EXPECT_TRUE(fx.console.everShown(2, 52, "(1    )"));
    EXPECT_TRUE(fx.console.everShown(25, 1, " That person is not a male"));
    EXPECT_TRUE(fx.console.everShown(25, 1, "Invalid number"));
    EXPECT_TRUE(fx.console.everShown(25, 1, " That name not found"));
    EXPECT_TRUE(fx.console.everShown(25, 1, pad(" Type existing name + F8, or number, or new name, or ESC & Enter if finished.  ", kColumns)));
    EXPECT_EQ(fx.console.beeps(), 3);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), person(1, "Mary Jones", 'F').toBytes());
}

// A spouse slot naming a marriage that does not name him back: the
// invalid-data stop, with nothing written.
TEST_F(AddFamilyTest, DamagedSpouseLinkEndsTheProgramWithoutWriting) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, person(2, "Bob Other", 'M'), person(3, "Mary Jones", 'F')}, {marriage(1, 2, 3)});
    const std::string before = fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4");
    keys().line("1").press(keys::Enter);
    EXPECT_THROW(AddFamily(fx.st, 0), ProgramEnd);
    EXPECT_EQ(fx.screenText(25, 1, kColumns), pad(kInvalidDataMessage, kColumns));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4"), before);
    EXPECT_FALSE(fx.st.files.isOpen());
}

// The person file is full: a new name goes back to the menu, nothing written.
TEST_F(AddFamilyTest, NewPersonBeyondTheLimitIsRefused) {
    fx.st.files.setNext({kMaxPersons + 1, fx.st.next.marriage, fx.st.next.message, fx.st.next.location});
    keys().line("John Smith");
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(25, 1, "TOO MANY NAMES"));
    EXPECT_TRUE(fx.console.everShown(2, 53, "18021"));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), "");
}

// An existing husband changed on the form (reached with Up from the wife's
// name) is written back with every byte the form does not show kept.
TEST_F(AddFamilyTest, ExistingHusbandIsRewrittenKeepingWhatTheFormDoesNotShow) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.events[PersonRecord::Born].place = RecordRef::to(1);
    john.parents = RecordRef::to(7);
    john.messages[2] = RecordRef::to(4);
    john.reservedText = "RESERVED_TXT";
    john.reserved215 = "ABCDEF";
    john.secondParents = RecordRef::to(9);
    john.secondAdopted = 'A';
    john.reserved225 = "zz";
    fx.writeFamilies({john}, {});
    kwtest::writeFile(fx.dir.file("LOCATEFL.DT4"), location(1, 1, "Leeds", "", '1'));
    fx.restart();

    keys().line("1");                                  // no marriages: straight to the wife
    keys().press(keys::Up);                            // blank wife, Up: his Occupation
    keys().type("Miller").press(keys::Up, 15);         // then up to his Born place
    keys().press(keys::Esc).type("York").press(keys::F1);
    keys().line("Mary Jones").press(keys::F1).press(keys::F1);
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    john.occupation = pad("Miller", 25);
    john.spouses[0] = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4").substr(0, 230), john.toBytes());
    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"), location(1, 1, "York", "", '1'));
    EXPECT_TRUE(fx.console.everShown(2, 2, "*"));
}

// F9 lists the family's children; F6 hands over to Modify, which this
// version does not have yet: the menu says so.
TEST_F(AddFamilyTest, ChildrenListAndTheHandOverToModify) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord tom = person(3, "Tom Smith", 'M');
    tom.parents = RecordRef::to(1);
    tom.events[PersonRecord::Born].date = pad(" 1-Jan-1980", 15);
    fx.writeFamilies({john, mary, tom}, {marriage(1, 1, 2, {3})});
    keys().line("1").press(keys::F1);
    keys().press(keys::F9).press(keys::Enter);
    keys().press(keys::F6);
    EXPECT_EQ(run().to, FamilyHandover::To::Modify);
    EXPECT_TRUE(fx.console.everShown(17, 34, " Children  "));
    EXPECT_TRUE(fx.console.everShown(18, 2, name40("Tom Smith") + "  1-Jan-1980     (3)"));
    EXPECT_TRUE(fx.console.everShown(25, 1, "Push Enter to continue "));
    EXPECT_TRUE(fx.console.everShown(17, 34, " Child #2"));
    EXPECT_TRUE(fx.console.everShown(18, 4, "Child 2:"));
}

class AddFamilyWithEffects : public AddFamilyTest {
protected:
    AddFamilyWithEffects()
        : AddFamilyTest([](Options& o) {
              o.setText(TextSetting::BaptizedLabel, "Christen:");
              o.setText(TextSetting::MarriageOtherLabel, "Divorced:");
          }) {}
};

// With screen effects the labels go into the off-screen page and come in
// with the form.
TEST_F(AddFamilyWithEffects, UserLabelsComeInWithTheForm) {
    runUntilKeysEnd();
    EXPECT_EQ(fx.screenText(4, 3, 9), "Christen:");
    EXPECT_EQ(fx.screenText(12, 3, 9), "Christen:");
    EXPECT_EQ(fx.screenText(19, 3, 9), "Divorced:");
    EXPECT_EQ(fx.st.display.offscreen().text(4, 3, 9), "Christen:");
    EXPECT_EQ(row(25), " Type existing name + F8, or number, or new name, or just Enter if finished.");
}

// The wife's name may not be left blank; Up from it goes back to the
// husband's last field; F7 there drops the family.
TEST_F(AddFamilyTest, WifeNameIsRequiredAndF7DropsTheFamily) {
    keys().line("John Smith").press(keys::F1);
    keys().press(keys::Enter);                  // refused
    keys().press(keys::Up).type("Miller");      // his Occupation
    keys().press(keys::F1).press(keys::F7);     // back at the wife: F7
    keys().press(keys::Enter);
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(25, 1, "Name or number required"));
    EXPECT_TRUE(fx.console.everShown(25, 1, pad(" Type existing name + F8, or number, or new name.", kColumns)));
    EXPECT_TRUE(fx.console.everShown(25, 1, pad(" Type existing name + F8, or number, or new name, or F7 to abort.  ", kColumns)));
    EXPECT_TRUE(fx.console.everShown(8, 40, "Miller"));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), "");
    EXPECT_EQ(fx.console.beeps(), 1);
}

// A name match is held to the same rule as a code number: the husband's
// field takes only a man and the wife's only a woman. A woman taken as a
// husband would make her marriages look damaged and the new one would break
// the links' rule.
TEST_F(AddFamilyTest, NameMatchOfTheWrongSexIsRefusedLikeANumber) {
    PersonRecord mary = person(1, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord bob = person(2, "Bob Brown", 'M');
    bob.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({mary, bob}, {marriage(1, 2, 1)});
    const std::string before = fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4");

    keys().line("Mary Jones").press(keys::F1);              // offered, accepted: not a man
    keys().press(keys::Esc).line("Adam New").press(keys::F1);
    keys().type("Bob Brown").press(keys::F8).press(keys::F1);  // offered, accepted: not a woman
    keys().press(keys::F7).press(keys::Enter);               // drop the family, leave
    EXPECT_EQ(run().to, FamilyHandover::To::Menu);
    EXPECT_TRUE(fx.console.everShown(25, 1, " That person is not a male"));
    EXPECT_TRUE(fx.console.everShown(25, 1, " That person is not a female"));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4"), before);
}

// What the user changes on an existing husband is written even when the
// wife he then names shares a marriage with him already (no marriage is
// made, so the marriage save does not write him).
TEST_F(AddFamilyTest, ChangesToAnExistingHusbandAreKeptWhenTheCoupleIsFound) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, mary}, {marriage(1, 1, 2)});
    keys().line("1").press(keys::Enter);               // his one marriage: Enter for a new wife
    keys().press(keys::Up).type("Miller").press(keys::F1);  // blank wife, Up: his Occupation
    keys().line("2").press(keys::Enter);               // she is his wife already: Push Enter
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    john.occupation = pad("Miller", 25);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), john.toBytes() + mary.toBytes());
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 1, 2).toBytes());
}

// Once the marriage is written, the wife's changes are written when the user
// leaves her fields upwards for the husband's, not only forwards.
TEST_F(AddFamilyTest, ChangesToTheWifeAreKeptWhenLeavingHerFieldsUpwards) {
    keys().line("John Smith").press(keys::F1).line("Mary Jones").press(keys::F1).press(keys::F1);
    keys().press(keys::Up).type("Weaver");            // blank child, Up: her Occupation
    keys().press(keys::Up, 18);                       // up through her fields to his Occupation
    keys().press(keys::F1);                           // his fields done: the children again
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    mary.occupation = pad("Weaver", 25);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4").substr(230), mary.toBytes());
}

// A couple found through a slot value they share, whose marriage names
// another wife: the invalid-data stop, nothing written, no child linked.
TEST_F(AddFamilyTest, SharedMarriageNamingAnotherWifeEndsTheProgram) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord ann = person(3, "Ann Other", 'F');
    ann.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, mary, ann}, {marriage(1, 1, 3)});
    const std::string before = fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4");
    keys().line("1").press(keys::Enter);  // his marriage (to Ann): Enter for a new wife
    keys().line("2");                     // Mary's slot names the same marriage
    keys().press(keys::Enter);            // the key the stop waits for
    EXPECT_THROW(AddFamily(fx.st, 0), ProgramEnd);
    EXPECT_EQ(fx.screenText(25, 1, kColumns), pad(kInvalidDataMessage, kColumns));
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4") + fx.dataFile("MARRFILE.DT4"), before);
}

// A refused name clears the area for the next try, but the sex the field
// stands for stays shown: "M" for the husband, "F" for the wife.
TEST_F(AddFamilyTest, RefusedNamesLeaveTheSexOfTheField) {
    fx.writeFamilies({person(1, "Mary Jones", 'F'), person(2, "Bob Brown", 'M')}, {});
    keys().line("1");                                        // a woman: refused
    runUntilKeysEnd();
    EXPECT_TRUE(fx.console.everShown(25, 1, " That person is not a male"));
    EXPECT_EQ(fx.screenText(2, 75, 1), "M");
    keys().press(keys::Esc).line("Adam New").press(keys::F1);
    keys().line("2");                                        // a man as the wife: refused
    runUntilKeysEnd();
    EXPECT_TRUE(fx.console.everShown(25, 1, " That person is not a female"));
    EXPECT_EQ(fx.screenText(10, 75, 1), "F");
}

// The match tone sounds once per child's name field, also when the user
// comes back to the name from the sex field and the name is offered again.
TEST_F(AddFamilyTest, MatchToneSoundsOncePerChild) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, mary, person(3, "Tom Smith", 'M')}, {marriage(1, 1, 2)});
    keys().line("1").press(keys::F1);                         // keep the marriage
    keys().line("Tom Smith").press(keys::Tab).type("m");      // offered with the tone; a new Tom
    keys().press(keys::Up).press(keys::Up);                   // Born date, sex, back to the name
    keys().press(keys::Enter).press(keys::Tab).type("m").press(keys::F1);  // offered again, silently
    keys().line("Tom Smith").press(keys::Tab, 2).type("m").press(keys::F1);  // next child, two Toms: one tone
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_EQ(fx.console.tones(), 2);
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 1, 2, {4, 5}).toBytes());
}

// F5 on a new wife before the new husband is written gives her the next
// number; the husband's number shown is then the one he will take.
TEST_F(AddFamilyTest, WifeWrittenFirstMovesTheHusbandsShownNumber) {
    keys().line("John Smith").press(keys::F1);
    keys().line("Mary Jones").press(keys::F5).press(keys::Enter);  // no lines typed
    keys().press(keys::F1);                                        // to the marriage
    runUntilKeysEnd();
    EXPECT_EQ(fx.screenText(10, 53, 5), "1    ");
    EXPECT_EQ(fx.screenText(2, 53, 5), "2    ");
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "JONESMARY ");
}

// With more than 7 children, F9 lists children 8 to 14 in the right half.
// Neither half writes into the other and every child's number shows: the
// left half keeps name (cut to 15), birth date and number in columns 2 to
// 40, the right half name (cut to 29) and number in columns 42 to 78. Two
// slots name persons past the end of the file, for numbers of five digits.
TEST_F(AddFamilyTest, ChildrenListShowsEveryNumberInTwoHalves) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    std::vector<PersonRecord> persons{john, mary};
    MarriageRecord m = marriage(1, 1, 2);
    const std::string longName = "Bartholomew Montgomery-Smithson Jr";  // 34 characters
    int next = 3;
    for (int i = 1; i <= 12; ++i) {
        int number = next;
        if (i == 7) number = 18020;
        else if (i == 12) number = 10001;
        else {
            PersonRecord kid = person(next++, "Kid" + std::to_string(i) + " " + longName, 'M');
            kid.parents = RecordRef::to(1);
            kid.events[PersonRecord::Born].date = pad(" 1-Jan-19" + std::to_string(80 + i), 15);
            persons.push_back(kid);
        }
        m.children[static_cast<std::size_t>(i - 1)] = RecordRef::to(number);
    }
    fx.writeFamilies(persons, {m});
    keys().line("1").press(keys::F1).press(keys::F9);
    runUntilKeysEnd();

    struct Entry {
        int row, col;
        std::string text;
    };
    const std::string blankDate(15, ' ');
    const Entry entries[] = {
        {18, 2, "Kid1 Bartholome  1-Jan-1981     (3)"},  {18, 42, "Kid8 Bartholomew Montgomery-S (9)"},
        {19, 2, "Kid2 Bartholome  1-Jan-1982     (4)"},  {19, 42, "Kid9 Bartholomew Montgomery-S (10)"},
        {20, 2, "Kid3 Bartholome  1-Jan-1983     (5)"},  {20, 42, "Kid10 Bartholomew Montgomery- (11)"},
        {21, 2, "Kid4 Bartholome  1-Jan-1984     (6)"},  {21, 42, "Kid11 Bartholomew Montgomery- (12)"},
        {22, 2, "Kid5 Bartholome  1-Jan-1985     (7)"},  {22, 42, std::string(29, ' ') + " (10001)"},
        {23, 2, "Kid6 Bartholome  1-Jan-1986     (8)"},
        {24, 2, std::string(15, ' ') + " " + blankDate + " (18020)"},
    };
    // Each row: its entries at their columns and nothing else.
    for (int r = 18; r <= 24; ++r) {
        std::string expected(kColumns, ' ');
        for (const Entry& e : entries)
            if (e.row == r) expected.replace(static_cast<std::size_t>(e.col - 1), e.text.size(), e.text);
        EXPECT_EQ(fx.screenText(r, 1, kColumns), expected) << "row " << r;
    }
    EXPECT_EQ(fx.screenText(17, 34, 11), " Children  ");
    EXPECT_EQ(row(25), "Push Enter to continue");
}

// Going back from a new child's fields to correct his name keeps what was
// typed for him; a person offered on the way and declined leaves nothing.
TEST_F(AddFamilyTest, CorrectingANewChildsNameKeepsHisFields) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    PersonRecord tim = person(3, "Tim Smith", 'M');
    tim.occupation = pad("Cooper", 25);
    tim.spouses[0] = RecordRef::to(7);
    fx.writeFamilies({john, mary, tim}, {marriage(1, 1, 2)});
    keys().line("1").press(keys::F1);                       // keep the marriage
    keys().line("Tim Smiht").type("f");                      // new, a girl
    keys().line("1990").line("Leeds");                       // Born date and place
    keys().press(keys::Up, 4);                               // from the check: place, date, sex, name
    keys().press(keys::Esc).line("Tim Smith").press(keys::Tab);  // Tim offered: not him
    keys().press(keys::Enter).press(keys::F1);               // her sex as typed; save
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    const PersonRecord saved = PersonRecord::parse(fx.dataFile("FAMLFILE.DT4").substr(3 * 230, 230));
    EXPECT_EQ(saved.name, name40("Tim Smith"));
    EXPECT_EQ(saved.sex, 'F');
    EXPECT_NE(saved.events[PersonRecord::Born].date.find("1990"), std::string::npos);
    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"), location(1, 4, "Leeds", "", '1'));
    EXPECT_EQ(saved.occupation, pad("", 25));
    EXPECT_TRUE(saved.spouses[0].none());
    EXPECT_EQ(saved.parents, RecordRef::to(1));
}

// F5 in a new child's sex field opens his message lines like his other
// fields do; the sex is asked again afterwards and the child keeps the
// number the lines gave him.
TEST_F(AddFamilyTest, MessageLinesFromTheChildsSexField) {
    PersonRecord john = person(1, "John Smith", 'M');
    john.spouses[0] = RecordRef::to(1);
    PersonRecord mary = person(2, "Mary Jones", 'F');
    mary.spouses[0] = RecordRef::to(1);
    fx.writeFamilies({john, mary}, {marriage(1, 1, 2)});
    keys().line("1").press(keys::F1);                          // keep the marriage
    keys().line("Pat Smith").press(keys::F5);                  // F5 at the sex question
    keys().type("Born at sea").press(keys::F1);                // one line, done
    keys().type("f").press(keys::F1);                          // her sex, saved
    keys().press(keys::Enter).press(keys::F1).press(keys::Enter);
    run();
    EXPECT_TRUE(fx.console.everShown(17, 12, "Message lines for"));
    EXPECT_TRUE(fx.console.everShown(18, 2, "Born at sea"));
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), "1    3    " + pad("Born at sea", 78) + "*\r\n");
    PersonRecord pat = person(3, "Pat Smith", 'F');
    pat.parents = RecordRef::to(1);
    pat.messages[0] = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4").substr(2 * 230), pat.toBytes());
    EXPECT_EQ(fx.dataFile("MARRFILE.DT4"), marriage(1, 1, 2, {3}).toBytes());
}
