#pragma once
// A check of the whole data file set, record by record: that every file is a
// whole number of records, every record is whole and numbered right, every
// link names a record that is there, spouse slots and marriages name each
// other, children and their parents' marriages name each other, every place
// and message line is linked from its owner alone, and the name index holds
// one right key per person. Each finding is told in plain words, with how
// bad it is and the repair that can be made without guessing (FileRepair).
//
// The check only reads. It is what start-up uses to find damage before any
// number is handed out, and what the repair program reports.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"

namespace kw {

// One link field of a person or a marriage record.
enum class LinkKind {
    Place,          // person events 0-4, marriage events 0-1
    Parents,        // person
    SecondParents,  // person
    Spouse,         // person, slots 0-7
    Message,        // person, slots 0-6
    Husband,        // marriage
    Wife,           // marriage
    Child,          // marriage, slots 0-23
};

struct LinkSite {
    DataFile holder = DataFile::Persons;  // Persons or Marriages
    int record = 0;
    LinkKind kind = LinkKind::Place;
    int slot = 0;  // event or slot index, from 0
    friend bool operator==(const LinkSite&, const LinkSite&) = default;
};

// The link field a site names in a record of its holder's kind.
RecordRef& LinkAt(PersonRecord& person, const LinkSite& site);
RecordRef& LinkAt(MarriageRecord& marriage, const LinkSite& site);
// The file a link of the site's kind points into.
DataFile LinkTarget(const LinkSite& site);
// The site in plain words: "person 5, spouse slot 1".
std::string DescribeSite(const LinkSite& site);

enum class Severity {
    Damage,  // the programs would misread, stop, or change the wrong record
    Index,   // the name index is out of step with the persons: a rebuild mends it
    Note,    // a loose end the programs read right (a record nobody links)
};

// The repair a finding allows without guessing.
enum class Remedy {
    None,              // told only: what is right cannot be known from the files
    CutPartialRecord,  // the unfinished bytes at the end of the file are cut off
    BlankLink,         // the link is emptied
    DropSlot,          // the slot is taken out of its list, the later slots move up
    OwnCopy,           // the linking record gets its own copy of a shared record
    RebuildIndex,      // every name key is made again from the persons
};

struct Finding {
    Severity severity = Severity::Note;
    DataFile file = DataFile::Persons;  // the file the finding is about
    int record = 0;                     // 0: the file as a whole
    std::string text;                   // in plain words
    Remedy remedy = Remedy::None;
    LinkSite site;  // the link to blank, drop or give its own copy
};

// How a file stands: its whole records and the bytes of an unfinished one.
struct FileShape {
    std::uint64_t bytes = 0;
    int wholeRecords = 0;
    std::size_t partialBytes = 0;
};

struct CheckReport {
    std::array<FileShape, kDataFiles> shapes{};
    // The highest record number any link names in each of the four record
    // files (persons, marriages, messages, locations); 0 when none.
    std::array<int, 4> highestLinked{};
    std::vector<Finding> findings;

    int count(Severity severity) const;
    bool damaged() const { return count(Severity::Damage) > 0; }
    const FileShape& shape(DataFile file) const { return shapes[static_cast<std::size_t>(file)]; }
};

// A finding as lines of at most width characters for a screen: its kind
// ("Damage:", "Index:", "Note:"), its words and, when it has a repair,
// "(can be repaired)"; the lines after the first indented.
std::vector<std::string> FindingLines(const Finding& finding, std::size_t width);

// Checks the five open files of the set.
CheckReport CheckDataFiles(const DataFileSet& files);

// The next free numbers of files as checked: after the last whole record
// (an unfinished one is written over), and past every number a link names,
// so no new record takes a number an existing link already holds.
NextNumbers SafeNextNumbers(const CheckReport& report);

}  // namespace kw
