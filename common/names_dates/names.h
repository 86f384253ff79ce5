#pragma once
// A person's name is one 40-character field typed in normal order: given
// names, surname, optional suffix ("John Albert Smith Jr."). Nothing marks
// where the surname begins, so every routine that needs it finds it again
// from the text. Positions in the comments are 1 to 40.
#include <array>
#include <string>
#include <string_view>

namespace kw {

constexpr int kNameLength = 40;
constexpr int kKeyLength = 10;

// The four ways of finding the surname. Each differs in its suffix words,
// its prefix words and how far left the suffix test may look; each caller
// uses its own one.
enum class SurnameVariant {
    Key,        // NameKey and the report picker's key
    Search,     // SearchKey
    Fit,        // FitName
    LastFirst,  // LastNameFirst and SoundexCode
    // The second program's own: case-exact suffix windows, the prefix words
    // without DU and LE, no look-through of DER.
    Report,  // ReportSurnameFirst and ReportFitName
};

struct SurnameSpan {
    int start = 1;  // position of the blank before the surname; 1 for a one-word name
    int end = 1;    // position of the surname's last character
};

// Texts shorter than 40 characters are blank-filled, longer ones cut.
SurnameSpan FindSurname(std::string_view name, SurnameVariant variant);

// The 10-character index key: five capitals from the surname, five from
// the start of the name. "John Albert Smith Jr." gives "SMITHJOHN ".
std::string NameKey(std::string_view name);
// The same key in a fixed buffer, made without allocating.
using NameKeyText = std::array<char, kKeyLength>;
NameKeyText NameKeyOf(std::string_view name);

// The key of a typed name. "?" as the last word stands for any surname,
// "? " at the start for any given name; that half becomes "?    ".
std::string SearchKey(std::string_view typedText);

// The report picker's key: as SearchKey, but suffix words are recognised
// exactly as in NameKey (case-exact "Jr ", "JR ", "SR ", "Sr ", "II ",
// "III", "IV ").
std::string PickerSearchKey(std::string_view typedText);

// "Smith, John Albert Jr." (41 characters) for "John Albert Smith Jr.";
// a one-word name comes back unchanged (40 characters).
std::string LastNameFirst(std::string_view name);

// The name shortened to at most width characters: the suffix goes first,
// then middle names become initials, then given names go, then the surname
// is cut.
std::string FitName(std::string_view name, int width);

// The second program's surname-first form, for its reports and index:
// "Van Buren, Martin", "Smith, John Jr" ("Jr " is a suffix only as typed).
std::string ReportSurnameFirst(std::string_view name);

// FitName with the second program's prefix words (no LE).
std::string ReportFitName(std::string_view name, int width);

// A letter, three digits and a blank ("S530 "), prefixes counted as part of
// the surname; five blanks when the name has no surname.
std::string SoundexCode(std::string_view name);

}  // namespace kw
