#pragma once
// Menu choice W: finding people by text.
//
// The word search looks for one text anywhere in every person's record,
// places, check fields and message lines, lists each person it is found
// in, and can go on through the marriages' dates and places. The field
// search fills a form shaped like the family form with one criterion per
// field and prints every person who meets them all as a line of a custom
// report.
//
// The word search's question fills a WordSearchSettings (AskWordSearch);
// the search prints from settings alone (RunWordSearch). The field search
// prints from FieldSearchSettings, the form's criteria and the custom
// report's settings (RunFieldSearch).
#include <optional>
#include <string>

#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"
#include "kinward/reports/search_criteria.h"
#include "platform/status.h"

namespace kw {

struct WordSearchSettings {
    static constexpr int kLongestText = 40;

    // What is looked for, as typed (blanks included); capitals do not matter.
    std::string text;
    // Whether the marriages are searched once the persons are done; without
    // an answer the user is asked then, on the screen.
    std::optional<bool> marriages;

    friend bool operator==(const WordSearchSettings&, const WordSearchSettings&) = default;
};

// The search text's question; nothing when the user typed none (the search
// does not start).
std::optional<WordSearchSettings> AskWordSearch(const KinwardReportContext& st);

// What is wrong with the settings: a text that is blank or longer than
// the field. Ok when nothing is.
Status CheckWordSearch(const WordSearchSettings& settings);

// The word search on the program's output device, opened with `open` once
// the settings have passed (CheckWordSearch, whose reason is returned); a
// failed output is shown on row 25 and returned.
Status RunWordSearch(const KinwardReportContext& st, const WordSearchSettings& settings, const OpenOutput& open = OpenMenuOutput);

struct FieldSearchSettings {
    SearchCriteria criteria;  // as typed: the search trims them and puts them in capitals
    CustomReportSettings report;
};

// Every person who meets the criteria, a line of the custom report each, on
// the program's output device opened with `open`. Nothing is asked: the
// format is not offered for saving. A failed output is shown on row 25 and
// returned.
Status RunFieldSearch(const KinwardReportContext& st, const FieldSearchSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice: the output, the choice of search, its questions, the search.
void WordSearch(const KinwardReportContext& st);

}  // namespace kw
