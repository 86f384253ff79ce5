// Modify person run whole on the headless console, from the choosing prompt
// to the return, with the data files checked byte for byte afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/names_dates/names.h"
#include "support/family_tree_fixture.h"
#include "kinward/family_entry.h"
#include "kinward/modify_person.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

constexpr std::size_t kPerson = 230;
constexpr std::size_t kMarriage = 98;
constexpr std::size_t kLocation = 60;
constexpr std::size_t kName = 5;
constexpr std::size_t kBornDate = 45;
constexpr std::size_t kBornPlace = 60;
constexpr std::size_t kOccupation = 145;
constexpr std::size_t kSex = 170;
constexpr std::size_t kParents = 171;
constexpr std::size_t kSpouses = 173;
constexpr std::size_t kAdopted = 223;
constexpr std::size_t kMarriedPlace = 24;
constexpr std::size_t kOtherPlace = 41;
constexpr std::size_t kChildren = 47;

using kwtest::link;
using kwtest::patch;

// Three generations: Adam and Eve with John and Sam; John with Jane (three
// children) and with Dora (none); a second John Doe with no family.
struct Family {
    kwtest::KinwardFixture fx{[](Options& o) {
        o.setNumber(Setting::ScreenEffects, 0);
        o.setNumber(Setting::CheckField, 0);
        o.setNumber(Setting::OneCharNeedsEnter, 0);
        o.setNumber(Setting::DateFormat, 1);
        o.setNumber(Setting::Months, 1);
    }};
    kwtest::FamilyTree t{fx.st.files};
    int john = t.person("John Doe", 'M', "04-May-1954");
    int jane = t.person("Jane Roe", 'F');
    int amy = t.person("Amy Doe", 'F');
    int ben = t.person("Ben Doe", 'M');
    int cal = t.person("Cal Doe", 'M');
    int dora = t.person("Dora Fox", 'F');
    int adam = t.person("Adam Doe", 'M');
    int eve = t.person("Eve Doe", 'F');
    int sam = t.person("Sam Doe", 'M');
    int otherJohn = t.person("John Doe", 'M');
    int parents = t.marry(adam, eve, {john, sam});
    int withJane = t.marry(john, jane, {amy, ben, cal});
    int withDora = t.marry(john, dora);

    Family() {
        fx.host.date = {2024, 5, 3};
        ready();
    }
    // The name keys of the persons written, and the counters, as a run finds them.
    void ready() {
        for (int n = 1; n < fx.st.files.nextNumbers().person; ++n)
            EXPECT_TRUE(fx.st.storeNameKey(n, fx.st.files.readPerson(n).name));
        fx.restart();
    }
    KeyScript& keys() { return fx.console.script(); }
    // Runs Modify; empty when the key script ran out first (the screen stays as it was then).
    std::optional<FamilyHandover> run() {
        try {
            return ModifyPerson(fx.st);
        } catch (const ScriptEnded&) {
            return std::nullopt;
        }
    }
    std::string text(int row, int col, int len) const { return fx.screenText(row, col, len); }
    std::string row(int r) const { return fx.console.page().rowText(r); }
    std::string file(std::string_view name) const { return fx.dataFile(std::string(name)); }
};

// Arrows, as the prompts open.
const std::string kArrows = "\x18 or \x19";

// A screen row built from texts at their columns, trailing blanks removed.
std::string rowWith(std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::string line(80, ' ');
    for (auto [col, text] : texts) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

const std::string kLine3(3, '\xC4');

}  // namespace

TEST(ModifyPerson, ShowsPersonParentsMarriageAndChildrenThenF9GoesRound) {
    Family f;
    f.keys().line("1");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.text(2, 12, 40), FitField("John Doe", 40));
    EXPECT_EQ(f.text(2, 75, 1), "M");
    EXPECT_EQ(f.text(8, 70, 10), "Age: 69   ");  // born 04-May-1954, today 03-May-2024
    EXPECT_EQ(f.row(10), rowWith({{5, "Father:"}, {12, "Adam Doe"}, {53, "(7)"}}));
    EXPECT_EQ(f.row(11), rowWith({{5, "Mother:"}, {12, "Eve Doe"}, {53, "(8)"}}));
    EXPECT_EQ(f.row(13), rowWith({{5, "Spouse:"}, {12, "Jane Roe"}, {53, "(2)"}, {61, " # 1 of 2 wives"}}));
    EXPECT_EQ(f.row(17), "  Child 1: Amy Doe (3)");
    EXPECT_EQ(f.row(19), "  Child 3: Cal Doe (5)");
    EXPECT_EQ(f.row(24), " R=Rearrange children   W=rearrange spouses   D=Delete child   X=delete Spouse");
    EXPECT_EQ(f.row(25), kArrows + " to modify person, F9 for next spouse, F6 goto Add, F1 if finished.");

    Family g;
    g.keys().line("1").press(keys::F9);
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.row(13), rowWith({{5, "Spouse:"}, {12, "Dora Fox"}, {53, "(6)"}, {61, " # 2 of 2 wives"}}));
    EXPECT_EQ(g.row(17), "");  // no children and no message lines
    EXPECT_EQ(g.row(24), " F=goto Father   M=goto Mother   S=goto Spouse   X=delete spouse   W=rearrange");

    Family h;
    h.keys().line("1").press(keys::F9).press(keys::PgDn);  // after the last marriage comes the first
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.text(13, 12, 8), "Jane Roe");
    EXPECT_EQ(h.text(13, 61, 15), " # 1 of 2 wives");
    EXPECT_EQ(h.text(17, 3, 16), "Child 1: Amy Doe");
}

