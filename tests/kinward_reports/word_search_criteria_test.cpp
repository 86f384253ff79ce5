// What the word search and the field search compare.
#include <gtest/gtest.h>

#include "kinward/reports/search_criteria.h"

namespace {

using kw::Connector;
using kw::CriteriaPair;
using kw::PersonTexts;
using kw::SearchCriteria;

// Builds a person whose every text field is blank-filled to its fixed width (name 40, dates 15,
// places 40, checks 5, reference 15, occupation 25). A case can then set only the field it tests,
// and no leftover text can match somewhere else.
PersonTexts person(std::string_view name, char sex = 'M') {
    PersonTexts p;
    p.name = kw::FitField(name, 40);
    p.sex = sex;
    for (std::size_t e = 0; e < p.dates.size(); ++e) {
        p.dates[e] = std::string(15, ' ');
        p.places[e] = std::string(40, ' ');
        p.checks[e] = std::string(5, ' ');
    }
    p.reference = std::string(15, ' ');
    p.occupation = std::string(25, ' ');
    return p;
}

TEST(WordSearchCriteria, AWordIsFoundInAnyFieldButTheSex) {
    PersonTexts withLetter = person("Ann Lee", 'F');
    withLetter.messages = {kw::FitField("letter from john", 78)};
    PersonTexts died = person("Ann Lee", 'F');
    died.dates[kw::PersonRecord::Died] = kw::FitField("1890", 15);
    PersonTexts placed = person("Ann Lee", 'F');
    // "JOHNS" is expected to match "Johnstown" as a part of the word, and the text's mixed case
    // does not matter. The Buried place is the only field that holds it.
    placed.places[kw::PersonRecord::Buried] = kw::FitField("Johnstown", 40);
    PersonTexts checked = person("Ann Lee", 'F');
    checked.checks[kw::PersonRecord::Other] = kw::FitField("JX1", 5);
    PersonTexts occupied = person("Ann Lee", 'F');
    occupied.occupation = kw::FitField("blacksmith", 25);
    struct Case {
        std::string word;
        PersonTexts who;
        bool found;
    };
    // A trailing blank in the word is compared too. "JOHN " finds "John Smith", where a blank
    // follows John, but not "Peter Johnson". The "F" case fails because only the sex field holds
    // an F, and the sex field is not searched.
    const Case cases[] = {
        {"JOHN", person("John Smith"), true},
        {"JOHN", person("Peter Johnson"), true},
        {"JOHN", withLetter, true},
        {"JOHN ", person("Peter Johnson"), false},  // a typed blank is part of the text
        {"JOHN ", person("John Smith"), true},
        {"1890", died, true},
        {"JOHNS", placed, true},
        {"JX", checked, true},
        {"SMITH", occupied, true},
        {"F", person("Ann Lee", 'F'), false},  // only the sex holds it
        {"ZZZ", withLetter, false},
    };
    // The words are given in capitals while the record texts keep their mixed case, so each
    // expected match relies on the comparison ignoring case.
    for (const Case& c : cases) EXPECT_EQ(kw::WordInPerson(c.word, c.who), c.found) << c.word << " in " << c.who.name;
}

TEST(WordSearchCriteria, AWordInAMarriagesDatesPlacesOrChecks) {
    kw::MarriageTexts m;
    // Each marriage array has two slots, and a word counts when any slot holds it. For example,
    // LYNN is only in the second place, and OK is only in the first check.
    m.dates = {kw::FitField("04-JUN-1975", 15), std::string(15, ' ')};
    m.places = {std::string(40, ' '), kw::FitField("Lynn", 40)};
    m.checks = {kw::FitField("ok", 5), std::string(5, ' ')};
    EXPECT_TRUE(kw::WordInMarriage("1975", m));
    EXPECT_TRUE(kw::WordInMarriage("LYNN", m));
    EXPECT_TRUE(kw::WordInMarriage("OK", m));
    EXPECT_FALSE(kw::WordInMarriage("SALEM", m));
}

TEST(WordSearchCriteria, PairsJoinedByAndOrOr) {
    struct Case {
        std::string first, second;
        Connector connector;
        std::string text;
        bool matches;
    };
    // Under And, both words must occur somewhere in the text, not side by side: "John Albert
    // Smith" matches. An empty word is left out, so under Or only the other word decides. A pair
    // with both words empty matches any text under either connector.
    const Case cases[] = {
        {"JOHN", "SMITH", Connector::And, "John Smith", true},
        {"JOHN", "SMITH", Connector::And, "John Albert Smith", true},
        {"JOHN", "SMITH", Connector::And, "John Brown", false},
        {"JOHN", "SMITH", Connector::Or, "John Brown", true},
        {"JOHN", "SMITH", Connector::Or, "Mary Smith", true},
        {"JOHN", "SMITH", Connector::Or, "Mary Brown", false},
        {"", "SMITH", Connector::Or, "Mary Smith", true},
        {"", "SMITH", Connector::Or, "Mary Brown", false},
        {"", "", Connector::Or, "anything", true},
        {"", "", Connector::And, "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ((CriteriaPair{c.first, c.second, c.connector}.matches(c.text)), c.matches)
            << c.first << (c.connector == Connector::And ? " & " : " OR ") << c.second << " in " << c.text;
}

TEST(WordSearchCriteria, PreparedCriteriaLoseTrailingBlanksAndTakeCapitals) {
    SearchCriteria typed;
    // Only trailing blanks are cut and leading ones are kept, so "  smith " becomes "  SMITH".
    // Every text field is put in capitals, while the connector passes through unchanged.
    typed.name = {"john  ", "  smith ", Connector::Or};
    typed.sex = "f";
    typed.events[2].place.first = "salem   ";
    const SearchCriteria p = typed.prepared();
    EXPECT_EQ(p.name.first, "JOHN");
    EXPECT_EQ(p.name.second, "  SMITH");
    EXPECT_EQ(p.name.connector, Connector::Or);
    EXPECT_EQ(p.sex, "F");
    EXPECT_EQ(p.events[2].place.first, "SALEM");
}

TEST(WordSearchCriteria, APersonMustMeetEveryCriterion) {
    PersonTexts ann = person("Ann Lee", 'F');
    ann.places[kw::PersonRecord::Born] = kw::FitField("Boston", 40);
    ann.dates[kw::PersonRecord::Born] = kw::FitField("05-MAY-1954", 15);
    ann.messages = {kw::FitField("moved to Ohio", 78), kw::FitField("letter from John", 78)};
    const PersonTexts bob = person("Bob Lee", 'M');
    // Each case starts from empty criteria, applies one change, and then prepares the result. This
    // way matches always sees trimmed, capitalized criteria, just as a typed form would give it.
    auto criteria = [](auto change) {
        SearchCriteria c;
        change(c);
        return c.prepared();
    };
    struct Case {
        const char* what;
        SearchCriteria c;
        bool ann, bob;
    };
    const Case cases[] = {
        {"nothing given", criteria([](SearchCriteria&) {}), true, true},
        {"sex f", criteria([](SearchCriteria& c) { c.sex = "f"; }), true, false},
        {"surname", criteria([](SearchCriteria& c) { c.name.second = "lee"; }), true, true},
        {"born place and date", criteria([](SearchCriteria& c) {
             // The place and the date are both set on event 0, the Born slot, so both must hold.
             // Setting the same place on event 2 instead matches no one, because a place is
             // checked only against its own event.
             c.events[0].place.first = "bost";
             c.events[0].date = "1954";
         }), true, false},
        {"place in the wrong event", criteria([](SearchCriteria& c) { c.events[2].place.first = "boston"; }), false, false},
        {"message & in one line", criteria([](SearchCriteria& c) { c.message = {"letter", "john", Connector::And}; }), true, false},
        {"message & across two lines", criteria([](SearchCriteria& c) { c.message = {"ohio", "john", Connector::And}; }), false, false},
        {"message OR", criteria([](SearchCriteria& c) { c.message = {"ohio", "zzz", Connector::Or}; }), true, false},
    };
    // A message pair must be met within a single message line. "letter" and "john" share one of
    // Ann's lines, but "ohio" and "john" sit on different lines, so they fail under And. Under Or,
    // one word is enough.
    for (const Case& c : cases) {
        EXPECT_EQ(c.c.matches(ann), c.ann) << c.what;
        EXPECT_EQ(c.c.matches(bob), c.bob) << c.what;
    }
}

}  // namespace
