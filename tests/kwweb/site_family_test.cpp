// The website's view of the family: years of stored dates, the hundred-year
// line and the living rule, names split for surname pages.
#include <gtest/gtest.h>

#include "common/names_dates/fixed_text.h"
#include "kwweb/site_family.h"

using namespace kw;

namespace {

// Fixed day, so the hundred-year line falls on 10-Dec-1926: exactly that date is still within, and
// 9-Dec-1926 is not.
const CivilDate kToday{2026, 12, 10};

// Fits each text to the width of its record field, 40 for the name and 15 for a date. An empty
// argument leaves that event's date blank.
PersonRecord Person(std::string_view born, std::string_view died = "", std::string_view baptized = "") {
    PersonRecord p;
    p.name = FitField("Ann Smith", 40);
    p.events[PersonRecord::Born].date = FitField(born, 15);
    p.events[PersonRecord::Baptized].date = FitField(baptized, 15);
    p.events[PersonRecord::Died].date = FitField(died, 15);
    return p;
}

// The second column is the date format number passed to YearOfDate. Prefixes such as ABT or AFT
// and blank day digits still yield the year. "5/4/54" has no four-digit number, and text with no
// year at all, like "(in infancy)", yields 0.
TEST(WebYearOfDate, ReadsTheFormatOrTheLastFourDigitNumber) {
    struct Case {
        std::string_view stored;
        int format;
        int year;
    } cases[] = {
        {"24-May-1819", 1, 1819},   {" 5-Aug-1901", 1, 1901}, {"05/04/1954", 0, 1954}, {"04.05.1954", 9, 1954},
        {"ABT 1820", 1, 1820},      {"AFT 24-May-1819", 1, 1819}, {"__-May-1954", 1, 1954},
        {"(in infancy)", 1, 0},     {"", 1, 0},               {"5/4/54", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(YearOfDate(FitField(c.stored, 15), c.format), c.year) << c.stored;
}

// Full dates compare by day against kToday minus a hundred years: 11-Dec-1926 and 10-Jan-1927 are
// within, 10-Nov-1926 is not. A year alone counts when it is 1926 or later, so "ABT 1926" is
// within and "1925" is not.
TEST(WebWithinHundredYears, CountsFromTodayHundredYearsAgo) {
    struct Case {
        std::string_view stored;
        bool within;
    } cases[] = {
        {"10-Dec-1926", true},  {" 9-Dec-1926", false}, {"11-Dec-1926", true}, {"10-Nov-1926", false},
        {"10-Jan-1927", true},  {"ABT 1926", true},     {"1925", false},       {"31-Dec-1925", false},
        {"(unknown)", false},   {" 1-Jan-2026", true},
    };
    for (const Case& c : cases) EXPECT_EQ(WithinHundredYears(FitField(c.stored, 15), 1, kToday), c.within) << c.stored;
}

// Birth decides first and baptism stands in when birth is blank; any death text, even one with no
// year, ends life. Only a person with no birth date is judged by relatives, and then any one of
// them born within the hundred years is enough.
TEST(WebLivingRule, EachBranch) {
    const PersonRecord young = Person("12-Mar-1960");
    const PersonRecord old = Person("12-Mar-1850");
    const PersonRecord noDates = Person("");
    struct Case {
        std::string_view what;
        PersonRecord person;
        std::vector<const PersonRecord*> relatives;
        bool living;
    } cases[] = {
        {"born within 100 years, no death", Person(" 1-Jun-1990"), {}, true},
        {"born within 100 years, dead", Person(" 1-Jun-1990", " 2-Jun-1990"), {}, false},
        {"a death text without a year still ends life", Person(" 1-Jun-1990", "(young)"), {}, false},
        {"born over 100 years ago", Person(" 1-Jun-1900"), {}, false},
        {"baptized within 100 years, no birth date", Person("", "", " 1-Jun-1990"), {}, true},
        {"no birth date, a child or spouse born within 100 years", noDates, {&old, &young}, true},
        {"no birth date, relatives born long ago", noDates, {&old}, false},
        {"no birth date, no relatives", noDates, {}, false},
        {"no birth date, relatives without dates", noDates, {&noDates}, false},
        {"no birth date, dead, with a young child", Person("", " 1-Jan-1999"), {&young}, false},
        {"born long ago, a young child does not matter", old, {&young}, false},
    };
    // Uses date format 1 and the fixed kToday throughout, the same as the two tests above.
    for (const Case& c : cases) EXPECT_EQ(IsLiving(c.person, c.relatives, 1, kToday), c.living) << c.what;
}

// The last word is the surname unless a suffix such as "Jr." ends the name, and "Van" stays with
// the surname. A single word is the given name alone, and an empty name gives three empty parts.
TEST(WebSplitName, GivenNamesSurnameAndSuffix) {
    struct Case {
        std::string_view name;
        std::string_view given, surname, suffix;
    } cases[] = {
        {"John Albert Smith", "John Albert", "Smith", ""},
        {"John Smith Jr.", "John", "Smith", "Jr."},
        {"Martin Van Buren", "Martin", "Van Buren", ""},
        {"Victoria", "Victoria", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const NameParts parts = SplitName(c.name);
        EXPECT_EQ(parts.given, c.given) << c.name;
        EXPECT_EQ(parts.surname, c.surname) << c.name;
        EXPECT_EQ(parts.suffix, c.suffix) << c.name;
    }
}

}  // namespace
