#pragma once
// The repairs a check allows without guessing, made on the open data files:
// unfinished records cut off the ends of their files, links to records that
// are not there (or that do not name the person back) emptied or taken out
// of their lists, a shared place or message line copied for each linker but
// its owner, and the name index made again. Anything else is left as it is:
// the check's words tell the user what to look at.
#include <string>
#include <vector>

#include "common/database/file_check.h"

namespace kw {

// The files the repairs of a report would change, in the set's order.
std::vector<DataFile> FilesToRepair(const CheckReport& report);

struct RepairOutcome {
    int made = 0;   // findings repaired
    Status status;  // why the repair stopped; ok when it went through
};

// Makes every repair the report's findings allow, in an order that keeps
// each step sound: cuts first (a link to a cut record is in the report as a
// link to nothing already), then links, then copies of shared records, the
// name index last. The files are flushed after each stage.
RepairOutcome RepairDataFiles(DataFileSet& files, const CheckReport& report);

}  // namespace kw