TEST(ModifyPerson, OneMarriageAndNoMarriagePromptsAndTheAgeOnTheBirthday) {
    Family f;
    f.fx.host.date = {2024, 5, 4};
    f.keys().line("2");  // Jane: one husband
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(13), rowWith({{5, "Spouse:"}, {12, "John Doe"}, {53, "(1)"}}));
    EXPECT_EQ(f.row(25), kArrows + " to modify person, or F M S # O Y R W D X, F6 goto Add, or F1 if done.");

    Family g;
    g.fx.host.date = {2024, 5, 4};
    g.keys().line("9").press(keys::F9);  // Sam: no marriage, F9 does nothing
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.row(13), "    Spouse:");
    EXPECT_EQ(g.row(25), kArrows + " to modify person, or F M S # O Y R W D X, or F1 if done.");
    EXPECT_EQ(g.fx.console.beeps(), 0);

    Family h;
    h.fx.host.date = {2024, 5, 4};
    h.keys().line("1");
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.text(8, 70, 7), "Age: 70");
}

TEST(ModifyPerson, NumbersAndNamesAtTheChoosingPrompt) {
    struct Case {
        const char* typed;
        std::string name;  // shown at row 2; empty: nobody chosen
    } cases[] = {
        {"4", "Ben Doe"},   {"#5", "Cal Doe"},  {".Jane Roe", "Jane Roe"}, {"Dora Fox", "Dora Fox"},
        {" 7", "Adam Doe"}, {"0", ""},          {"11", ""},                 {"#0", ""},
        {"Nobody Here", ""},
    };
    for (const Case& c : cases) {
        Family f;
        f.keys().line(c.typed);
        EXPECT_FALSE(f.run());
        if (c.name.empty()) {
            EXPECT_EQ(f.text(2, 12, 40), std::string(40, ' ')) << c.typed;
            EXPECT_EQ(f.row(25), "Type NUMBER or NAME to modify, or ESC then Enter if finished modifying.") << c.typed;
            EXPECT_EQ(f.fx.console.beeps(), 1) << c.typed;
        } else {
            EXPECT_EQ(f.text(2, 12, 40), FitField(c.name, 40)) << c.typed;
        }
    }
}

TEST(ModifyPerson, SeveralMatchesAreOfferedInTurn) {
    Family f;
    f.keys().line("John Doe");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(17), "  Push F1 if this is the correct person or TAB to continue search. F7=Abort");
    EXPECT_EQ(f.text(10, 12, 8), "Adam Doe");  // the first John, with his family

    // TAB goes to the second John, the last match, who is taken at once.
    Family g;
    g.keys().line("John Doe").press(keys::Tab);
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.text(10, 12, 7), "Unknown");
    EXPECT_EQ(g.row(25), kArrows + " to modify person, or F M S # O Y R W D X, or F1 if done.");

    // The first John's first child is adopted: her mark at column 2 does
    // not stay in front of the question.
    Family a;
    PersonRecord amy = a.fx.st.files.readPerson(a.amy);
    amy.adopted = 'A';
    ASSERT_TRUE(a.fx.st.files.writePerson(a.amy, amy));
    a.keys().line("John Doe");
    EXPECT_FALSE(a.run());
    EXPECT_EQ(a.row(17), "  Push F1 if this is the correct person or TAB to continue search. F7=Abort");

    Family h;
    h.keys().line("John Doe").press(keys::F1);
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.text(10, 12, 8), "Adam Doe");
    EXPECT_EQ(h.row(25), kArrows + " to modify person, F9 for next spouse, F6 goto Add, F1 if finished.");

    Family i;
    i.keys().line("John Doe").press(keys::F7);
    EXPECT_FALSE(i.run());
    EXPECT_EQ(i.text(2, 12, 8), std::string(8, ' '));
    EXPECT_EQ(i.row(25), "Type NUMBER or NAME to modify, or ESC then Enter if finished modifying.");
}

