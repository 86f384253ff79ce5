#include "kwgedcom/gedcom_dates.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 12> kMonthWords = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                                         "MAY",     "JUNE",     "JULY",      "AUGUST",
                                                         "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

struct SimpleDate {
    int day = 0;    // 0: not given
    int month = 0;  // 0: not given
    std::string year;
};

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

int MonthNumber(std::string_view word) {
    for (std::size_t m = 0; m < 12; ++m)
        if (word == kMonths[m] || word == kMonthWords[m]) return static_cast<int>(m) + 1;
    return 0;
}

// A dual year ("1637/38", or "1637/1638" written out) in the short form
// GEDCOM gives it; empty for anything else.
std::string DualYear(std::string_view word) {
    const std::size_t slash = word.find('/');
    if (slash != 4 || !AllDigits(word.substr(0, 4))) return {};
    const std::string_view second = word.substr(5);
    if (second.size() == 2 && AllDigits(second)) return std::string(word);
    if (second.size() == 4 && AllDigits(second) && second.substr(0, 2) == word.substr(0, 2))
        return std::string(word.substr(0, 5)) + std::string(second.substr(2));
    return {};
}

// [calendar] [[day] month] year, in capitals. Julian dates are kept as
// written, which the note says; other calendars are not read.
std::optional<SimpleDate> ParseSimple(std::vector<std::string_view> words, std::string& note) {
    if (!words.empty() && words.front().starts_with("@#D")) {
        if (words.front() == "@#DJULIAN@") note = "a Julian calendar date is kept as written";
        else if (words.front() != "@#DGREGORIAN@") return std::nullopt;
        words.erase(words.begin());
    }
    if (words.empty() || words.size() > 3) return std::nullopt;
    SimpleDate d;
    d.year = DualYear(words.back());
    if (d.year.empty() && AllDigits(words.back()) && words.back().size() <= 4) d.year = std::string(words.back());
    if (d.year.empty()) return std::nullopt;
    if (words.size() >= 2) {
        d.month = MonthNumber(words[words.size() - 2]);
        if (d.month == 0) return std::nullopt;
    }
    if (words.size() == 3) {
        if (!AllDigits(words[0]) || words[0].size() > 2) return std::nullopt;
        d.day = Number(words[0]);
        if (d.day < 1 || d.day > 31) return std::nullopt;
    }
    return d;
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// The date as GEDCOM writes it: "5 MAY 1954", "MAY 1954", "1954".
std::string GedcomForm(const SimpleDate& d) {
    std::string out;
    if (d.day > 0) out = std::to_string(d.day) + " ";
    if (d.month > 0) out += std::string(kMonths[static_cast<std::size_t>(d.month - 1)]) + " ";
    return out + d.year;
}

// What the user would type for the date: the numeric form in the order of
// the date format, "__" for a missing day; a year alone, or a date the
// numeric form cannot hold, as GEDCOM writes it (kept as typed then).
std::string TypedForm(const SimpleDate& d, const DateSettings& settings) {
    if (settings.dateFormat == 0 || d.year.size() != 4 || d.month == 0) return GedcomForm(d);
    const std::string day = d.day > 0 ? TwoDigits(d.day) : "__";
    const std::string month = TwoDigits(d.month);
    const bool monthFirst = settings.dateFormat <= 6;
    return (monthFirst ? month + day : day + month) + d.year;
}

ImportedDate AsText(std::string_view text) {
    ImportedDate out;
    out.text = FitField(text, kDateLength);
    if (text.size() > static_cast<std::size_t>(kDateLength)) {
        out.cut = true;
        out.note = "the date \"" + std::string(text) + "\" is cut to 15 characters";
    }
    return out;
}

// A date not read as one, kept as text in as few characters as say the
// same: one blank between words, a dual year written short ("1637/1638" as
// "1637/38").
ImportedDate AsShortText(std::string_view written) {
    std::string text;
    for (std::string_view word : Words(written)) {
        const std::string dual = DualYear(word);
        text += (text.empty() ? "" : " ") + (dual.empty() ? std::string(word) : dual);
    }
    ImportedDate out = AsText(text);
    if (out.cut) out.note = "the date \"" + std::string(written) + "\" is cut to 15 characters";
    return out;
}

// The text without blanks at either end, as a view into it.
std::string_view Stripped(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Slice(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    return {words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())),
            words.begin() + static_cast<std::ptrdiff_t>(std::min(to, words.size()))};
}

