#pragma once
// The lines of the sorted name index: one 35-character line per person (the
// surname-first name, a dot leader, the page numbers ending in column 35),
// stored as 37-byte records of KWINDEX1.DTA and KWINDEX2.DTA, and printed in
// two or three columns of 55 rows a page.
#include <string>
#include <string_view>
#include <vector>

namespace kw {

constexpr int kIndexLineWidth = 35;
constexpr int kIndexRecordLength = 37;
// The sort orders the records by their first 30 characters.
constexpr int kIndexSortColumns = 30;
constexpr int kIndexRowsPerPage = 55;

// "Smith, John . . . . . . . . . .  12" for pages 12 and none; two pages
// give " 12, 34" at the end. The name is shortened so that its surname-first
// form and one blank fit before the page numbers.
std::string IndexLine(std::string_view name40, int firstPage, int secondPage);

// A line as a record: the line, then the line end cut or blank-filled to 2.
std::string IndexRecord(std::string_view line, std::string_view lineEnd);

// Row r (0 to 54) of the page whose first record is `first` (1-based), in
// two or three columns: 6 blanks, column 1, 3 blanks, column 2; or 12
// blanks, column 1, 6 blanks, column 2, 6 blanks, column 3. Record f + r
// goes in column 1, f + 55 + r in column 2, f + 110 + r in column 3; a
// record past the last gives 35 blanks. Without the line end.
std::string IndexRow(const std::vector<std::string>& lines, int first, int row, int columns);

}  // namespace kw
