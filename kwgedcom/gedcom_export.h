#pragma once
// Export: every person and marriage of the data files as GEDCOM 5.5.1 in
// UTF-8. Person n is @In@ and marriage m is @Fm@, so a file exported and
// imported into an empty directory gets the same numbers back. An *UNKNOWN
// person that only stands for a missing husband or wife is left out (the
// family has no HUSB or WIFE); an import gives it its number again.
//
// What GEDCOM has no tag for travels in tags of this system's own: an
// event's check field in _CHK, and a text file named in a "$$" message line
// as a NOTE holding the file's text with its name in _FILE. A marriage whose
// check field begins with "*NOT " (not married) is an EVEN of TYPE
// "Not married" instead of a MARR.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/database/data_file_set.h"
#include "common/names_dates/dates.h"
#include "common/settings/options.h"
#include "kwgedcom/gedcom_log.h"

namespace kw {

// The submitter every export names in its header, as GEDCOM wants one.
inline constexpr std::string_view kExportSubmitter = "Kinward user";

struct ExportSettings {
    DateSettings dates;
    Options options;  // the user's labels decide the tags of the renamable fields
};

// The bytes of the text file a "$$" line names (the name as the line gives
// it); empty when it cannot be read.
using TextFileReader = std::function<std::optional<std::string>(std::string_view name)>;

struct ExportCounts {
    int persons = 0;       // persons written
    int placeholders = 0;  // *UNKNOWN spouses left out
    int marriages = 0;
    int textFiles = 0;
};

// The GEDCOM text. Links to records the files do not hold are left out and
// logged, as are "$$" files that cannot be read.
std::string ExportGedcom(const DataFileSet& files, const ExportSettings& settings, const TextFileReader& readTextFile,
                         GedcomLog& log, ExportCounts& counts);

}  // namespace kw
