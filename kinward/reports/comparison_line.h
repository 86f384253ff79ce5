#pragma once
// The report side of relationships: finding the comparison person's line of
// descent from the root, and a walked person's own line, for
// RelationshipBetween.
#include <optional>
#include <string>
#include <vector>

#include "common/reports/family_walk.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/relationship.h"

namespace kw {

// The person named in a 40-character field at (row, column): a number (the
// text reads as non-zero, or is at most 2 characters long), or a name for
// the picker, asked again when it picks nobody. The chosen person's name and
// number then stand in the field. 0 when the answer is empty or the number
// invalid ("INVALID NUMBER" shown two rows below for 2 seconds).
int AskReportPerson(const KinwardReportContext& st, int row, int column);

// The person the walk stands on, with his line and the first entry of each
// row of the walk's descent table.
KinLine KinLineOf(const DescendantWalk& walk);

// The comparison person R and his lines of descent from root.
struct ComparisonPerson {
    int person = 0;
    std::string name;  // 40 characters, for the report heading
    std::vector<KinLine> lines;  // in the order the search meets them; never empty
};

// Asks for R on row 11 (a number, or a name for the picker), then searches
// the root's descendants depth first, each person's children looked
// through before going deeper, showing its progress. Every place R is met
// is one of his lines (a person whose parents both descend from the root
// has two). Nothing when the answer is empty, the number invalid or R is
// not found (the user has been told): the report ends. What the search
// reads is kept in records, for the report's own walk.
std::optional<ComparisonPerson> FindComparisonLine(const KinwardReportContext& st, int root, DescentRecords& records);

// The search alone, for person r: nothing when r is not found. With a
// screen, the search shows its progress on rows 14 and 15 in `colour`.
std::optional<ComparisonPerson> SearchComparisonLine(const DataFileSet& files, const NextNumbers& next, int root, int r,
                                                     DescentRecords& records, Screen* progress = nullptr,
                                                     std::uint8_t colour = 0);

}  // namespace kw
