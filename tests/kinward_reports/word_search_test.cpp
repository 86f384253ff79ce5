// Menu choice W: the word search over persons and marriages, and the field
// search printed through a custom report format.
#include <gtest/gtest.h>

#include "report_rig.h"
#include "kinward/reports/custom_fields.h"
#include "kinward/reports/word_search.h"

namespace {

using kw::keys::Enter;
using kw::keys::F1;
using kw::keys::F5;
using kw::keys::F7;
using kw::keys::Tab;
using kw::PersonRecord;

// Each event line of the form has four fields (date, two place parts and
// the check field, which the default options let the user fill).
struct SearchFamily {
    kwtest::ReportRig rig;
    SearchFamily() {
        auto& t = rig.tree;
        const int john = t.person("John Smith", 'M', "12-Mar-1920");
        const int mary = t.person("Mary Jones", 'F');
        t.person("Peter Johnson", 'M');
        const int ann = t.person("Ann Lee", 'F');
        t.person("John Albert Smith", 'M');
        t.person("John Brown", 'M');
        const int m = t.marry(john, mary);
        t.edit(ann, [](PersonRecord& p) { p.events[PersonRecord::Died].date = kw::FitField("1890", 15); });
        rig.place(ann, PersonRecord::Died, "Salem, Mass.", "ok");
        rig.messages(mary, {"Moved to Ohio", "letter from john"});
        t.editMarriage(m, [&](kw::MarriageRecord& rec) {
            rec.events[kw::MarriageRecord::Married].date = kw::FitField("04-Jun-1945", 15);
            rig.st().files.setNext(rig.st().files.nextNumbers());
            if (!rig.st().files.saveEventPlace(rec.events[kw::MarriageRecord::Married].place, {kw::FitField("Salem", 40), "     "},
                                               rec.number, 6).ok())
                throw std::runtime_error("cannot write the marriage place");
        });
        rig.ready();
        rig.toDisk();
    }
    kw::KeyScript& keys() { return rig.keys(); }
    void run() { kw::WordSearch(rig.report()); }
    // The output file, then choice 1 and the word.
    kw::KeyScript& wordSearch(std::string_view word) { return keys().press(Enter).type("1").type(word).press(Enter); }
};

TEST(WordSearch, AWordInNamesAndMessageLinesThenInTheMarriages) {
    struct Case {
        std::string word;
        std::string golden;
    };
    const Case cases[] = {
        {"john", "word_search_john.txt"},    // names, Johnson, a message line
        {"SALEM", "word_search_salem.txt"},  // a death place, then a marriage place
        {"ohio", "word_search_ohio.txt"},    // a message line only
        {"zzz", "word_search_nothing.txt"},  // no record
    };
    for (const Case& c : cases) {
        SearchFamily f;
        f.keys().press(Enter);  // the output file's name as offered
        EXPECT_TRUE(kw::RunWordSearch(f.rig.report(), {.text = c.word, .marriages = true}));
        EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u) << c.word;
        kwtest::ExpectGolden(f.rig.output(), c.golden);
    }
}

// Asked at the keyboard, the marriages' question comes when the persons
// are done: S ends the search there, with the page closed, as the settings'
// "no" does.
TEST(WordSearch, TheMarriagesAreSearchedOnlyWhenWanted) {
    SearchFamily asked;
    asked.wordSearch("salem").line("s");
    asked.run();
    EXPECT_TRUE(kwtest::ShownAnywhere(asked.rig.fx.console, "Push enter to search MARRIAGE dates and places or S to stop."));
    const std::string personsOnly = asked.rig.output();
    EXPECT_NE(personsOnly.find("Ann Lee"), std::string::npos) << personsOnly;  // died in Salem
    EXPECT_EQ(personsOnly.find("Mary Jones"), std::string::npos) << personsOnly;  // married in Salem
    EXPECT_TRUE(personsOnly.ends_with("\r\n\f")) << personsOnly;

    SearchFamily given;
    given.keys().press(Enter);
    EXPECT_TRUE(kw::RunWordSearch(given.rig.report(), {.text = "salem", .marriages = false}));
    EXPECT_EQ(given.rig.fx.console.keysLeft(), 0u);
    EXPECT_EQ(given.rig.output(), personsOnly);
}