TEST(ModifyPerson, MovesStoreThePersonFirstAndShowTheRelative) {
    struct Case {
        const char* start;
        Key key;
        std::string shown;
    } cases[] = {
        {"1", keys::Char('f'), "Adam Doe"}, {"1", keys::Char('M'), "Eve Doe"},  {"1", keys::Char('s'), "Jane Roe"},
        {"1", keys::Char('y'), "Sam Doe"},  {"9", keys::Char('o'), "John Doe"}, {"1", keys::Char('n'), "Jane Roe"},
        {"2", keys::Char('p'), "John Doe"}, {"1", keys::Char('1'), "Amy Doe"},  {"1", keys::Char('3'), "Cal Doe"},
    };
    for (const Case& c : cases) {
        Family f;
        std::string persons = f.file(kPersonFileName);
        const int start = std::stoi(c.start);
        // The occupation typed before the move is on disk afterwards.
        f.keys().line(c.start).press(keys::Up);
        if (start == 1 || start == 2) f.keys().press(keys::Up, 4);  // back over the marriage's lines
        f.keys().type("Miller").press(keys::PgDn).press(c.key);
        EXPECT_FALSE(f.run());
        EXPECT_EQ(f.text(2, 12, 40), FitField(c.shown, 40)) << c.start << " " << c.key.ascii;
        patch(persons, kPerson, start, kOccupation, "Miller");
        EXPECT_EQ(f.file(kPersonFileName), persons) << c.start << " " << c.key.ascii;
    }
}

TEST(ModifyPerson, CommandsThatCannotRunBeepAndAsk) {
    struct Case {
        const char* start;
        Key key;
    } cases[] = {
        {"10", keys::Char('S')}, {"10", keys::Char('O')}, {"10", keys::Char('N')}, {"9", keys::Char('Y')},
        {"10", keys::Char('D')}, {"6", keys::Char('R')},  {"2", keys::Char('W')},  {"10", keys::Char('X')},
        {"1", keys::Char('4')},  {"10", keys::F6},
    };
    for (const Case& c : cases) {
        Family f;
        const std::string persons = f.file(kPersonFileName);
        f.keys().line(c.start).press(c.key);
        EXPECT_FALSE(f.run());
        EXPECT_EQ(f.fx.console.beeps(), 1) << c.start << " " << int(c.key.ascii) << " " << int(c.key.scan);
        EXPECT_EQ(f.text(25, 1, 6), kArrows) << c.start;
        EXPECT_EQ(f.text(2, 12, 40), FitField(f.fx.st.files.readPerson(std::stoi(c.start)).name, 40));
        EXPECT_EQ(f.file(kPersonFileName), persons);
    }
}

TEST(ModifyPerson, ALinkPastTheEndOfThePersonFileIsNotFollowed) {
    // Damaged files: a child slot, a husband field and a father naming
    // person 99 of a file of 10. Following such a link would store a blank
    // record far past the end of the file.
    struct Case {
        const char* start;
        Key key;
    } cases[] = {{"6", keys::Char('1')}, {"2", keys::Char('S')}, {"2", keys::F6}, {"9", keys::Char('F')}};
    for (const Case& c : cases) {
        Family f;
        f.t.editMarriage(f.withDora, [](MarriageRecord& m) { m.children[0] = RecordRef::to(99); });
        f.t.editMarriage(f.withJane, [](MarriageRecord& m) { m.husband = RecordRef::to(99); });
        f.t.editMarriage(f.parents, [](MarriageRecord& m) { m.husband = RecordRef::to(99); });
        f.ready();
        const std::string persons = f.file(kPersonFileName);
        // The refused key, then F1 stores the person still shown and Enter leaves.
        f.keys().line(c.start).press(c.key).press(keys::F1).press(keys::Enter);
        const std::optional<FamilyHandover> h = f.run();
        ASSERT_TRUE(h) << c.start << " " << int(c.key.ascii);
        EXPECT_EQ(h->to, FamilyHandover::To::Menu);
        EXPECT_EQ(f.fx.console.beeps(), 1) << c.start << " " << int(c.key.ascii);
        EXPECT_EQ(f.file(kPersonFileName), persons) << c.start << " " << int(c.key.ascii);
    }
}

// F or M without that parent: the advice stands while the next command is
// read, with no pause that would take the key, and goes once it is read.
TEST(ModifyPerson, NoParentsTellsToUseAddUntilTheNextCommand) {
    for (const char* letter : {"F", "m"}) {
        Family f;
        const std::string persons = f.file(kPersonFileName);
        f.keys().line("7").type(letter).press(keys::F9);
        EXPECT_FALSE(f.run());
        EXPECT_EQ(f.fx.console.beeps(), 1) << letter;
        EXPECT_EQ(f.fx.console.clockMs(), 0) << letter;
        EXPECT_EQ(f.fx.console.keysLeft(), 0u) << letter;
        EXPECT_EQ(f.text(2, 12, 8), "Adam Doe") << letter;  // still Adam, nothing written
        EXPECT_EQ(f.file(kPersonFileName), persons) << letter;
        // The photos as each command was asked for: before the letter, after it, after F9.
        std::vector<Page> asked;
        for (const Page& p : f.fx.console.shots)
            if (p.text(25, 1, 6) == kArrows && p.cursorRow == 25 && p.cursorCol == 78) asked.push_back(p);
        ASSERT_GE(asked.size(), 3u) << letter;
        const std::string adviceRow = rowWith({{5, "Father:"}, {12, "Unknown"}, {30, "to add parents, use the normal Add routine"}});
        const std::string plainRow = rowWith({{5, "Father:"}, {12, "Unknown"}});
        EXPECT_EQ(asked[0].rowText(10), plainRow) << letter;
        EXPECT_EQ(asked[1].rowText(10), adviceRow) << letter;
        EXPECT_EQ(asked[1].text(25, 78, 1), " ") << letter << ": the letter typed is not left on the prompt";
        EXPECT_EQ(asked.back().rowText(10), plainRow) << letter;
    }
}

