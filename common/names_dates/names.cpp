#include "common/names_dates/names.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// The three characters after the blank before a word, compared either
// exactly or in capitals.
struct SuffixWindow {
    std::string_view text;
    bool inCapitals;
};

struct VariantRules {
    std::span<const SuffixWindow> suffixWindows;
    std::span<const std::string_view> prefixWords;  // compared in capitals
    int lowestBlank;         // the suffix test never looks at a blank left of this
    bool lookThroughDer;     // VAN DER BERG is joined whole, DER alone is not
    bool commaAfterSurname;  // "Smith, Jr.": the comma stays with what follows
};

constexpr std::array<SuffixWindow, 7> kExactSuffixes{{
    {"Jr ", false}, {"JR ", false}, {"SR ", false}, {"Sr ", false},
    {"II ", false}, {"III", false}, {"IV ", false},
}};
constexpr std::array<SuffixWindow, 7> kSearchSuffixes{{
    {"JR ", true}, {"SR ", true}, {"II ", true}, {"III", true},
    {"IV ", true}, {"JR.", true}, {"SR.", true},
}};
constexpr std::array<SuffixWindow, 5> kLastFirstSuffixes{{
    {"JR ", true}, {"SR ", true}, {"II ", false}, {"III", false}, {"IV ", false},
}};
constexpr std::array<std::string_view, 9> kFitPrefixes{
    "VAN", "VANDER", "VON", "ST", "ST.", "DE", "MC", "MAC", "LE"};
constexpr std::array<std::string_view, 10> kLastFirstPrefixes{
    "VAN", "VANDER", "VON", "ST", "ST.", "DE", "DU", "MC", "MAC", "LE"};
constexpr std::array<std::string_view, 8> kReportPrefixes{
    "VAN", "VANDER", "VON", "ST", "ST.", "DE", "MC", "MAC"};

// Indexed by SurnameVariant.
constexpr std::array<VariantRules, 5> kVariants{{
    {kExactSuffixes, {}, 5, false, false},
    {kSearchSuffixes, {}, 5, false, false},
    {kExactSuffixes, kFitPrefixes, 3, false, true},
    {kLastFirstSuffixes, kLastFirstPrefixes, 3, true, true},
    {kExactSuffixes, kReportPrefixes, 3, false, true},
}};

// The 40-character name field over a typed text, read without a copy:
// positions 1 to 40, blanks past the end of the text.
class NameField {
public:
    explicit NameField(std::string_view typed) : text_(typed.substr(0, kNameLength)) {}
    char at(int pos) const {
        const auto i = static_cast<std::size_t>(pos - 1);
        return i < text_.size() ? text_[i] : ' ';
    }

private:
    std::string_view text_;
};

bool IsSuffixWindow(const NameField& name, int blank, const VariantRules& rules) {
    // The three characters after the blank; past the end of the name the window reads blanks.
    return std::ranges::any_of(rules.suffixWindows, [&](const SuffixWindow& w) {
        for (int k = 0; k < 3; ++k) {
            const char c = name.at(blank + 1 + k);
            if ((w.inCapitals ? UpperAsciiChar(c) : c) != w.text[static_cast<std::size_t>(k)]) return false;
        }
        return true;
    });
}

// The word at positions from to to (inclusive) is `word`, compared in capitals.
bool WordIs(const NameField& name, int from, int to, std::string_view word) {
    if (static_cast<std::size_t>(to - from + 1) != word.size()) return false;
    for (int pos = from; pos <= to; ++pos)
        if (UpperAsciiChar(name.at(pos)) != word[static_cast<std::size_t>(pos - from)]) return false;
    return true;
}

// The blank before the surname once a prefix word before its last word
// (VAN, MC, ...) is joined to it; `blank` is the blank before that last word.
int PrefixedStart(const NameField& name, int blank, const VariantRules& rules) {
    if (rules.prefixWords.empty()) return blank;
    int k = blank;
    for (;;) {
        while (k > 2 && name.at(k) == ' ') --k;
        if (k < 3) return blank;
        int m = k;
        while (m > 1 && name.at(m) != ' ') --m;
        if (m < 2) return blank;
        // The word before runs from m + 1 to k.
        const auto isWord = [&](std::string_view w) { return WordIs(name, m + 1, k, w); };
        if (std::ranges::any_of(rules.prefixWords, isWord)) return m;
        if (!(rules.lookThroughDer && isWord("DER"))) return blank;
        k = m;
    }
}

// The key made in place, character by character: no string is made, so a
// check of every person's key costs no allocation.
NameKeyText BuildKey(std::string_view typed, SurnameVariant variant, bool questionMarkGivenHalf) {
    const NameField name(typed);
    const SurnameSpan span = FindSurname(typed, variant);
    // The surname half starts after the blank before the surname, or at the
    // start of a one-word name.
    const int from = span.start > 1 ? span.start : 0;
    const bool anyGiven = questionMarkGivenHalf && name.at(1) == '?' && name.at(2) == ' ';
    NameKeyText key;
    for (int k = 0; k < 5; ++k) {
        key[static_cast<std::size_t>(k)] = UpperAsciiChar(name.at(from + 1 + k));
        key[static_cast<std::size_t>(5 + k)] = anyGiven ? (k == 0 ? '?' : ' ') : UpperAsciiChar(name.at(1 + k));
    }
    return key;
}