TEST(WordSearch, SettingsWithABlankOrOverlongTextAreRefusedBeforeTheOutputOpens) {
    for (const std::string& text : {std::string(), std::string("   "), std::string(41, 'a')}) {
        SearchFamily f;
        const kw::Status refused = kw::RunWordSearch(f.rig.report(), {.text = text, .marriages = true});
        EXPECT_FALSE(refused.ok()) << '"' << text << '"';
        EXPECT_FALSE(kwtest::ShownAnywhere(f.rig.fx.console, "Output will go to file")) << refused.reason();
    }
}

TEST(WordSearch, OnTheScreenTheCountCoversPersonsAndMarriages) {
    SearchFamily f;
    f.rig.toDevice(kw::DeviceKind::Display);
    f.keys().line("").line("");  // on to the marriages when asked, then their end
    EXPECT_TRUE(kw::RunWordSearch(f.rig.report(), {.text = "salem", .marriages = std::nullopt}));
    auto& console = f.rig.fx.console;
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "End of Name and message file.   Found 1 matches."));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "End of marriage file.   Found 2 matches.    Push enter "));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, " 4      Ann Lee"));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, "   1      John Smith"));
    EXPECT_TRUE(kwtest::ShownAnywhere(console, " & 2      Mary Jones"));
}

TEST(WordSearch, ATypedBlankIsPartOfTheWordAndAnUntouchedFieldSearchesNothing) {
    {
        SearchFamily f;
        f.rig.toDevice(kw::DeviceKind::Display);
        f.keys().type("1").type("JOHN ").press(Enter).line("s");
        f.run();
        EXPECT_TRUE(kwtest::ShownAnywhere(f.rig.fx.console, "Found 4 matches."));  // not Johnson
        EXPECT_FALSE(kwtest::ShownAnywhere(f.rig.fx.console, "Peter Johnson"));
    }
    {
        SearchFamily f;
        f.keys().press(Enter).type("1").press(Enter);
        f.run();
        EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
        EXPECT_FALSE(kwtest::ShownAnywhere(f.rig.fx.console, "Searching for"));
        EXPECT_EQ(f.rig.output(), "");
    }
}

// The custom format of the field search: number (3) and name (20).
void numberAndName(kw::KeyScript& keys) {
    keys.type("1").press(Enter).type("3").press(Enter).type("2").press(Enter).type("20").press(Enter).press(F1);
    keys.line("n").line("").line("");  // no date, no heading; then PUSH ENTER
    keys.line("n");                       // the format is not saved
}

TEST(WordSearch, FieldSearchWithAndOrSexAndMessages) {
    struct Case {
        std::string what;
        std::function<void(kw::KeyScript&)> form;
        std::string found;
    };
    const Case cases[] = {
        {"john & smith", [](kw::KeyScript& k) { k.type("john").press(Tab).type("smith").press(F1); },
         "1   John Smith           \r\n5   John Albert Smith    \r\n"},
        {"john OR smith", [](kw::KeyScript& k) { k.type("john").press(F5).type("smith").press(F1); },
         "1   John Smith           \r\n3   Peter Johnson        \r\n5   John Albert Smith    \r\n6   John Brown           \r\n"},
        {"sex f", [](kw::KeyScript& k) { k.press(Tab).press(Tab).type("f").press(F1); },
         "2   Mary Jones           \r\n4   Ann Lee              \r\n"},
        {"died place salem", [](kw::KeyScript& k) { k.press(Tab, 2 + 4 + 4 + 2).type("sal").press(F1); },
         "4   Ann Lee              \r\n"},
        {"message john", [](kw::KeyScript& k) { k.press(Tab, 2 + 5 * 4 + 3).type("john").press(Enter).press(Enter); },
         "2   Mary Jones           \r\n"},
        {"nothing given", [](kw::KeyScript& k) { k.press(F1); },
         "1   John Smith           \r\n2   Mary Jones           \r\n3   Peter Johnson        \r\n"
         "4   Ann Lee              \r\n5   John Albert Smith    \r\n6   John Brown           \r\n"},
    };
    for (const Case& c : cases) {
        SearchFamily f;
        f.keys().press(Enter).type("2");
        c.form(f.keys());
        numberAndName(f.keys());
        f.run();
        EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u) << c.what;
        EXPECT_EQ(f.rig.output(), "Num Name                 \r\n\r\n" + c.found + "\f") << c.what;
    }
}