TEST(ModifyPerson, F1StoresAndReturnsToThePromptAndEnterLeaves) {
    Family f;
    const std::string persons = f.file(kPersonFileName);
    const std::string alpha = f.file(kAlphaFileName);
    f.keys().line("1").press(keys::F1).press(keys::Enter);
    std::optional<FamilyHandover> h = f.run();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->to, FamilyHandover::To::Menu);
    EXPECT_EQ(f.file(kPersonFileName), persons);  // nothing typed: the same bytes
    EXPECT_EQ(f.file(kAlphaFileName), alpha);
    EXPECT_EQ(f.fx.console.keysLeft(), 0u);
}

TEST(ModifyPerson, F6HandsTheCoupleToAddWithTheHusbandFirst) {
    for (const char* start : {"1", "2"}) {
        Family f;
        f.keys().line(start).press(keys::F6);
        std::optional<FamilyHandover> h = f.run();
        ASSERT_TRUE(h) << start;
        EXPECT_EQ(h->to, FamilyHandover::To::Add);
        EXPECT_EQ(h->husband, 1) << start;
    }
}

TEST(ModifyPerson, EditedFieldsGoToDiskWithPlacesBeforeTheKey) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    std::string alpha = f.file(kAlphaFileName);
    // Sam: new name, born date typed as digits, a born place.
    f.keys().line("9").press(keys::Down).press(keys::Esc).type("Samuel Doe").press(keys::Tab);
    f.keys().press(keys::Tab);                                        // sex
    f.keys().press(keys::Esc).type("050455").press(keys::Tab);        // born date
    f.keys().type("Boston").press(keys::F1).press(keys::Enter);       // born place, F1 stores
    std::optional<FamilyHandover> h = f.run();
    ASSERT_TRUE(h);
    patch(persons, kPerson, 9, kName, FitField("Samuel Doe", 40));
    patch(persons, kPerson, 9, kBornDate, FitField(" 4-May-1955", 15));  // lower-case months pad with a blank
    patch(persons, kPerson, 9, kBornPlace, link(1));
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.file(kLocationFileName), "1    9    " + FitField("Boston", 40) + "     1 *\r\n");
    patch(alpha, 10, 9, 0, NameKey("Samuel Doe"));
    EXPECT_EQ(f.file(kAlphaFileName), alpha);
}

TEST(ModifyPerson, ABlankNameOrASexOtherThanMFOrQuestionIsRefused) {
    Family f;
    const std::string persons = f.file(kPersonFileName);
    f.keys().line("9").press(keys::Down).press(keys::Esc).press(keys::Tab);  // blank name: refused
    f.keys().press(keys::Tab).type("x");                                    // "x": refused
    f.keys().press(keys::Esc).press(keys::F1);                              // blank sex: refused
    f.keys().type("?").press(keys::F1).press(keys::Enter);
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.fx.console.beeps(), 3);
    std::string want = persons;
    patch(want, kPerson, 9, kSex, "?");
    EXPECT_EQ(f.file(kPersonFileName), want);
}