// The GEDCOM date of a stored text laid out as the date format writes it,
// or a four-digit year, with an ABT, CIR, BEF or AFT in front.
std::optional<std::string> FromStoredLayout(const std::string& stored, const DateSettings& settings) {
    std::string prefix;
    std::string rest = stored;
    const std::string first = UpperAscii(rest.substr(0, 3));
    if (first == "ABT" || first == "CIR" || first == "BEF" || first == "AFT") {
        prefix = (first == "CIR" ? "ABT" : first) + " ";
        rest = rest.substr(3);
        if (!rest.empty() && rest[0] == ' ') rest = rest.substr(1);
    }
    rest.resize(TrimmedLength(rest));
    if (rest.size() == 4 && AllDigits(rest)) return prefix + rest;

    std::string dayText, monthText, year;
    bool monthByName = true;
    switch (settings.dateFormat) {
        case 1: case 2: case 7: case 8:
            if (rest.size() != 11) return std::nullopt;
            dayText = rest.substr(0, 2), monthText = rest.substr(3, 3), year = rest.substr(7, 4);
            break;
        case 5: case 6:
            if (rest.size() != 11) return std::nullopt;
            monthText = rest.substr(0, 3), dayText = rest.substr(4, 2), year = rest.substr(7, 4);
            break;
        case 3: case 4:
            if (rest.size() != 10) return std::nullopt;
            monthText = rest.substr(0, 2), dayText = rest.substr(3, 2), year = rest.substr(6, 4);
            monthByName = false;
            break;
        case 9:
            if (rest.size() != 10) return std::nullopt;
            dayText = rest.substr(0, 2), monthText = rest.substr(3, 2), year = rest.substr(6, 4);
            monthByName = false;
            break;
        default:
            return std::nullopt;
    }
    if (!AllDigits(year)) return std::nullopt;
    SimpleDate d;
    d.year = year;
    const std::string dayDigits = std::string(Stripped(dayText));
    if (AllDigits(dayDigits)) d.day = Number(dayDigits);
    else if (dayText != "__" && dayText != "??") return std::nullopt;
    if (monthByName) {
        d.month = MonthNumber(UpperAscii(monthText));
        if (d.month == 0 && monthText != "___") return std::nullopt;
    } else if (AllDigits(monthText)) {
        d.month = Number(monthText);
    } else if (monthText != "__" && monthText != "??") {
        return std::nullopt;
    }
    if (d.day > 31 || d.month > 12 || (d.day > 0 && d.month == 0)) return std::nullopt;
    return prefix + GedcomForm(d);
}

// Whether a date phrase is the date the words give, written another way:
// the text a stored date had, laid out as a date format writes it or typed
// in a form the stored dates turn into one.
bool PhraseIsTheDate(std::string_view phrase, const std::vector<std::string_view>& dateWords,
                     const DateSettings& settings) {
    if (phrase.size() > static_cast<std::size_t>(kDateLength)) return false;
    std::string date;
    for (std::string_view w : dateWords) date += (date.empty() ? "" : " ") + std::string(w);
    const std::string stored = FitField(phrase, kDateLength);
    if (FromStoredLayout(stored, settings) == date) return true;
    const DateConversion typed = ConvertTypedDate(stored, settings);
    return typed.converted && FromStoredLayout(typed.text, settings) == date;
}

struct Reading {
    ImportedDate date;
    bool asDate = false;  // read as a GEDCOM date, not kept as text
};

// A date in a calendar the stored dates do not hold (French republican,
// Hebrew ...) keeps its own words without the calendar's escape, as text.
std::optional<ImportedDate> OtherCalendar(std::string_view written) {
    std::string words;
    std::string calendar;
    for (std::size_t i = 0; i < written.size();) {
        const std::size_t escape = written.find("@#D", i);
        const std::size_t end = escape == std::string_view::npos ? std::string_view::npos : written.find('@', escape + 3);
        if (end == std::string_view::npos) {
            words += written.substr(i);
            break;
        }
        const std::string name = UpperAscii(written.substr(escape + 3, end - escape - 3));
        if (name != "GREGORIAN" && name != "JULIAN" && calendar.empty()) calendar = name;
        words += written.substr(i, escape - i);
        i = end + 1;
    }
    if (calendar.empty()) return std::nullopt;
    ImportedDate out = AsShortText(words);
    const std::string shown = calendar == "FRENCH R" ? "French republican" : calendar == "HEBREW" ? "Hebrew" : calendar;
    out.note = "the date \"" + std::string(written) + "\" of the " + shown + " calendar is kept as the text \"" +
               RightTrimmed(out.text) + "\"" + (out.cut ? ", cut to 15 characters" : "");
    return out;
}