// From settings the same lines come without a question (a key asked for
// would end the script): nothing at the end, no offer to save the format.
TEST(WordSearch, FieldSearchFromSettings) {
    SearchFamily f;
    f.keys().press(Enter);  // the output file's name as offered
    kw::FieldSearchSettings settings;
    settings.criteria.sex = "f";
    settings.report.format.fields = {1, 2};
    settings.report.format.fieldCount = 2;
    settings.report.lengths = kw::DefaultLengths();
    settings.report.lengths[1] = 3;
    settings.report.lengths[2] = 20;
    settings.report.date = false;
    EXPECT_TRUE(kw::RunFieldSearch(f.rig.report(), settings));
    EXPECT_EQ(f.rig.fx.console.keysLeft(), 0u);
    EXPECT_EQ(f.rig.output(), "Num Name                 \r\n\r\n2   Mary Jones           \r\n4   Ann Lee              \r\n\f");
}

TEST(WordSearch, TheSearchFormShowsConnectorsAndAbortsWithF7) {
    SearchFamily f;
    f.rig.toDevice(kw::DeviceKind::Display);
    f.keys().type("2").press(F5).press(Tab, 2);  // name OR, then on to the Born date
    f.keys().press(F7);                          // F7 in a date goes on to the place
    f.keys().press(F5).press(F5);                // the place OR, then & again
    f.keys().press(F7);                          // F7 in a place aborts
    f.run();
    auto& console = f.rig.fx.console;
    EXPECT_TRUE(console.everShown(1, 37, " Search "));
    EXPECT_TRUE(console.everShown(2, 37, "OR"));
    EXPECT_TRUE(console.everShown(3, 50, "OR"));
    EXPECT_TRUE(console.everShown(3, 50, " &"));
    EXPECT_TRUE(console.everShown(22, 38, "ABORT"));
    EXPECT_EQ(console.keysLeft(), 0u);
}

}  // namespace

namespace {

// Sixty persons the word "walter" finds: more than a page of matches.
struct ManyMatches {
    explicit ManyMatches(const std::function<void(kw::Options&)>& adjust = {}) : rig(adjust) {
        for (int n = 1; n <= 60; ++n) rig.tree.person("Walter Page", 'M');
        rig.ready();
    }
    kwtest::ReportRig rig;
};

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A full printed page ends with a form feed; with "pause after each page"
// the printer waits for the next sheet, and the next page starts with the
// heading again.
TEST(WordSearch, MatchesThatFillAPrintedPageGoOnOnTheNextSheet) {
    ManyMatches m([](kw::Options& o) { o.setNumber(kw::Setting::PauseAfterPage, 1); });
    m.rig.toPrinter();
    m.rig.keys().press(Enter);  // the next sheet is in
    EXPECT_TRUE(kw::RunWordSearch(m.rig.report(), {.text = "walter", .marriages = true}));
    EXPECT_EQ(m.rig.fx.console.keysLeft(), 0u);
    EXPECT_TRUE(m.rig.fx.console.everShown(25, 1, "Insert next page and push <enter> "));
    const std::string printed = m.rig.printed();
    const std::size_t feed = printed.find('\f');
    ASSERT_NE(feed, std::string::npos) << printed;
    const std::string first = printed.substr(0, feed);
    const std::string second = printed.substr(feed + 1);
    // 54 lines a page: the 55th match is past it and breaks the page.
    EXPECT_EQ(Count(first, "Walter Page"), 55u);
    EXPECT_NE(first.find("55     Walter Page"), std::string::npos);
    EXPECT_NE(second.find("Entries which match \"walter\"\r\n\r\n56     Walter Page"), std::string::npos) << second;
    EXPECT_EQ(Count(second, "Walter Page"), 5u);
}

// On the screen a full page pauses: Enter shows the next, Esc ends the search.
TEST(WordSearch, MatchesThatFillTheScreenPauseForEnterOrEsc) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        ManyMatches m;
        m.rig.toDevice(kw::DeviceKind::Display);
        if (esc) {
            m.rig.keys().press(kw::keys::Esc);
        } else {
            m.rig.keys().press(Enter, 2).line("").line("");  // two pauses, the marriages, the end
        }
        EXPECT_TRUE(kw::RunWordSearch(m.rig.report(), {.text = "walter", .marriages = std::nullopt}));
        auto& console = m.rig.fx.console;
        EXPECT_EQ(console.keysLeft(), 0u);
        EXPECT_TRUE(console.everShown(25, 40, "Push Enter to continue or ESC to quit "));
        EXPECT_EQ(kwtest::ShownAnywhere(console, " 60     Walter Page"), !esc);
        EXPECT_EQ(kwtest::ShownAnywhere(console, "End of Name and message file.   Found 60 matches."), !esc);
    }
}

}  // namespace
