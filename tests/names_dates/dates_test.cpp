/*
 * Checks how a typed date field is turned into its stored form under each date format and months
 * setting. It also checks how the converted text is drawn onto a page, how stored dates are split
 * into day, month and year, and how the heading date is built. Typed texts are padded to the
 * 15-character field before conversion. Each case is then compared on three results: the text, the
 * converted flag and the bell flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/names_dates/dates.h"
#include "platform/page.h"

using namespace kw;

namespace {

// Pads or cuts text to the 15-character date field, so typed and expected texts compare at full
// width: "050454" gains nine trailing blanks.
std::string Date15(const std::string& text) {
    std::string out = text;
    out.resize(15, ' ');
    return out;
}

// format and months go straight to MakeDateSettings; the cases below use format 0 to 9 and months
// 0 or 1.
struct DateCase {
    int format;
    int months;
    const char* typed;
    const char* stored;  // nullptr: stored exactly as typed, nothing shown
};

// A case never expects the bell. Cases with no stored text expect the padded typed text back
// unconverted; the others expect the padded stored text with converted set. The trace names the
// format, months and typed text, so a failing entry inside a loop can be found.
void ExpectConversion(const DateCase& c) {
    SCOPED_TRACE(std::string("format ") + std::to_string(c.format) + " months " + std::to_string(c.months) +
                 " typed [" + c.typed + "]");
    const DateConversion r = ConvertTypedDate(Date15(c.typed), MakeDateSettings(c.format, c.months));
    EXPECT_FALSE(r.bell);
    if (c.stored == nullptr) {
        EXPECT_EQ(r.text, Date15(c.typed));
        EXPECT_FALSE(r.converted);
    } else {
        EXPECT_EQ(r.text, Date15(c.stored));
        EXPECT_TRUE(r.converted);
    }
}

}  // namespace

// months 0 gives capital month names and a '0' pad; months 1 gives mixed-case names and a blank
// pad.
TEST(DateSettings, MonthsSettingGivesTableAndPad) {
    const DateSettings capitals = MakeDateSettings(7, 0);
    EXPECT_EQ(capitals.dateFormat, 7);
    EXPECT_EQ(capitals.monthNames, "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
    EXPECT_EQ(capitals.pad, '0');
    const DateSettings lower = MakeDateSettings(1, 1);
    EXPECT_EQ(lower.monthNames, "JanFebMarAprMayJunJulAugSepOctNovDec");
    EXPECT_EQ(lower.pad, ' ');
    // The defaults are the options file's defaults: format 1, lower case.
    const DateSettings defaults;
    EXPECT_EQ(defaults.dateFormat, lower.dateFormat);
    EXPECT_EQ(defaults.monthNames, lower.monthNames);
    EXPECT_EQ(defaults.pad, lower.pad);
}

// Within each pair, months changes only the month-name case and, in the day-before-month-name
// layouts 1, 2, 7 and 8, whether the day's leading zero shows as "0" or a blank.
TEST(ConvertTypedDate, EveryFormatWithBothMonthsSettings) {
    // 050454: 4 May 1954 in formats 1 to 6, 5 April 1954 in 7 to 9.
    const DateCase cases[] = {
        {1, 0, "050454", "04-MAY-1954"}, {1, 1, "050454", " 4-May-1954"},
        {2, 0, "050454", "04 MAY 1954"}, {2, 1, "050454", " 4 May 1954"},
        {3, 0, "050454", "05/04/1954"},  {3, 1, "050454", "05/04/1954"},
        {4, 0, "050454", "05-04-1954"},  {4, 1, "050454", "05-04-1954"},
        {5, 0, "050454", "MAY-04-1954"}, {5, 1, "050454", "May-04-1954"},
        {6, 0, "050454", "MAY 04 1954"}, {6, 1, "050454", "May 04 1954"},
        {7, 0, "050454", "05-APR-1954"}, {7, 1, "050454", " 5-Apr-1954"},
        {8, 0, "050454", "05 APR 1954"}, {8, 1, "050454", " 5 Apr 1954"},
        {9, 0, "050454", "05-04-1954"},  {9, 1, "050454", "05-04-1954"},
        // The pad fills the tens places of numbers typed with slashes.
        {3, 1, "5/4/54", " 5/ 4/1954"},  {3, 0, "5/4/54", "05/04/1954"},
        {5, 1, "5/4/54", "May- 4-1954"}, {9, 1, "5/4/54", " 5- 4-1954"},
        // Format 0 keeps everything as typed.
        {0, 0, "5/4/54", nullptr},       {0, 1, "050454", nullptr},
    };
    for (const DateCase& c : cases) ExpectConversion(c);
}

// Format 1 reads slash-typed numbers as month/day/year, so "12/25/1890" stores as "25-DEC-1890". A
// two-digit year gets 19 in front ("010101" gives 1901). A month above 12 or an unknown month
// shows as "___", while unknown day and year characters are copied. Texts with a part missing,
// seven digits, or words and dashes instead of slashes stay as typed.
TEST(ConvertTypedDate, WorkedCasesOfFormatOne) {
    const DateCase cases[] = {
        {1, 0, "abt 5/4/54", "abt 04-MAY-1954"},
        {1, 0, "BEF05041954", "BEF04-MAY-1954"},
        {1, 0, "1/1/1900", "01-JAN-1900"},
        {1, 0, "12/25/1890", "25-DEC-1890"},
        {1, 0, "__/__/1954", "__-___-1954"},
        {1, 0, "?\?/?\?/1954", "?\?-___-1954"},
        {1, 0, "13/01/1990", "01-___-1990"},
        {1, 0, "010101", "01-JAN-1901"},
        {1, 0, "ABT 1954", nullptr},
        {1, 0, "5/54", nullptr},
        {1, 0, "0504195", nullptr},
        {1, 0, "May 4, 1954", nullptr},
        {1, 0, "12-25-1890", nullptr},
    };
    for (const DateCase& c : cases) ExpectConversion(c);
}

// Prefix words are recognised in any letter case, and the prefix is copied before the converted
// date exactly as typed.
TEST(ConvertTypedDate, PrefixesAndTheirBlank) {
    const DateCase cases[] = {
        {1, 0, "AFT5/4/54", "AFT04-MAY-1954"},
        {1, 1, "abt 5/4/54", "abt  4-May-1954"},
        {1, 0, "Cir 050454", "Cir 04-MAY-1954"},
        {3, 0, "bEf 12/25/1890", nullptr},  // 14 characters: longer than 12
        {4, 0, "aft 12251890", "aft 12-25-1890"},
        // Only one blank goes with the prefix; the next one is the pad place.
        {1, 0, "BEF  5/4/54", "BEF 04-MAY-1954"},
        // A prefix, then words: kept as typed.
        {1, 0, "ABT May 1954", nullptr},
        // A prefix-like word that is not one of the four.
        {1, 0, "ABC050454", nullptr},
    };
    for (const DateCase& c : cases) ExpectConversion(c);
}

TEST(ConvertTypedDate, TypedWithAndWithoutSlashesGivesTheSameDate) {
    // Runs all eighteen combinations of format and months, except those skipped below.
    for (int format = 1; format <= 9; ++format) {
        for (int months = 0; months <= 1; ++months) {
            // With a blank pad, formats that keep a leading "0" show the
            // typed zero but a blank for a slash-typed one-digit number.
            if (months == 1 && format != 1 && format != 2 && format != 7 && format != 8) continue;
            SCOPED_TRACE("format " + std::to_string(format) + " months " + std::to_string(months));
            const DateSettings s = MakeDateSettings(format, months);
            // The two typings are compared with each other, not with a fixed result: the six-digit
            // form against a two-digit year, then the eight-digit form against a four-digit year.
            EXPECT_EQ(ConvertTypedDate(Date15("050454"), s).text, ConvertTypedDate(Date15("5/4/54"), s).text);
            EXPECT_EQ(ConvertTypedDate(Date15("05041954"), s).text, ConvertTypedDate(Date15("5/4/1954"), s).text);
        }
    }
}

// Only the day-first layouts that spell the month (1, 2, 7, 8) show the blank pad in place of the
// typed leading zero. The numeric layouts 3, 4 and 9 and the month-first layouts 5 and 6 keep the
// typed "05".
TEST(ConvertTypedDate, LeadingZeroReplacedOnlyInDayFirstLayouts) {
    const DateCase cases[] = {
        {1, 0, "12/05/1954", "05-DEC-1954"}, {1, 1, "12/05/1954", " 5-Dec-1954"},
        {2, 1, "12/05/1954", " 5 Dec 1954"}, {7, 1, "05/12/1954", " 5-Dec-1954"},
        {8, 1, "05/12/1954", " 5 Dec 1954"}, {3, 1, "05/12/1954", "05/12/1954"},
        {4, 1, "05/12/1954", "05-12-1954"},  {5, 1, "12/05/1954", "Dec-05-1954"},
        {6, 1, "12/05/1954", "Dec 05 1954"}, {9, 1, "05/12/1954", "05-12-1954"},
    };
    for (const DateCase& c : cases) ExpectConversion(c);
}

// The empty text, digit runs of the wrong length, text left over after the date and other
// separators all come back unchanged and unconverted.
TEST(ConvertTypedDate, TextThatIsNoNumericDateIsKeptAsTyped) {
    const DateCase cases[] = {
        {1, 0, "", nullptr},
        {1, 0, "1954", nullptr},
        {1, 0, "54", nullptr},
        {1, 0, "0504195", nullptr},          // seven characters
        {1, 0, " 050454", nullptr},          // seven with the blank
        {1, 0, "050454195", nullptr},        // nine
        {1, 0, "05041954 xyz", nullptr},     // more after the date
        {1, 0, "0504195412345", nullptr},    // positions 13 to 15 used
        {1, 0, "ABCDEFGHIJKLMNO", nullptr},  // fifteen letters
        {1, 0, "5/4/5x", nullptr},
        {1, 0, "05.04.54", nullptr},
        {1, 0, "Unknown", nullptr},
        {1, 0, "////////", nullptr},
        // Numbers separated by "-" or blanks instead of "/" are not taken
        // character by character (that would store "-0-MAY-4-54").
        {1, 0, "05-04-54", nullptr},
        {1, 0, "5-4-1954", nullptr},
        {1, 0, "5 4 54", nullptr},
        {1, 0, "5  4  54", nullptr},
        {3, 0, "__-__-54", nullptr},
        {1, 0, "5-?-54", nullptr},
        // "-" as an unknown digit is still a date character.
        {1, 0, "--/--/1954", "---___-1954"},
        {1, 0, "05--1954", "---MAY-1954"},
        {1, 0, "050419--", "04-MAY-19--"},
        {7, 1, "--051954", "---May-1954"},
    };
    for (const DateCase& c : cases) ExpectConversion(c);
}

// The input is cut to 15 characters before conversion: "050454" and its nine blanks fill the
// field, so " and more" is never seen. The result is padded back to 15 characters.
TEST(ConvertTypedDate, LongerTextIsCutToTheFieldFirst) {
    const DateConversion r = ConvertTypedDate("050454         and more", MakeDateSettings(1, 0));
    EXPECT_EQ(r.text, "04-MAY-1954    ");
    EXPECT_TRUE(r.converted);
}

// With a format outside 0 to 9, a numeric date still has its digits rewritten but is not laid out,
// and the bell is set. "5/4/54" becomes "05041954", with the year filled to four digits and the
// zero pad filling the empty tens places. With the blank pad and a prefix, the same date becomes
// "abt  5 41954".
TEST(ConvertTypedDate, FormatOutOfRangeRingsAndKeepsTheRewrittenDigits) {
    for (int format : {10, -1, 99}) {
        SCOPED_TRACE(format);
        const DateConversion plain = ConvertTypedDate(Date15("5/4/54"), MakeDateSettings(format, 0));
        EXPECT_TRUE(plain.bell);
        EXPECT_FALSE(plain.converted);
        EXPECT_EQ(plain.text, Date15("05041954"));
        const DateConversion prefixed = ConvertTypedDate(Date15("abt 5/4/54"), MakeDateSettings(format, 1));
        EXPECT_TRUE(prefixed.bell);
        EXPECT_EQ(prefixed.text, Date15("abt  5 41954"));
        // Not a date at all: no bell, kept as typed.
        const DateConversion words = ConvertTypedDate(Date15("May 1954"), MakeDateSettings(format, 0));
        EXPECT_FALSE(words.bell);
        EXPECT_EQ(words.text, Date15("May 1954"));
    }
}

// The page overload writes the stored text over the field at row 6, column 20 in the data
// attribute, covering columns 20 to 34. Column 35 is never written and keeps kGreyOnBlack. A
// rejected text leaves the page and its attribute as they were. A bell or BlankDate leaves an
// empty page empty.
TEST(ConvertTypedDate, ShowsTheStoredFormOverTheFieldOnlyWhenConverted) {
    const std::uint8_t data = attr(15, 1);
    const std::uint8_t other = attr(7, 0);
    Page page;
    page.put(6, 20, Date15("5/4/54"), other);
    const DateConversion r = ConvertTypedDate(Date15("5/4/54"), MakeDateSettings(1, 0), page, 6, 20, data);
    EXPECT_TRUE(r.converted);
    EXPECT_EQ(page.text(6, 20, 15), "04-MAY-1954    ");
    EXPECT_EQ(page.at(6, 20).attr, data);
    EXPECT_EQ(page.at(6, 34).attr, data);
    EXPECT_EQ(page.at(6, 35).attr, kGreyOnBlack);

    Page rejectedPage;
    rejectedPage.put(6, 20, Date15("Spring 1954"), other);
    const Page before = rejectedPage;
    ConvertTypedDate(Date15("Spring 1954"), MakeDateSettings(1, 0), rejectedPage, 6, 20, data);
    EXPECT_EQ(rejectedPage, before);
    EXPECT_EQ(rejectedPage.at(6, 20).attr, other);

    Page bellPage;
    const DateConversion bell = ConvertTypedDate(Date15("050454"), MakeDateSettings(12, 0), bellPage, 6, 20, data);
    EXPECT_TRUE(bell.bell);
    EXPECT_EQ(bellPage, Page());

    Page blankPage;
    ConvertTypedDate(BlankDate, MakeDateSettings(1, 0), blankPage, 6, 20, data);
    EXPECT_EQ(blankPage, Page());
}

// SplitStoredDate takes fixed-width day, month and year slices chosen by the format, turning a
// month name into its two-digit number. Unreadable slices give 0: "1954" under format 1 yields day
// "19" (19), a blank month and a blank year. "___" months give blank month text.
TEST(SplitStoredDate, ReadsEveryFormat) {
    struct Case {
        int format;
        const char* stored;
        const char* day;
        const char* month;
        const char* year;
        int d, m, y;
    };
    const Case cases[] = {
        {1, "04-MAY-1954", "04", "05", "1954", 4, 5, 1954},
        {1, " 4-May-1954", " 4", "05", "1954", 4, 5, 1954},
        {2, "25 dec 1890", "25", "12", "1890", 25, 12, 1890},
        {7, "05-APR-1954", "05", "04", "1954", 5, 4, 1954},
        {8, " 5 Apr 1954", " 5", "04", "1954", 5, 4, 1954},
        {5, "MAY-04-1954", "04", "05", "1954", 4, 5, 1954},
        {6, "May 04 1954", "04", "05", "1954", 4, 5, 1954},
        {3, "05/04/1954", "04", "05", "1954", 4, 5, 1954},
        {4, "05-04-1954", "04", "05", "1954", 4, 5, 1954},
        {3, " 5/ 4/1954", " 4", " 5", "1954", 4, 5, 1954},
        {9, "05-04-1954", "05", "04", "1954", 5, 4, 1954},
        {0, "12/25/1890", "25", "12", "1890", 25, 12, 1890},
        // Unknown parts.
        {1, "__-___-1954", "__", "  ", "1954", 0, 0, 1954},
        {1, "?\?-___-1954", "?\?", "  ", "1954", 0, 0, 1954},
        // A prefix or free text gives no usable year.
        {1, "abt 04-MAY-1954", "ab", "  ", "MAY-", 0, 0, 0},
        {1, "1954", "19", "  ", "    ", 19, 0, 0},
        {3, "", "  ", "  ", "    ", 0, 0, 0},
        // A stored date read by another format than it was typed in.
        {3, "04-MAY-1954", "MA", "04", "-195", 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("format ") + std::to_string(c.format) + " [" + c.stored + "]");
        const DateParts p = SplitStoredDate(c.stored, c.format);
        EXPECT_EQ(p.dayText, c.day);
        EXPECT_EQ(p.monthText, c.month);
        EXPECT_EQ(p.yearText, c.year);
        EXPECT_EQ(p.day, c.d);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.year, c.y);
    }
}

// The second argument chooses the layout. With 1, the day is zero-padded even under months 1
// ("04-May-1954"); with 2 or 4, it is numeric month-day-year with a trailing blank to make 11
// characters. A month of 13 shows as "___".
TEST(TodayDateText, HeadingFormats) {
    const CivilDate may4{1954, 5, 4};
    EXPECT_EQ(TodayDateText(may4, 1, MakeDateSettings(1, 0)), "04-MAY-1954");
    EXPECT_EQ(TodayDateText(may4, 1, MakeDateSettings(1, 1)), "04-May-1954");
    EXPECT_EQ(TodayDateText(may4, 4, MakeDateSettings(1, 1)), "05-04-1954 ");
    EXPECT_EQ(TodayDateText(may4, 2, MakeDateSettings(1, 1)), "05-04-1954 ");
    EXPECT_EQ(TodayDateText(CivilDate{2026, 12, 31}, 1, MakeDateSettings(1, 1)), "31-Dec-2026");
    EXPECT_EQ(TodayDateText(CivilDate{2026, 13, 1}, 1, MakeDateSettings(1, 1)), "01-___-2026");
}