Reading Read(std::string_view gedcom, const DateSettings& settings) {
    const std::string_view written = Stripped(gedcom);
    if (written.empty()) return {AsText({}), true};
    if (written.front() == '(') {
        const std::size_t close = written.rfind(')');
        const std::string_view phrase = written.substr(1, close == std::string_view::npos ? close : close - 1);
        return {AsText(phrase), false};
    }
    if (auto other = OtherCalendar(written)) return {*other, false};
    const std::string capitals = UpperAscii(written);
    const std::vector<std::string_view> words = Words(capitals);
    std::string prefix;
    std::string note;
    std::vector<std::string_view> dateWords = words;
    const std::string_view keyword = words.front();
    const auto find = [&](std::string_view word) {
        return static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
    };
    if (keyword == "ABT" || keyword == "EST" || keyword == "CAL") {
        prefix = "ABT ";
        dateWords = Slice(words, 1, words.size());
    } else if (keyword == "BEF" || keyword == "AFT") {
        prefix = std::string(keyword) + " ";
        dateWords = Slice(words, 1, words.size());
    } else if (keyword == "BET") {
        prefix = "AFT ";
        dateWords = Slice(words, 1, find("AND"));
        note = "the range \"" + std::string(written) + "\" is kept as after its first date";
    } else if (keyword == "FROM") {
        dateWords = Slice(words, 1, find("TO"));
        if (find("TO") < words.size()) note = "the period \"" + std::string(written) + "\" is kept as its start";
    } else if (keyword == "TO") {
        dateWords = Slice(words, 1, words.size());
        note = "the period \"" + std::string(written) + "\" is kept as its end";
    } else if (keyword == "INT") {
        // The date with a phrase. This program's export writes a date stored
        // in a form of its own so, with that text as the phrase: when the
        // phrase reads as the same date, it is the date as it was written
        // and is kept; any other phrase is a comment on the date, which is
        // kept without it.
        std::size_t phraseWord = 1;
        while (phraseWord < words.size() && !words[phraseWord].starts_with("(")) ++phraseWord;
        dateWords = Slice(words, 1, phraseWord);
        const std::size_t open = written.find('(');
        const std::size_t close = written.rfind(')');
        if (open != std::string_view::npos) {
            const std::string_view phrase =
                written.substr(open + 1, close == std::string_view::npos || close < open ? close : close - open - 1);
            if (dateWords.empty() || PhraseIsTheDate(phrase, dateWords, settings)) return {AsText(phrase), !dateWords.empty()};
            note = "the phrase \"(" + std::string(phrase) + ")\" of the date \"" + std::string(written) +
                   "\" is not kept: the date is";
        }
    }
    std::string calendarNote;
    const auto simple = ParseSimple(dateWords, calendarNote);
    if (!simple) return {AsShortText(written), false};
    if (note.empty()) note = calendarNote;
    const std::string typed = prefix + TypedForm(*simple, settings);
    Reading out;
    out.asDate = true;
    out.date.text = ConvertTypedDate(FitField(typed, kDateLength), settings).text;
    out.date.note = note;
    return out;
}

}  // namespace

ImportedDate DateFromGedcom(std::string_view gedcom, const DateSettings& settings) {
    return Read(gedcom, settings).date;
}

std::string DateToGedcom(std::string_view stored, const DateSettings& settings) {
    const std::string text = FitField(stored, kDateLength);
    const std::string trimmed = text.substr(0, TrimmedLength(text));
    if (trimmed.empty()) return {};
    const auto comesBack = [&](std::string_view candidate) {
        const Reading r = Read(candidate, settings);
        return r.asDate && r.date.note.empty() && r.date.text == text;
    };
    std::optional<std::string> laidOut = FromStoredLayout(text, settings);
    if (laidOut && comesBack(*laidOut)) return *laidOut;
    if (comesBack(trimmed)) return trimmed;
    // A date stored in another form (typed when the format was another, or
    // kept as typed) goes out as the date it means with its own text as the
    // phrase, which is what comes back.
    if (!laidOut) {
        const DateConversion typed = ConvertTypedDate(text, settings);
        if (typed.converted) laidOut = FromStoredLayout(typed.text, settings);
    }
    // GEDCOM gives a phrase only to a date without ABT, BEF or AFT.
    const bool plain = laidOut && !laidOut->starts_with("ABT ") && !laidOut->starts_with("BEF ") &&
                       !laidOut->starts_with("AFT ");
    if (plain && comesBack("INT " + *laidOut + " (" + trimmed + ")")) return "INT " + *laidOut + " (" + trimmed + ")";
    return "(" + trimmed + ")";
}

}  // namespace kw
