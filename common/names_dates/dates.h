#pragma once
// Dates are stored as 15 characters of free text. A numeric date typed into a
// date field (050454, 5/4/54, 05041954, 5/4/1954, optionally after ABT, CIR,
// BEF or AFT) is rewritten in the chosen date format; anything else is kept
// as typed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kw {

class Page;

constexpr int kDateLength = 15;
inline constexpr std::string_view BlankDate = "               ";

// The date settings of the options file with the values derived from them.
// Rebuilt with MakeDateSettings each time the options are loaded, so a change
// of the months setting applies to the next date typed.
struct DateSettings {
    int dateFormat = 1;     // 0 keeps dates as typed; 1..6 read month first, 7..9 day first
    int monthsSetting = 1;  // 0 capitals, 1 lower case
    std::string monthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";  // three per month
    char pad = ' ';  // fills the empty tens place of a day or month
};

// Months setting 0 gives capital month names and the pad "0"; any other value
// gives "Jan".."Dec" and a blank pad.
DateSettings MakeDateSettings(int dateFormat, int monthsSetting);

struct DateConversion {
    std::string text;        // the 15 characters to store
    bool converted = false;  // a date was recognised: the field shows `text`
    bool bell = false;       // the date format setting is outside 0..9
};

// The stored form of the content of a date field.
DateConversion ConvertTypedDate(std::string_view typed, const DateSettings& settings);

// The same, and a converted date is written over the field at (row, column)
// in the given attribute. The caller sounds the bell when `bell` is set.
DateConversion ConvertTypedDate(std::string_view typed, const DateSettings& settings, Page& page,
                                int row, int column, std::uint8_t attribute);

// The value of a number in a date: blanks are skipped and the first other
// character that is not a digit ends it, so " 5" is 5 and "__" or "??" is 0.
// Unlike the general number reader there is no sign.
int DateNumber(std::string_view text);

struct DateParts {
    std::string dayText;    // 2 characters as stored
    std::string monthText;  // 2 characters: "01".."12" for a month name, blanks when unknown
    std::string yearText;   // 4 characters as stored
    int day = 0;
    int month = 0;
    int year = 0;  // 0 when the stored text holds no usable year
};

// Day, month and year of a stored date, read by the date format in force now
// (formats outside 1..9 read like 0, as mm?dd?yyyy).
DateParts SplitStoredDate(std::string_view stored, int dateFormat);

// Today's date for report headings: dd-MMM-yyyy with heading format 1,
// otherwise mm-dd-yyyy and a blank; 11 characters either way.
std::string TodayDateText(const CivilDate& today, int headingFormat, const DateSettings& settings);

}  // namespace kw
