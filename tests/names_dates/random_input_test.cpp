// Names and dates are free text typed by people. These tests run every rule
// over many random texts and check what must hold whatever was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>

#include "common/names_dates/dates.h"
#include "common/names_dates/names.h"

using namespace kw;

namespace {

// Only '0' to '9' pass; every other byte, including those above 0x7F, fails.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Upper-cases ASCII a to z only. Every other byte, PC letters above 0x7F included, comes back
// unchanged, and that is the form the Soundex check below compares a first character in.
char UpperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// 40 characters built from words that steer the rules (suffixes, prefixes,
// question marks, parentheses) and from any printable CP437 character,
// with plenty of blanks, dots and commas.
std::string RandomName(std::mt19937& rng) {
    // Words are added whole, so one can carry the name past 40 characters.
    static constexpr std::array<std::string_view, 24> kWords{
        "John", "Smith", "Jr", "JR.", "jr", "Sr", "III", "IV", "II", "Esq.", "van", "VAN",
        "der", "du", "St.", "Mc", "Le", "(Polly)", "?", ",", ".", "..", "Al", "A"};
    // One draw of 0 to 9 picks the next piece: 0 to 2 a blank (three in ten), 3 a dot, 4 a comma,
    // 5 or 6 a word, 7 to 9 one printable byte.
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> word(0, static_cast<int>(kWords.size()) - 1);
    // Bytes 0x21 to 0xFE. The one control code in that range, 0x7F, becomes 'x' below.
    std::uniform_int_distribution<int> printable(0x21, 0xFE);
    std::string name;
    while (name.size() < 40) {
        switch (pick(rng)) {
        case 0: case 1: case 2: name += ' '; break;
        case 3: name += '.'; break;
        case 4: name += ','; break;
        case 5: case 6: name += kWords[static_cast<std::size_t>(word(rng))]; break;
        default: {
            const int c = printable(rng);
            name += static_cast<char>(c == 0x7F ? 'x' : c);
        }
        }
    }
    // For example, at 38 characters a drawn "Smith" makes 43, and this keeps the first 40, ending
    // in "Sm". The fill that follows starts anywhere from 0, which blanks the whole name, to 40,
    // which changes nothing.
    name.resize(40);
    // Some names end early, as most typed names do.
    if (pick(rng) < 5) std::fill(name.begin() + std::uniform_int_distribution<int>(0, 40)(rng), name.end(), ' ');
    return name;
}

// Every key form must be exactly ten characters with no ASCII lower-case letter. A failed ASSERT
// leaves only this helper, so the caller goes on to its next check.
void ExpectKey(const std::string& key) {
    ASSERT_EQ(key.size(), 10u);
    EXPECT_TRUE(std::none_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << key;
}

}  // namespace

TEST(RandomNames, EveryRuleKeepsItsShape) {
    // A fixed seed draws the same 5000 names on every run, so a failure can be replayed.
    std::mt19937 rng(20240604);
    for (int round = 0; round < 5000; ++round) {
        const std::string name = RandomName(rng);
        // The brackets show the name's trailing blanks in a failure message.
        SCOPED_TRACE("[" + name + "]");
        const bool blank = name.find_first_not_of(' ') == std::string::npos;

        for (SurnameVariant v : {SurnameVariant::Key, SurnameVariant::Search, SurnameVariant::Fit,
                                 SurnameVariant::LastFirst}) {
            // Checked as indexes: with a start above 1, index start-1 must be a blank and index
            // end-1 the surname's last character. A start of 1 is checked only against the bounds.
            const SurnameSpan s = FindSurname(name, v);
            ASSERT_GE(s.start, 1);
            ASSERT_LE(s.end, 40);
            if (s.start > 1) {
                // A blank before the surname, and a surname ending on a
                // character, unless a comma that followed it was taken off.
                EXPECT_EQ(name[static_cast<std::size_t>(s.start - 1)], ' ');
                ASSERT_GE(s.end, s.start);
                // The end < 40 test keeps the index inside the name. When a comma sits just past
                // the span, the span may be empty or end on a blank, so the two checks below are
                // skipped.
                const bool commaTakenOff = s.end < 40 && name[static_cast<std::size_t>(s.end)] == ',';
                if (!commaTakenOff) {
                    EXPECT_GT(s.end, s.start);
                    EXPECT_NE(name[static_cast<std::size_t>(s.end - 1)], ' ');
                }
            }
        }

        ExpectKey(NameKey(name));
        ExpectKey(SearchKey(name));
        ExpectKey(PickerSearchKey(name));
        // Only NameKey is held to ten blanks for a blank name; the two search keys are checked for
        // shape alone.
        if (blank) {
            EXPECT_EQ(NameKey(name), std::string(10, ' '));
        }

        const std::string reordered = LastNameFirst(name);
        // Sorting both sides compares them as bags of characters: exactly one comma added and
        // nothing lost, wherever the parts moved. Any other length means the name must come back
        // untouched.
        if (reordered.size() == 41) {
            // The blank before the surname became ", ": the same characters
            // plus a comma.
            std::string a = reordered, b = name + ",";
            std::ranges::sort(a);
            std::ranges::sort(b);
            EXPECT_EQ(a, b);
        } else {
            EXPECT_EQ(reordered, name);
        }

        // Widths from -1 to 42 cover a negative width, zero, and widths past the 40-character
        // name. A negative width is held to the limit of zero.
        for (int width = -1; width <= 42; ++width) {
            const std::string fitted = FitName(name, width);
            ASSERT_LE(fitted.size(), static_cast<std::size_t>(std::max(width, 0))) << "width " << width;
            // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0.
            const std::size_t used = name.find_last_not_of(' ') + 1;  // 0 for a blank name
            // When the typed part fits, the result must be the name cut to the width, trailing
            // blanks included. Width 42 gives all 40 characters, since substr stops at the end.
            if (used <= static_cast<std::size_t>(std::max(width, 0))) {
                EXPECT_EQ(fitted, name.substr(0, static_cast<std::size_t>(std::max(width, 0))));
            }
        }

        const std::string code = SoundexCode(name);
        ASSERT_EQ(code.size(), 5u);
        // A reordered name without a comma must give five blanks. Any other name gives a letter,
        // three digits and a blank, and its first character is compared through UpperOf, so a PC
        // byte is matched as it is.
        if (reordered.find(',') == std::string::npos) {
            EXPECT_EQ(code, "     ");
        } else {
            // The surname's first character (or the name's, when it was not
            // reordered), three digits and a blank.
            EXPECT_EQ(code[0], UpperOf(reordered[0]));
            EXPECT_TRUE(IsDigit(code[1]) && IsDigit(code[2]) && IsDigit(code[3])) << code;
            EXPECT_EQ(code[4], ' ');
        }
    }
}

TEST(RandomDates, AnyTextGivesFifteenCharactersAndTypedTextSurvivesRejection) {
    // Digits, slashes, blanks, dashes, underscores, question marks and a few letters. Characters
    // that appear more than once are drawn more often.
    static constexpr std::string_view kChars = "0123456789///   --__??ABTabtCIRBEFAFTMay.,x";
    std::mt19937 rng(19540504);
    std::uniform_int_distribution<int> pickChar(0, static_cast<int>(kChars.size()) - 1);
    // Lengths run from 0 to 18, giving empty texts and texts longer than the 15 stored characters.
    std::uniform_int_distribution<int> length(0, 18);
    for (int round = 0; round < 5000; ++round) {
        std::string typed;
        for (int n = length(rng); n > 0; --n) typed += kChars[static_cast<std::size_t>(pickChar(rng))];
        // Formats -1 and 10 lie outside the 1 to 9 that the round-trip test uses, so out-of-range
        // settings must keep the same shapes.
        for (int format = -1; format <= 10; ++format) {
            for (int months = 0; months <= 1; ++months) {
                SCOPED_TRACE("[" + typed + "] format " + std::to_string(format) + " months " + std::to_string(months));
                const DateConversion r = ConvertTypedDate(typed, MakeDateSettings(format, months));
                ASSERT_EQ(r.text.size(), 15u);
                EXPECT_FALSE(r.converted && r.bell);
                // Neither converted nor rung: the text must be what was typed, cut or blank-padded
                // to 15, so "12" comes back as "12" followed by 13 blanks.
                if (!r.converted && !r.bell) {
                    std::string asTyped = typed.substr(0, 15);
                    asTyped.resize(15, ' ');
                    EXPECT_EQ(r.text, asTyped);
                }
                // Whatever the text, splitting it must give fields of two, two and four
                // characters, with numbers that fit them.
                const DateParts p = SplitStoredDate(r.text, format);
                EXPECT_EQ(p.dayText.size(), 2u);
                EXPECT_EQ(p.monthText.size(), 2u);
                EXPECT_EQ(p.yearText.size(), 4u);
                EXPECT_TRUE(p.day >= 0 && p.day <= 99 && p.month >= 0 && p.month <= 99 && p.year >= 0 && p.year <= 9999);
            }
        }
    }
}

TEST(RandomDates, ConvertedDatesReadBackAsTyped) {
    std::mt19937 rng(18900112);
    // Days run to 31 in every month, so the test expects day 31 of month 2 to convert and read
    // back too.
    std::uniform_int_distribution<int> dayOf(1, 31);
    std::uniform_int_distribution<int> monthOf(1, 12);
    std::uniform_int_distribution<int> yearOf(1000, 2099);
    std::uniform_int_distribution<int> shape(0, 3);
    // Two digits with a leading zero, for 0 to 99: two(7) is "07".
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    for (int round = 0; round < 2000; ++round) {
        const int day = dayOf(rng), month = monthOf(rng);
        int year = yearOf(rng);
        // Form 0 types eight digits, form 1 uses slashes with unpadded numbers, and forms 2 and 3
        // are the same two with a two-digit year.
        const int form = shape(rng);
        for (int format = 1; format <= 9; ++format) {
            // Formats 7 to 9 take the day first, formats 1 to 6 the month.
            const bool dayFirst = format >= 7;
            const int first = dayFirst ? day : month, second = dayFirst ? month : day;
            std::string typed;
            switch (form) {
            case 0: typed = two(first) + two(second) + std::to_string(year); break;
            case 1: typed = std::to_string(first) + "/" + std::to_string(second) + "/" + std::to_string(year); break;
            case 2: typed = two(first) + two(second) + two(year % 100); break;
            default: typed = std::to_string(first) + "/" + std::to_string(second) + "/" + two(year % 100); break;
            }
            // A two-digit year reads back in the 1900s, so 2031 typed as "31" must return 1931.
            const int expectedYear = form >= 2 ? 1900 + year % 100 : year;
            for (int months = 0; months <= 1; ++months) {
                SCOPED_TRACE(typed + " format " + std::to_string(format) + " months " + std::to_string(months));
                const DateConversion r = ConvertTypedDate(typed, MakeDateSettings(format, months));
                ASSERT_TRUE(r.converted);
                const DateParts p = SplitStoredDate(r.text, format);
                EXPECT_EQ(p.day, day);
                EXPECT_EQ(p.month, month);
                EXPECT_EQ(p.year, expectedYear);
            }
        }
    }
}