TEST(ModifyPerson, AMarriedPersonKeepsTheSideOfTheMarriages) {
    // A married man stays "M" and a married woman stays on the wife's side
    // ("F" or "?"), or her marriages would no longer name her; the unmarried
    // change freely.
    const std::string husbandStays = " A husband in a marriage stays M; to change it, delete the marriage (X) first.";
    const std::string wifeIsNotM = " A wife in a marriage can not be M; to change it, delete the marriage (X) first.";
    const std::string fieldsPrompt = kArrows + " to change fields, F5 for message lines, F1 if finished with this person";
    struct Case {
        const char* start;
        const char* typed;
        char stored;  // the sex on disk afterwards
        int beeps;
        std::string why;  // on the prompt line for a moment; empty when accepted
    } cases[] = {
        {"1", "F", 'M', 1, husbandStays}, {"1", "?", 'M', 1, husbandStays}, {"2", "M", 'F', 1, wifeIsNotM},
        {"2", "?", '?', 0, ""},           {"9", "f", 'F', 0, ""},           {"9", "?", '?', 0, ""},
    };
    for (const Case& c : cases) {
        Family f;
        std::string persons = f.file(kPersonFileName);
        // A refused sex is asked again, so F1 ends in the sex field or, when accepted, in the born date.
        f.keys().line(c.start).press(keys::Down).press(keys::Tab).type(c.typed).press(keys::F1).press(keys::Enter);
        ASSERT_TRUE(f.run()) << c.start << c.typed;
        EXPECT_EQ(f.fx.console.beeps(), c.beeps) << c.start << c.typed;
        const auto& shots = f.fx.console.shots;
        const auto refusal = std::find_if(shots.begin(), shots.end(), [](const Page& p) {
            return p.rowText(25).find("in a marriage") != std::string::npos;
        });
        if (c.why.empty()) {
            EXPECT_EQ(refusal, shots.end()) << c.start << c.typed;
        } else {
            ASSERT_NE(refusal, shots.end()) << c.start << c.typed;
            EXPECT_EQ(refusal->text(25, 1, kColumns), FitField(c.why, kColumns)) << c.start << c.typed;
            EXPECT_EQ(refusal->text(2, 75, 1), std::string(1, c.stored)) << "the old sex is back in the field";
            // Afterwards the field is asked again under the fields prompt.
            ASSERT_NE(refusal + 1, shots.end());
            EXPECT_EQ(std::next(refusal)->rowText(25), fieldsPrompt) << c.start << c.typed;
        }
        patch(persons, kPerson, std::stoi(c.start), kSex, std::string(1, c.stored));
        EXPECT_EQ(f.file(kPersonFileName), persons) << c.start << c.typed;
    }
}

TEST(ModifyPerson, FieldMovementGoesRoundBothWays) {
    // Sam has no marriage: Up from his name reaches Occupation, Tab from there the name.
    Family f;
    std::string persons = f.file(kPersonFileName);
    f.keys().line("9").press(keys::Down).press(keys::Up).type("Miller").press(keys::Tab);
    f.keys().press(keys::Esc).type("Samuel Doe").press(keys::F1).press(keys::Enter);
    ASSERT_TRUE(f.run());
    patch(persons, kPerson, 9, kName, FitField("Samuel Doe", 40));
    patch(persons, kPerson, 9, kOccupation, "Miller");
    EXPECT_EQ(f.file(kPersonFileName), persons);

    // John's last field is his marriage's Other place: going round from it
    // to the name writes the marriage on the way.
    Family g;
    std::string marriages = g.file(kMarriageFileName);
    g.keys().line("1").press(keys::Up).type("Rome").press(keys::Tab);
    g.keys().press(keys::Esc).type("Jon Doe").press(keys::F1).press(keys::Enter);
    ASSERT_TRUE(g.run());
    patch(marriages, kMarriage, 2, kOtherPlace, link(1));
    EXPECT_EQ(g.file(kMarriageFileName), marriages);
    EXPECT_EQ(g.file(kLocationFileName), "1    2    " + FitField("Rome", 40) + "     7 *\r\n");
    EXPECT_EQ(g.fx.st.files.readPerson(1).name, FitField("Jon Doe", 40));
}

TEST(ModifyPerson, WhatWasTypedSurvivesEveryLinkCommand) {
    // John's occupation is typed, then a link command runs and F1 stores
    // him: R and D leave his fields alone, W and X rewrite his record, so
    // they store him first.
    struct Case {
        const char* name;
        std::function<void(KeyScript&)> command;
        std::function<void(std::string&, std::string&)> links;  // the link change in the person and marriage files
    } cases[] = {
        {"R", [](KeyScript& k) { k.type("RY").press(keys::Esc).type("4").press(keys::Tab).press(keys::Esc).type("3").press(keys::F1); },
         [](std::string&, std::string& m) { patch(m, kMarriage, 2, kChildren, link(4) + link(3) + link(5)); }},
        {"D", [](KeyScript& k) { k.type("DY").line("4"); },
         [](std::string& p, std::string& m) {
             patch(m, kMarriage, 2, kChildren, link(3) + link(5) + "  ");
             patch(p, kPerson, 4, kParents, "  ");
         }},
        {"W", [](KeyScript& k) { k.type("WY").press(keys::Esc).type("3").press(keys::Tab).press(keys::Esc).type("2").press(keys::F1); },
         [](std::string& p, std::string&) { patch(p, kPerson, 1, kSpouses, link(3) + link(2)); }},
        {"X", [](KeyScript& k) { k.type("XY").line("3"); },
         [](std::string& p, std::string&) {
             patch(p, kPerson, 1, kSpouses, link(2) + "  ");
             patch(p, kPerson, 6, kSpouses, "  ");
         }},
    };
    for (const Case& c : cases) {
        Family f;
        std::string persons = f.file(kPersonFileName);
        std::string marriages = f.file(kMarriageFileName);
        f.keys().line("1").press(keys::Up).press(keys::Up, 4).type("Miller").press(keys::PgDn);
        c.command(f.keys());
        f.keys().press(keys::F1).press(keys::Enter);
        ASSERT_TRUE(f.run()) << c.name;
        patch(persons, kPerson, 1, kOccupation, "Miller");
        c.links(persons, marriages);
        EXPECT_EQ(f.file(kPersonFileName), persons) << c.name;
        EXPECT_EQ(f.file(kMarriageFileName), marriages) << c.name;
    }
}

