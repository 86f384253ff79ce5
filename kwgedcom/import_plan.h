#pragma once
// What an import writes, worked out from the GEDCOM file: every person and
// marriage with its links and places, the message lines and the text
// files, numbered from the next free numbers of the data files. The records
// are filled as data entry fills them, so the writer only has to store them
// through the record layer.
//
// The file is read twice, a record at a time. The first reading takes the
// links of the INDI and FAM records, which are made sound by the repairs of
// link_repairs.h (a husband is a man and a wife a woman, a person has one
// parents' family, at most 8 marriages and a family at most 24 children, and
// no person is made his own ancestor), each change logged with its line;
// then the persons and families are numbered, and a family without a
// husband or a wife gets an *UNKNOWN person, as data entry gives it. The
// second reading builds each record and hands it over at once: no more than
// one record is held at a time, whatever the size of the file.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/database/data_file_set.h"
#include "common/database/records.h"
#include "common/names_dates/dates.h"
#include "common/settings/options.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/gedcom_log.h"
#include "platform/status.h"

namespace kw {

struct ImportSettings {
    DateSettings dates;
    Options options;  // the user's labels decide which tags fill the renamable fields
    int firstPerson = 1;
    int firstMarriage = 1;
    // What a "$$" line puts before the name of a text file made in the data
    // directory, so that the programs find it from the program directory.
    std::string textFilePrefix;
    // Whether a file of this name (in capitals) is in the data directory already.
    std::function<bool(std::string_view)> fileExists;
};

// A person as the import stores him.
struct PlannedPerson {
    using Places = std::array<EventPlace, PersonRecord::kEvents>;
    using Lines = DataFileSet::MessageLines;  // 78 characters each

    int line = 0;  // the INDI line; 0 for a person the file does not hold
    PersonRecord record;
    Places places;
    Lines lines;
    bool hasLines() const;
};

// A marriage as the import stores it, its own number set.
struct PlannedMarriage {
    using Places = std::array<EventPlace, MarriageRecord::kEvents>;

    int line = 0;  // the FAM line
    MarriageRecord record;
    Places places;
};

// A text file named by a "$$" line, made in the data directory.
struct PlannedFile {
    std::string name;   // a DOS name: at most 8 letters, ".", 3 letters
    std::string bytes;  // code page 437 lines, each ended by CR LF
};

// What the import will add, known once the links are settled and before a
// record is built.
struct PlanCounts {
    int firstPerson = 1;
    int filePersons = 0;   // persons from INDI records
    int addedSpouses = 0;  // *UNKNOWN persons added for missing spouses
    int marriages = 0;
    int childLinks = 0;
};

// Where the records of an import go, one at a time: every person in the
// order of his number, then every marriage in the order of its number, and
// a text file just before the person whose message lines name it. A
// failure stops the import there.
class ImportSink {
public:
    virtual ~ImportSink() = default;
    // Before any record is built.
    virtual Status begin(const PlanCounts& counts) = 0;
    virtual Status file(const PlannedFile& file) = 0;
    virtual Status person(const PlannedPerson& person) = 0;
    virtual Status marriage(const PlannedMarriage& marriage) = 0;
};

// Plans the import of a file and hands its records to sink; the first
// failure of the sink, or ok.
Status PlanImport(const GedcomFile& file, const ImportSettings& settings, GedcomLog& log, ImportSink& sink);

}  // namespace kw
