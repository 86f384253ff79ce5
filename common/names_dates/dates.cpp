/*
 * Rewrites a typed numeric date into the stored 15-character form for the chosen date format,
 * reads a stored date back into day, month and year, and builds today's date for report headings.
 * ConvertTypedDate strips an ABT, CIR, BEF or AFT prefix and turns away texts split by blanks or
 * dashes. It then removes slashes with RemoveSlashes, widens a two-digit year and rearranges the
 * two leading numbers and the year. Month names come from the DateSettings built by
 * MakeDateSettings. SplitStoredDate reads the layouts those same format numbers produce.
 */
#include "common/names_dates/dates.h"

#include <algorithm>
#include <array>

#include "common/names_dates/fixed_text.h"
#include "platform/page.h"

namespace kw {

namespace {

// Three letters per month, January at 0; MakeDateSettings capitalises it for months setting 0, and
// SplitStoredDate compares against its capitals.
constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::array<std::string_view, 4> kPrefixes{"ABT", "CIR", "BEF", "AFT"};

// Month 0 and months outside 1..12 are written "___".
std::string MonthName(const DateSettings& settings, int month) {
    if (month < 1 || month > 12) return "___";
    // Fitting to 36 characters keeps a short or long monthNames in range: month 5 takes characters
    // 12 to 14.
    return FitField(settings.monthNames, 36).substr(static_cast<std::size_t>(month - 1) * 3, 3);
}

// An underscore or question mark stands for an unknown digit, so "__" passes here though
// DateNumber stops at it and reads 0.
bool IsDateDigit(char c) { return (c >= '0' && c <= '9') || c == '_' || c == '?'; }

// "05-04-54" or "5 4 54": numbers separated by blanks or "-" instead of "/".
// Taken position by position they would turn into nonsense such as
// "-0-MAY-4-54", so such a text is kept as typed. Two or more "-" alone are
// unknown digits, as in "05--1954", not a separator.
bool SeparatedWithoutSlash(std::string_view t) {
    for (std::size_t p = 0; p < t.size(); ++p) {
        if (!IsDateDigit(t[p])) continue;
        std::size_t q = p + 1;
        while (q < t.size() && (t[q] == ' ' || t[q] == '-')) ++q;
        const std::string_view between = t.substr(p + 1, q - p - 1);
        // Two or more dashes with no blank mean unknown digits; one dash, or any run holding a
        // blank, separates. In "05-04-54" the run after the 5 is "-" and a 0 follows, so the text
        // is kept as typed.
        const bool unknownDigits = between.size() > 1 && between.find(' ') == std::string_view::npos;
        if (!between.empty() && !unknownDigits && q < t.size() && IsDateDigit(t[q])) return true;
    }
    return false;
}

// One-digit numbers typed with slashes get the pad in their tens place and
// the slashes go: 5/4/54 becomes 050454, 12/25/1890 becomes 12251890.
std::string RemoveSlashes(std::string t, char pad) {
    // Each step keeps the 15-character length: 5/4/54 becomes 054/54 at the first step and 050454
    // at the step for the fourth position.
    if (t[1] != '/' && t[2] != '/') return t;
    if (t[1] == '/') t = std::string(1, pad) + t[0] + t.substr(2);
    if (t[2] == '/') t = t.substr(0, 2) + t.substr(3) + ' ';
    if (t[3] == '/') t = t.substr(0, 2) + pad + t[2] + t.substr(4);
    if (t[4] == '/') t = t.substr(0, 4) + t.substr(5) + ' ';
    return t;
}

// Positions 1 to 8 hold the date, position 9 on is blank.
bool ValidDateCharacters(std::string_view t) {
    for (std::size_t p = 0; p < 8; ++p)
        if (!IsDateDigit(t[p]) && t[p] != ' ' && t[p] != '-') return false;
    // Everything past position 8 must be blank, so only eight date characters get through, or six,
    // which the caller checks separately.
    return t.substr(8).find_first_not_of(' ') == std::string_view::npos;
}

std::string WithPrefix(const std::string& prefix, std::string_view text) {
    return prefix + FitField(text, kDateLength - prefix.size());
}

std::string Digits(int value, int width) {
    std::string out(static_cast<std::size_t>(width), '0');
    // Negative values are written as zeros and digits beyond the width are dropped: Digits(1954,
    // 2) is "54".
    auto v = static_cast<unsigned>(value < 0 ? 0 : value);
    for (int p = width - 1; p >= 0; --p, v /= 10) out[static_cast<std::size_t>(p)] = static_cast<char>('0' + v % 10);
    return out;
}

}  // namespace

int DateNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

DateSettings MakeDateSettings(int dateFormat, int monthsSetting) {
    DateSettings s;
    s.dateFormat = dateFormat;
    s.monthsSetting = monthsSetting;
    s.monthNames = monthsSetting == 0 ? UpperAscii(kMonthNames) : std::string(kMonthNames);
    s.pad = monthsSetting == 0 ? '0' : ' ';
    return s;
}

DateConversion ConvertTypedDate(std::string_view typed, const DateSettings& settings) {
    const std::string asTyped = FitField(typed, kDateLength);
    const DateConversion keep{asTyped, false, false};
    const int format = settings.dateFormat;
    if (format == 0) return keep;
    // The text needs at least six characters and nothing past the twelfth; a prefix counts toward
    // both.
    if (TrimmedLength(asTyped) < 6 || asTyped.substr(12) != "   ") return keep;

    std::string t = asTyped;
    std::string prefix;
    if (std::ranges::find(kPrefixes, UpperAscii(t.substr(0, 3))) != kPrefixes.end()) {
        prefix = t.substr(0, 3);  // kept in the case it was typed
        t = t.substr(3) + "   ";
        if (t[0] == ' ') {  // one blank goes with the prefix
            prefix += ' ';
            t = t.substr(1) + ' ';
        }
    }
    // Slashes are not caught here, because "/" is neither a date digit nor a separator for this
    // test.
    if (SeparatedWithoutSlash(t)) return keep;
    t = RemoveSlashes(t, settings.pad);
    if (!ValidDateCharacters(t)) return keep;
    if (t[7] == ' ') {
        // Six characters: a two-digit year, always in the 1900s.
        if (t[6] != ' ' || t[5] == ' ') return keep;
        // 050454 becomes 05041954; the blanks after the year are kept, so the length stays 15.
        t = t.substr(0, 4) + "19" + t.substr(4, 2) + t.substr(8);
    }

    const std::string a = t.substr(0, 2);
    const std::string b = t.substr(2, 2);
    const std::string year = t.substr(4, 4);
    const std::string sep = format == 1 || format == 5 || format == 7 ? "-" : " ";
    std::string r;
    switch (format) {
    // With format 1 and a blank pad, 05041954 becomes "04-May-1954" here and " 4-May-1954" after
    // the pad step below.
    case 1: case 2: r = b + sep + MonthName(settings, DateNumber(a)) + sep + year; break;
    case 7: case 8: r = a + sep + MonthName(settings, DateNumber(b)) + sep + year; break;
    case 5: case 6: r = MonthName(settings, DateNumber(a)) + sep + b + sep + year; break;
    case 3: r = a + "/" + b + "/" + year; break;
    case 4: case 9: r = a + "-" + b + "-" + year; break;  // digits in the order typed
    default:
        // Only a damaged options file holds such a format number.
        return {WithPrefix(prefix, t), false, true};
    }
    // Only formats that begin with a day or month number drop a leading zero; the all-number
    // formats 3, 4 and 9 keep it.
    if ((format == 1 || format == 2 || format == 7 || format == 8) && r[0] == '0') r[0] = settings.pad;
    return {WithPrefix(prefix, r), true, false};
}

DateConversion ConvertTypedDate(std::string_view typed, const DateSettings& settings, Page& page,
                                int row, int column, std::uint8_t attribute) {
    DateConversion result = ConvertTypedDate(typed, settings);
    // An unconverted text leaves the field on the page as typed.
    if (result.converted) page.put(row, column, result.text, attribute);
    return result;
}

DateParts SplitStoredDate(std::string_view stored, int dateFormat) {
    const std::string s = FitField(stored, kDateLength);
    auto monthFromName = [](std::string_view name) {
        const std::string capitals = UpperAscii(name);
        const std::string table = UpperAscii(kMonthNames);
        // Case is ignored on both sides, so "may" and "MAY" both give "05".
        for (int m = 1; m <= 12; ++m)
            if (table.compare(static_cast<std::size_t>(m - 1) * 3, 3, capitals) == 0) return Digits(m, 2);
        return std::string("  ");
    };
    DateParts parts;
    switch (dateFormat) {
    case 1: case 2: case 7: case 8:
        parts = {s.substr(0, 2), monthFromName(s.substr(3, 3)), s.substr(7, 4)};
        break;
    case 5: case 6:
        parts = {s.substr(4, 2), monthFromName(s.substr(0, 3)), s.substr(7, 4)};
        break;
    case 9:
        parts = {s.substr(0, 2), s.substr(3, 2), s.substr(6, 4)};
        break;
    default:
        // Formats 3 and 4, and every other number, read the layout mm?dd?yyyy.
        parts = {s.substr(3, 2), s.substr(0, 2), s.substr(6, 4)};
        break;
    }
    parts.day = DateNumber(parts.dayText);
    parts.month = DateNumber(parts.monthText);
    parts.year = DateNumber(parts.yearText);
    return parts;
}

std::string TodayDateText(const CivilDate& today, int headingFormat, const DateSettings& settings) {
    // Both shapes are 11 characters long; the mm-dd-yyyy shape ends in a blank to match.
    if (headingFormat == 1)
        return Digits(today.day, 2) + "-" + MonthName(settings, today.month) + "-" + Digits(today.year, 4);
    return Digits(today.month, 2) + "-" + Digits(today.day, 2) + "-" + Digits(today.year, 4) + " ";
}

}  // namespace kw