TEST(ModifyPerson, RefusalsAndQuestionsShowTheirTexts) {
    // Entries typed over a shown number start with Esc, which clears the field.
    auto over = [](KeyScript& k, const char* number) -> KeyScript& { return k.press(keys::Esc).type(number); };
    struct Case {
        std::function<void(KeyScript&)> keys;
        int row, col;
        std::string text;
    } cases[] = {
        {[](KeyScript& k) { k.line("99"); }, 2, 17, "Invalid number"},
        {[](KeyScript& k) { k.line("Nobody Here"); }, 2, 12, "That name not found"},
        {[](KeyScript& k) { k.line("7").type("F"); }, 10, 30, "to add parents, use the normal Add routine"},
        {[](KeyScript& k) { k.line("1").type("D"); }, 25, 1, "Do you want to delete a child from this family?"},
        {[](KeyScript& k) { k.line("1").type("DY"); }, 25, 1, "What is the code number of the child to delete? "},
        {[](KeyScript& k) { k.line("1").type("DY").line("9"); }, 25, 1,
         "That is not a code number of a child showing "},
        {[](KeyScript& k) { k.line("1").type("X"); }, 25, 1,
         "Do you want to delete a marriage record for this person?  "},
        {[](KeyScript& k) { k.line("1").type("XY"); }, 25, 1,
         "What is the MARRIAGE NUMBER of the marriage to delete? "},
        {[](KeyScript& k) { k.line("1").type("XY").line("7"); }, 25, 1,
         "That is not a marriage number of a spouse showing    "},
        {[](KeyScript& k) { k.line("1").type("R"); }, 25, 1,
         "Do you want to rearrange the order of the children in this family?  "},
        {[&](KeyScript& k) { over(k.line("1").type("RY"), "4").press(keys::F1); }, 25, 1,
         "You have the same code number in two places - please correct it. "},
        {[](KeyScript& k) { k.line("1").type("W"); }, 25, 1,
         "Do you want to rearrange the order of the spouses for this person?  "},
        {[](KeyScript& k) { k.line("1").type("WY"); }, 25, 1,
         "Type the numbers in the correct order. You may not add or delete. F1 if done"},
        {[&](KeyScript& k) { over(k.line("1").type("WY"), "9").press(keys::Tab); }, 25, 1,
         "You must only use marriage numbers of the spouses shown.  "},
        {[&](KeyScript& k) { over(k.line("1").type("WY"), "3").press(keys::F1); }, 25, 1,
         "You have the same marriage number in two places - please correct it."},
    };
    for (const Case& c : cases) {
        Family f;
        c.keys(f.keys());
        EXPECT_FALSE(f.run()) << c.text;
        EXPECT_TRUE(f.fx.console.everShown(c.row, c.col, c.text)) << c.text;
    }
}

TEST(ModifyPerson, CtrlAInTheLastPersonFieldMarksTheAdoption) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    f.keys().line("9").press(keys::Up).press(keys::CtrlA);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.text(8, 70, 8), "Adopted ");

    Family g;
    g.keys().line("9").press(keys::Up).press(keys::CtrlA).press(keys::F1).press(keys::Enter);
    ASSERT_TRUE(g.run());
    patch(persons, kPerson, 9, kAdopted, "A");
    EXPECT_EQ(g.file(kPersonFileName), persons);

    Family h;  // Ctrl-B takes it back
    h.keys().line("9").press(keys::Up).press(keys::CtrlA).press(keys::CtrlB).press(keys::F1).press(keys::Enter);
    ASSERT_TRUE(h.run());
    EXPECT_EQ(h.file(kPersonFileName), f.file(kPersonFileName));
}

TEST(ModifyPerson, MarriageFieldsAreWrittenWhenLeft) {
    Family f;
    std::string marriages = f.file(kMarriageFileName);
    // Up from the prompt edits the last field: the marriage's Other place; two more Up reach Married place.
    f.keys().line("1").press(keys::Up).press(keys::Up).press(keys::Up).type("Paris").press(keys::PgDn);
    EXPECT_FALSE(f.run());
    patch(marriages, kMarriage, 2, kMarriedPlace, link(1));
    EXPECT_EQ(f.file(kMarriageFileName), marriages);
    EXPECT_EQ(f.file(kLocationFileName), "1    2    " + FitField("Paris", 40) + "     6 *\r\n");
}

