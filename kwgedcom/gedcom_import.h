#pragma once
// Import: a GEDCOM file's persons and families added to the data files of a
// data directory, after the persons already there. Existing records are
// never changed.
//
// All of it or nothing: the five data files are copied into a work
// directory inside the data directory, the new records are written to the
// copies through the record layer (places, the record, message lines, the
// name key, exactly as data entry stores them), and only when everything is
// written do the copies take the place of the files. An import that would
// pass the limit of 18,020 persons, meets a damaged data file or fails to
// write leaves the data directory as it was.
#include <functional>
#include <string>

#include "common/names_dates/dates.h"
#include "common/settings/options.h"
#include "kwgedcom/character_sets.h"
#include "kwgedcom/gedcom_log.h"
#include "platform/host.h"
#include "platform/status.h"

namespace kw {

struct ImportRequest {
    std::string gedcomPath;  // host path of the GEDCOM file
    std::string dataDir;     // host path of the data directory
    DateSettings dates;
    Options options;
    std::string textFilePrefix;  // see ImportSettings
    // A file that ends without TRLR may have been cut short, and is refused
    // unless this is set.
    bool acceptCutShort = false;
    // Called now and then while records are written: done of total persons.
    std::function<void(int done, int total)> progress;
    // Tests only: the stop points of the commit (StagedFiles::setStopPoints).
    std::function<void(int point)> commitStopPoints;
};

struct ImportOutcome {
    Status status;  // why nothing was imported; ok when it was
    CharacterSetChoice characterSet;
    std::size_t bytes = 0;
    int lines = 0;
    int filePersons = 0;
    int addedSpouses = 0;
    int marriages = 0;
    int childLinks = 0;
    int textFiles = 0;
    int firstPerson = 0;  // numbers given to the new persons and marriages
    int firstMarriage = 0;
    bool ok() const { return status.ok(); }
};

// The largest GEDCOM file read: far beyond one holding 18,020 persons.
constexpr std::size_t kLargestGedcomFile = std::size_t{256} << 20;

ImportOutcome ImportGedcom(const ImportRequest& request, const Host& host, GedcomLog& log);

}  // namespace kw
