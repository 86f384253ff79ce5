/*
 * Converts names between GEDCOM form and the fixed 40-character name field. SplitGedcomName reads
 * a GEDCOM name into typed order, and FitTypedName shortens that to the field width. GedcomName
 * goes the other way, putting slashes where FindSurname places the surname only when splitting the
 * result gives back the same text. NoSurnameMark hashes the fitted field, so a mark stored at
 * import matches only while the field is unchanged.
 */
#include "kwgedcom/gedcom_names.h"

#include <cstdint>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

std::string NoSurnameMark(std::string_view name40) {
    const std::string name = FitField(name40, static_cast<std::size_t>(kNameLength));
    // FNV-1a: five of its bits to each character.
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Thirty-two symbols, one for each 5-bit value; the low five bits of the hash pick the first
    // character after "/".
    constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string mark = "/";
    for (int i = 0; i < 5; ++i, hash >>= 5) mark += kDigits[hash & 31u];
    return mark;
}

// Both sides use the fitted field, so padding differences do not matter, but any typed change to
// the name breaks the match.
bool HasNoSurnameMark(std::string_view name40, std::string_view reserved215) {
    return reserved215 == NoSurnameMark(name40);
}

std::string TypedName::text() const {
    if (given.empty()) return surname;
    if (surname.empty()) return given;
    return given + " " + surname;
}

TypedName SplitGedcomName(std::string_view gedcomName) {
    TypedName out;
    const std::size_t first = gedcomName.find('/');
    if (first == std::string_view::npos) {
        // Taken as it stands: the blanks inside it stay as they are.
        std::string_view whole = gedcomName;
        while (!whole.empty() && whole.back() == ' ') whole.remove_suffix(1);
        const std::size_t lastBlank = whole.rfind(' ');
        // Also true when every blank is a leading one: "  Smith" becomes the surname whole, and
        // "Jan van Dijk" splits into given "Jan van" and surname "Dijk".
        if (lastBlank == std::string_view::npos || whole.find_first_not_of(' ') > lastBlank) {
            out.surname = std::string(whole);
        } else {
            out.given = std::string(whole.substr(0, lastBlank));
            out.surname = std::string(whole.substr(lastBlank + 1));
        }
        return out;
    }
    const std::size_t last = gedcomName.rfind('/');
    out.given = Trimmed(gedcomName.substr(0, first));
    // With a single slash the surname runs to the end: "John /Smith" gives "Smith".
    std::string surname(last > first ? gedcomName.substr(first + 1, last - first - 1) : gedcomName.substr(first + 1));
    for (char& c : surname)
        if (c == '/') c = ' ';
    surname = Trimmed(surname);
    const std::string suffix = last > first ? Trimmed(gedcomName.substr(last + 1)) : std::string();
    if (suffix.empty()) out.surname = surname;
    else if (surname.empty()) out.surname = suffix;
    else out.surname = surname + (suffix.front() == ',' ? "" : " ") + suffix;
    return out;
}

FittedName FitTypedName(const TypedName& typed) {
    const std::size_t width = static_cast<std::size_t>(kNameLength);
    std::string text = typed.text();
    if (text.size() <= width) return {FitField(text, width), false};
    std::vector<std::string> given;
    for (std::string_view w : Words(typed.given)) given.emplace_back(w);
    // Walks from the last given name down to the second, stopping once the text fits; the first
    // given name and words of two characters or fewer stay whole.
    for (std::size_t i = given.size(); i-- > 1 && text.size() > width;) {
        if (given[i].size() > 2) given[i] = given[i].substr(0, 1) + ".";
        std::string joined;
        for (const std::string& w : given) joined += (joined.empty() ? "" : " ") + w;
        text = TypedName{joined, typed.surname}.text();
    }
    return {FitField(text, width), true};
}

std::string GedcomName(std::string_view name40, bool noSurname) {
    const std::string name = FitField(name40, static_cast<std::size_t>(kNameLength));
    const std::string trimmed = name.substr(0, TrimmedLength(name));
    if (trimmed.empty()) return {};
    if (noSurname) return trimmed + " //";
    const SurnameSpan span = FindSurname(name, SurnameVariant::LastFirst);
    // A surname at position 1 leaves no given part, and a name already holding a slash would split
    // differently, so both keep the slash-free form.
    if (span.start > 1 && trimmed.find('/') == std::string::npos) {
        // Positions are 1-based: the surname runs from start + 1 to end.
        const std::string given = name.substr(0, static_cast<std::size_t>(span.start - 1));
        const std::string surname =
            name.substr(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start));
        const std::string rest = trimmed.substr(std::min(trimmed.size(), static_cast<std::size_t>(span.end)));
        const std::string candidate = given + " /" + surname + "/" + rest;
        // Inner runs of blanks, for example, would not survive the split, so such a name goes out
        // without slashes.
        if (SplitGedcomName(candidate).text() == trimmed) return candidate;
    }
    return trimmed;
}

}  // namespace kw