TEST(ModifyPerson, RearrangingChildrenChecksEveryEntry) {
    Family f;
    std::string marriages = f.file(kMarriageFileName);
    f.keys().line("1").type("R").type("Y");
    f.keys().press(keys::Esc).type("9").press(keys::Tab);  // not a child shown: refused
    f.keys().press(keys::Esc).type("5").press(keys::Tab);
    f.keys().press(keys::Esc).type("5").press(keys::F1);   // 5 twice: refused
    f.keys().press(keys::Esc).type("3").press(keys::Tab);
    f.keys().press(keys::Esc).type("4").press(keys::F1);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.fx.console.beeps(), 2);
    patch(marriages, kMarriage, 2, kChildren, link(5) + link(3) + link(4));
    EXPECT_EQ(f.file(kMarriageFileName), marriages);
    EXPECT_EQ(f.row(17), "  Child 1: Cal Doe (5)");
    EXPECT_EQ(f.row(19), "  Child 3: Ben Doe (4)");
}

TEST(ModifyPerson, RearrangeScreenShowsOldAndNewColumns) {
    Family f;
    f.keys().line("1").type("R").type("Y");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.text(16, 17, 9), "old" + kLine3 + "new");
    EXPECT_EQ(f.text(17, 17, 11), "3     3    ");
    EXPECT_EQ(f.row(25), "Type code numbers in correct order.  You may not add or delete.  F1=done.");

    Family wrong;  // a number not shown is refused and stays to be corrected
    wrong.keys().line("1").type("R").type("Y").press(keys::Esc).type("9").press(keys::Tab);
    EXPECT_FALSE(wrong.run());
    EXPECT_EQ(wrong.fx.console.beeps(), 1);
    EXPECT_EQ(wrong.text(17, 23, 5), "9    ");
    EXPECT_EQ(wrong.fx.console.page().cursorRow, 17);
    EXPECT_EQ(wrong.row(25), "You must only use code numbers of the children shown.  F1 when done.");

    Family g;
    g.keys().line("1").type("R").type("N");  // anything but Y leaves the order alone
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.text(25, 1, 6), kArrows);
}

TEST(ModifyPerson, RearrangingSpousesRewritesThePersonsSlots) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    f.keys().line("1").type("W").type("y");
    f.keys().press(keys::Esc).type("3").press(keys::Tab).press(keys::Esc).type("2").press(keys::F1);
    EXPECT_FALSE(f.run());
    patch(persons, kPerson, 1, kSpouses, link(3) + link(2));
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.text(13, 12, 8), "Dora Fox");  // marriage 1 is now Dora's
}

TEST(ModifyPerson, SpouseListForRearranging) {
    Family f;
    f.keys().line("1").type("W").type("Y");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(17), rowWith({{3, "Spouse 1"}, {12, "Jane Roe"}, {54, "( 2)"}, {64, "2"}}));
    EXPECT_EQ(f.text(16, 56, 12), "old" + kLine3 + kLine3 + "new");
}

TEST(ModifyPerson, DeletingAChildUnlinksItAndShowsTheFamilyAgain) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    std::string marriages = f.file(kMarriageFileName);
    f.keys().line("1").type("D").type("Y").line("9");  // Sam is not a child shown: asked again
    f.keys().line("4");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.fx.console.beeps(), 1);
    patch(marriages, kMarriage, 2, kChildren, link(3) + link(5) + "  ");
    patch(persons, kPerson, 4, kParents, "  ");
    EXPECT_EQ(f.file(kMarriageFileName), marriages);
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.row(18), "  Child 2: Cal Doe (5)");
    EXPECT_EQ(f.row(19), "");

    Family g;  // a number beyond the file ends the command with the bell
    const std::string before = g.file(kMarriageFileName);
    g.keys().line("1").type("D").type("Y").line("99");
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.fx.console.beeps(), 1);
    EXPECT_EQ(g.file(kMarriageFileName), before);
}

TEST(ModifyPerson, DeletingTheLastChildShowsTheMessageLines) {
    Family f;
    MessageRecord line;
    line.number = NumberText(1);
    line.owner = NumberText(2);
    line.text = FitField("Born in a snowstorm", 78);
    ASSERT_TRUE(f.fx.st.files.writeMessage(1, line));
    f.t.edit(f.jane, [](PersonRecord& p) { p.messages[0] = RecordRef::to(1); });
    f.t.editMarriage(f.withJane, [](MarriageRecord& m) { m.children = {}; m.children[0] = RecordRef::to(3); });
    f.ready();
    f.keys().line("2").type("D").type("Y").line("3");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(17), " Born in a snowstorm");
    EXPECT_EQ(f.text(2, 2, 1), "*");
    EXPECT_EQ(f.row(24), " F=goto Father   M=goto Mother   S=goto Spouse   X=delete spouse   W=rearrange");
}

