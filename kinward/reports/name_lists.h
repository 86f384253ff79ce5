#pragma once
// Menu choice N: the name and birthday lists. A small menu offers a list
// of all names in code-number order, a custom report in that order, an
// alphabetical list, a custom report in alphabetical order and a birthday
// list by month and day.
//
// The ordered lists are made in two stages, as users of the lists know
// them: a "prepare" choice writes an unsorted work file of 59-byte lines
// (ALPHA1.DTA or BIRTH1.DTA in the data path) and sorts it into ALPHA2.DTA
// or BIRTH2.DTA; the print choices read the sorted file, which can be
// printed as often as wanted and reflects the data as it was prepared.
//
// A work line: positions 1-41 the name text, 42-46 the person's own-number
// text, 47-57 the date text, 58-59 CR LF.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/records.h"
#include "common/names_dates/dates.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

// Whom a prepare choice puts in the work file.
struct ListPreparation {
    bool unknownBirths = false;  // the birthday list: persons with unknown birth dates
    bool dead = false;           // the birthday list: persons who have died
    int descendantsOf = 0;       // 0: all names; else the person and his descendants
    bool spouses = true;         // with descendants: their spouses too
    std::vector<int> added;      // with descendants: further persons, in the order given
};

// One list of the menu, with its answers.
struct NameListSettings {
    enum class List { Numbers, Alphabetical, Birthdays };
    enum class Ages { None, AsOfToday, OnBirthday };

    List list = List::Numbers;
    // Alphabetical and birthdays: the work file made and sorted first, as
    // the prepare choice makes it; none: the sorted file printed as it is.
    std::optional<ListPreparation> prepare;
    int start = 1;           // numbers: the first code number
    bool date = true;        // today's date on each printed page
    Ages ages = Ages::None;  // birthdays: each person's age (and then the date)
    // Numbers and alphabetical: the custom report over the list's persons
    // instead of the list's own lines.
    std::optional<CustomReportSettings> custom;
};

// The list from its settings on the program's output device, opened with
// `open` once the work file is prepared and the sorted file read. A
// preparation or a sorted file that fails is returned with the reason,
// before anything is opened; a failed output is shown on row 25 and
// returned. A custom format is not offered for saving.
Status RunNameList(const KinwardReportContext& st, const NameListSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice: the list menu, its questions, and the lists.
void NameLists(const KinwardReportContext& st);

constexpr std::size_t kWorkLineLength = 59;

// Blank names, "NOT USED" and the *UNKNOWN stand-in are left out of the lists.
bool NotListed(const PersonRecord& person);

// The alphabetical work line: the name last name first, the number, the
// first 11 characters of the Born date.
std::string AlphaWorkLine(const PersonRecord& person);
// The birthday work line: the birthday name text, the number, and the key
// month, day, year of the Born date and three blanks (mmddyyyy).
std::string BirthdayWorkLine(const DataFileSet& files, const PersonRecord& person, int dateFormat);
// A Born date gives a birthday when it names a month and a day in it: a
// year alone ("1887") or a phrase ("ABT 1333") does not.
bool HasBirthday(const RecordEvent& born, int dateFormat);
// A married woman stands under her last husband's surname: "Smith, Mary"
// for Mary Jones whose last marriage is to John Smith; her own name as
// stored when that husband's name is blank; anyone else last name first.
std::string BirthdayNameText(const DataFileSet& files, const PersonRecord& person);

// The name as the birthday list prints it from the first 40 positions of a
// sorted line: given names first again ("Mary Smith"); a name with a
// suffix (", II", ", JR", ", SR", ", IV") is the person's stored name,
// read through storedName(number) when the number is a person's.
std::string BirthdayPrintedName(std::string_view line, int personCount,
                                const std::function<std::string(int)>& storedName);

// The age printed after a birthday: this year minus the year of birth, on
// the birthday this year or (asOfToday) one less while the birthday is yet
// to come.
int BirthdayAge(const CivilDate& today, int month, int day, int year, bool asOfToday);

}  // namespace kw
