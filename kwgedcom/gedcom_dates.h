#pragma once
// GEDCOM dates and the 15-character stored dates.
//
// A GEDCOM date comes in as if the user had typed it as a number in the
// date format of the options (05041954 for 4 May 1954 in a month-first
// format), so that it is stored by the same conversion as a typed date.
// ABT, EST and CAL become the prefix ABT, BEF and AFT stay; a range keeps
// its first date; a month without a day gets "__" for the day; a date phrase
// and anything not read as a date are kept as text.
//
// A stored date goes out as the GEDCOM date that comes back in as the same
// stored text; a stored text that no GEDCOM date gives back goes out as a
// date phrase "(text)", which comes back as that text.
#include <string>
#include <string_view>

#include "common/names_dates/dates.h"

namespace kw {

struct ImportedDate {
    std::string text;  // 15 characters
    // What did not come over as it was written, for the log; empty when all did.
    std::string note;
    bool cut = false;  // the note is about text cut to 15 characters
};

// gedcom is the value of a DATE line in code page 437.
ImportedDate DateFromGedcom(std::string_view gedcom, const DateSettings& settings);

// The value of the DATE line for a stored date; empty for a blank date.
std::string DateToGedcom(std::string_view stored, const DateSettings& settings);

}  // namespace kw
