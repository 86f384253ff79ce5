#pragma once
// What an import will write, worked out from the GEDCOM tree before a byte
// is written: every person and marriage with its links and places, the
// message lines and the text files, numbered from the next free numbers of
// the data files. The records are filled as data entry fills them, so the
// writer only has to store them through the record layer.
//
// The INDI and FAM records are read into drafts here; their links are made
// sound on the way by the repairs of link_repairs.h (a husband is a man and a
// wife a woman, a person has one parents' family, at most 8 marriages and a
// family at most 24 children, and no person is made his own ancestor), each
// change logged with its line. A family without a husband or a wife gets an
// *UNKNOWN person here, as data entry gives it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/records.h"
#include "common/names_dates/dates.h"
#include "common/settings/options.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/gedcom_log.h"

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

// A planned record as the plan holds it, small enough for a file of
// thousands: the record's bytes and its places with their runs of blanks
// squeezed, no places at all when every one is blank, one after the other
// in one string of its exact size. The record and the places come back
// whole, at their widths, for the writer.
template <class Record>
class PlannedRecord {
public:
    using Places = std::array<EventPlace, Record::kEvents>;

    PlannedRecord() = default;
    PlannedRecord(int line, const Record& record, const Places& places);

    int line = 0;  // the INDI or FAM line; 0 for a person the file does not hold
    Record record() const;
    void setRecord(const Record& record);
    Places places() const;

protected:
    // What follows the record and the places (a person's message lines).
    std::string_view rest() const { return std::string_view(packed_).substr(recordLength_ + placesLength_); }
    void setRest(std::string_view squeezed);

private:
    std::string packed_;
    std::uint16_t recordLength_ = 0;
    std::uint16_t placesLength_ = 0;
};

using PlannedMarriage = PlannedRecord<MarriageRecord>;  // the record's own number set

// A planned person, with his message lines kept as his places are.
class PlannedPerson : public PlannedRecord<PersonRecord> {
public:
    using Lines = DataFileSet::MessageLines;  // 78 characters each

    PlannedPerson() = default;
    PlannedPerson(int line, const PersonRecord& record, const Places& places, const Lines& lines);

    Lines lines() const;
    bool hasLines() const { return !rest().empty(); }
};

// A text file named by a "$$" line, made in the data directory.
struct PlannedFile {
    std::string name;   // a DOS name: at most 8 letters, ".", 3 letters
    std::string bytes;  // code page 437 lines, each ended by CR LF
};

struct ImportPlan {
    int firstPerson = 1;
    std::vector<PlannedPerson> persons;  // numbered from firstPerson
    std::vector<PlannedMarriage> marriages;
    std::vector<PlannedFile> files;
    int filePersons = 0;     // persons from INDI records
    int addedSpouses = 0;    // *UNKNOWN persons added for missing spouses
    int childLinks = 0;
};

ImportPlan PlanImport(const GedcomTree& tree, const ImportSettings& settings, GedcomLog& log);

// The number of INDI and FAM records of a tree, for a first test of the limits.
struct RecordCounts {
    int persons = 0;
    int families = 0;
};
RecordCounts CountRecords(const GedcomTree& tree);

}  // namespace kw