std::string KeyString(const NameKeyText& key) { return std::string(key.data(), key.size()); }

int SoundexDigit(char c) {
    switch (c) {
    case 'B': case 'F': case 'P': case 'V': return 1;
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return 2;
    case 'D': case 'T': return 3;
    case 'L': return 4;
    case 'M': case 'N': return 5;
    case 'R': return 6;
    default: return 0;
    }
}

}  // namespace

SurnameSpan FindSurname(std::string_view typed, SurnameVariant variant) {
    const VariantRules& rules = kVariants[static_cast<std::size_t>(variant)];
    const NameField name(typed);
    auto at = [&name](int pos) { return name.at(pos); };

    int i = kNameLength;
    int end = i;
    for (;;) {
        // Stepping down to position 1 (not 2) keeps `end` on a character even
        // when the only word left is one letter long ("A", "A  Jr."): the word
        // is then a one-word name instead of an empty surname.
        while (i > 1 && at(i) == ' ') --i;
        end = i;
        while (i > 1 && at(i) != ' ') --i;
        if (i < rules.lowestBlank) break;
        if (at(end) != '.' && !IsSuffixWindow(name, i, rules)) {
            i = PrefixedStart(name, i, rules);
            break;
        }
    }
    // "Smith, Jr.": the comma stays with what follows the surname. A lone ","
    // word is left with an empty surname (end = start).
    if (rules.commaAfterSurname && at(end) == ',' && end > 1) --end;
    return {i, end};
}

std::string NameKey(std::string_view name) { return KeyString(NameKeyOf(name)); }

NameKeyText NameKeyOf(std::string_view name) { return BuildKey(name, SurnameVariant::Key, false); }

std::string SearchKey(std::string_view typedText) {
    return KeyString(BuildKey(typedText, SurnameVariant::Search, true));
}

std::string PickerSearchKey(std::string_view typedText) {
    return KeyString(BuildKey(typedText, SurnameVariant::Key, true));
}

namespace {

std::string SurnameFirst(std::string_view typed, SurnameVariant variant) {
    std::string name = FitField(typed, kNameLength);
    const SurnameSpan span = FindSurname(name, variant);
    if (span.start <= 1) return name;
    const auto start = static_cast<std::size_t>(span.start);
    const auto end = static_cast<std::size_t>(span.end);
    const std::string_view field(name);
    std::string reordered;
    reordered.reserve(kNameLength + 1);
    reordered.append(field.substr(start, end - start)).append(", ");
    reordered.append(field.substr(0, start - 1)).append(field.substr(end));
    return reordered;
}

std::string Fitted(std::string_view typed, int width, SurnameVariant variant) {
    const std::string name = FitField(typed, kNameLength);
    const auto room = static_cast<std::size_t>(std::max(width, 0));
    if (TrimmedLength(name) <= room) return name.substr(0, room);

    const SurnameSpan span = FindSurname(name, variant);
    if (span.start <= 1) return name.substr(0, room);
    const std::string surname = name.substr(static_cast<std::size_t>(span.start),
                                            static_cast<std::size_t>(span.end - span.start));
    // i: the room left for the given names and the blank after them.
    int i = std::min(span.start, width - static_cast<int>(surname.size()));
    if (i < 1) return surname.substr(0, room);
    if (i < 3) return surname;
    int j = i;
    while (j > 1 && name[static_cast<std::size_t>(j - 1)] != ' ') --j;
    if (j < 2) return name.substr(0, 1) + ". " + surname;
    // A nickname in parentheses is dropped, never shortened to "(.".
    if (j < i - 3 && name[static_cast<std::size_t>(j)] != '(')
        return name.substr(0, static_cast<std::size_t>(j + 1)) + ". " + surname;
    return name.substr(0, static_cast<std::size_t>(j)) + surname;
}

}  // namespace

std::string LastNameFirst(std::string_view name) { return SurnameFirst(name, SurnameVariant::LastFirst); }
std::string ReportSurnameFirst(std::string_view name) { return SurnameFirst(name, SurnameVariant::Report); }
std::string FitName(std::string_view name, int width) { return Fitted(name, width, SurnameVariant::Fit); }
std::string ReportFitName(std::string_view name, int width) { return Fitted(name, width, SurnameVariant::Report); }

std::string SoundexCode(std::string_view name) {
    const std::string reordered = LastNameFirst(name);
    const std::size_t comma = reordered.find(',');
    std::string code(5, ' ');
    if (comma == std::string::npos) return code;
    const std::string surname = UpperAscii(std::string_view(reordered).substr(0, comma + 1));
    code[0] = surname[0];
    std::size_t written = 1;
    int prev = SoundexDigit(surname[0]);
    for (std::size_t p = 1; p < surname.size() && written < 4; ++p) {
        const int d = SoundexDigit(surname[p]);
        if (d > 0 && d != prev) code[written++] = static_cast<char>('0' + d);
        // A vowel, H, W, Y or blank between two letters of one group lets
        // the digit appear twice.
        prev = d;
    }
    while (written < 4) code[written++] = '0';
    return code;
}

}  // namespace kw