TEST(ModifyPerson, DeletingAMarriageUnlinksBothSpousesAndTheChildren) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    const std::string marriages = f.file(kMarriageFileName);
    f.keys().line("1").type("X").type("Y").line("7");  // not one of his marriages: asked again
    f.keys().line("2");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.fx.console.beeps(), 1);
    patch(persons, kPerson, 1, kSpouses, link(3) + "  ");
    patch(persons, kPerson, 2, kSpouses, "  ");
    for (int kid : {3, 4, 5}) patch(persons, kPerson, kid, kParents, "  ");
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.file(kMarriageFileName), marriages);
    EXPECT_EQ(f.text(13, 12, 8), "Dora Fox");  // shown again: one marriage left
    EXPECT_EQ(f.row(25), kArrows + " to modify person, or F M S # O Y R W D X, F6 goto Add, or F1 if done.");
}

TEST(ModifyPerson, ASpouseNotListingTheDeletedMarriageIsReported) {
    Family f;
    f.t.edit(f.dora, [](PersonRecord& p) { p.spouses = {}; });
    f.ready();
    std::string persons = f.file(kPersonFileName);
    f.keys().line("1").type("X").type("Y").line("3");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.fx.console.beeps(), 1);
    EXPECT_GE(f.fx.console.clockMs(), 4000);
    patch(persons, kPerson, 1, kSpouses, link(2) + "  ");
    EXPECT_EQ(f.file(kPersonFileName), persons);
}

TEST(ModifyPerson, ADamagedSpouseLinkEndsTheProgramWithoutWriting) {
    Family f;
    f.t.editMarriage(f.withDora, [](MarriageRecord& m) { m.husband = RecordRef::to(9); });
    f.ready();
    const std::string persons = f.file(kPersonFileName);
    const std::string marriages = f.file(kMarriageFileName);
    // Jane's husband is shown by S: John's record is stored, then his second marriage is found damaged.
    f.keys().line("2").type("S").press(keys::Enter);
    EXPECT_THROW(f.run(), ProgramEnd);
    EXPECT_EQ(f.row(25), std::string(kInvalidDataMessage.substr(0, kInvalidDataMessage.size() - 1)));
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.file(kMarriageFileName), marriages);
}

TEST(ModifyPerson, TwentyChildrenKeysReachTwentyAndThreeColumnsShowTheRest) {
    Family f;
    std::vector<int> kids;
    for (int i = 0; i < 22; ++i) kids.push_back(f.t.person("Kid" + std::to_string(i + 1) + " Doe", 'M'));
    f.t.editMarriage(f.withDora, [&](MarriageRecord& m) {
        for (std::size_t i = 0; i < kids.size(); ++i) m.children[i] = RecordRef::to(kids[i]);
    });
    f.ready();
    f.keys().line("6");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.text(22, 53, 14), "22: Kid22     ");
    EXPECT_EQ(f.text(22, 68, 4), "(32)");

    Family g;
    std::vector<int> more;
    for (int i = 0; i < 22; ++i) more.push_back(g.t.person("Kid" + std::to_string(i + 1) + " Doe", 'M'));
    g.t.editMarriage(g.withDora, [&](MarriageRecord& m) {
        for (std::size_t i = 0; i < more.size(); ++i) m.children[i] = RecordRef::to(more[i]);
    });
    g.ready();
    g.keys().line("6").type(")");  // the twentieth key: child 20
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.text(2, 12, 9), "Kid20 Doe");
}

TEST(ModifyPerson, MessageLinesAreWrittenThenThePerson) {
    Family f;
    std::string persons = f.file(kPersonFileName);
    f.keys().line("9").press(keys::F5).type("Served at sea").press(keys::F1);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.file(kMessageFileName), "1    9    " + FitField("Served at sea", 78) + "*\r\n");
    patch(persons, kPerson, 9, 189, link(1));
    EXPECT_EQ(f.file(kPersonFileName), persons);
    EXPECT_EQ(f.text(2, 2, 1), "*");
    EXPECT_EQ(f.row(16), rowWith({{2, std::string(78, '\xC4')}}));
    EXPECT_EQ(f.row(17), " Served at sea");
    EXPECT_EQ(f.text(25, 1, 6), kArrows);  // back at the command prompt

    Family g;
    g.keys().line("9").press(keys::F5);
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.row(16), " Message lines for Sam Doe");
}

TEST(ModifyPerson, F6OpensAddFamilyWithTheCoupleAndAddCanReturn) {
    Family f;
    // Add shows John and his first wife; F7 drops that family and a blank husband returns to the menu.
    f.keys().line("2").press(keys::F6).press(keys::F7).press(keys::Enter);
    RunFamilyEntry(f.fx.st, FamilyHandover{FamilyHandover::To::Modify});
    EXPECT_EQ(f.fx.console.keysLeft(), 0u);

    Family g;
    g.keys().line("2").press(keys::F6);
    EXPECT_THROW(RunFamilyEntry(g.fx.st, FamilyHandover{FamilyHandover::To::Modify}), ScriptEnded);
    EXPECT_EQ(g.text(2, 12, 40), FitField("John Doe", 40));  // Add family's husband
    EXPECT_EQ(g.text(10, 12, 40), FitField("Jane Roe", 40));  // and his first wife
}
