#pragma once
// The fixed geometry of the ancestor charts: 31 chart rows of five
// generations, the generation columns, the 62-line template of underlines
// and bars, the ancestors of a root by ahnentafel number, and the queues of
// data lines written under each name.
//
// Rows, lines and columns are 1-based, as the charts are described.
#include <array>
#include <string>
#include <string_view>

#include "common/database/data_file_set.h"
#include "common/settings/options.h"

namespace kw {

constexpr int kChartRows = 31;
constexpr int kRootRow = 16;
constexpr int kTemplateLines = 2 * kChartRows;

// Generation of chart row r: 1 for row 16, 2 for rows 8 and 24, 3 for rows
// 4, 12, 20, 28, 4 for rows 2, 6 ... 30, 5 for the odd rows.
int RowGeneration(int row);
// Ahnentafel number of the person of chart row r: 1 at row 16, 2 at row 8,
// 3 at row 24, 16 ... 31 at rows 1, 3 ... 31.
int RowAhnentafel(int row);

// Where each generation's names stand: a name of generation g starts in
// column at(g) + 1.
struct GenerationColumns {
    std::array<int, 6> columns{};  // index 1..5
    int at(int generation) const { return columns.at(static_cast<std::size_t>(generation)); }
    static GenerationColumns standard() { return {{0, 0, 8, 39, 70, 101}}; }
    // The four generations of the full-name chart.
    static GenerationColumns wideNames() { return {{0, 0, 8, 49, 90, 0}}; }
};

// The 62 template lines: T(2r - 1) is row r's name line, T(2r) the line
// under it. Names stand on "_" underlines, couples are joined by "|" bars.
class ChartTemplate {
public:
    ChartTemplate();
    const std::string& line(int n) const { return lines_.at(static_cast<std::size_t>(n - 1)); }
    // The columns from..to (to 0: to the end) of line n, without trailing blanks.
    std::string window(int n, int from, int to) const;
    // The full-name chart's template: every line widened by ten columns
    // inside each of the first three generations' underlines, generation 5 dropped.
    ChartTemplate widened() const;

private:
    std::array<std::string, kTemplateLines> lines_;
};

// A root's ancestors by ahnentafel number (1 the root, 2k and 2k + 1 the
// father and mother of k), 0 for nobody, with the marriage of each
// person's parents.
struct Ancestors {
    static constexpr int kSize = 128;  // seven generations: numbers 1 to 127
    std::array<int, kSize> person{};
    std::array<int, kSize> parentsMarriage{};  // of person k: the marriage of 2k and 2k + 1

    int at(int ahnentafel) const { return person.at(static_cast<std::size_t>(ahnentafel)); }
    int ofRow(int row) const { return at(RowAhnentafel(row)); }
    // The marriage shown with the husband of chart row r; 0 for a wife's row,
    // the root and an empty row.
    int marriageOfRow(int row) const;
};

// The ancestors of root through `generations` generations (4 to 7). A link
// to no record, or one past the end of its file, leaves nobody.
Ancestors GatherAncestors(const DataFileSet& files, int root, int generations);

// One ancestor as the charts print it: a slot naming no valid person
// (0, or outside 1 to persons) is a blank person, and "*UNKNOWN" has a blank name.
struct ChartPerson {
    int number = 0;
    PersonRecord record;
    std::string name = std::string(40, ' ');
};
ChartPerson ReadChartPerson(const DataFileSet& files, int number, int persons);

// What decides a person's data lines.
struct DataLineRules {
    bool lastGeneration = false;  // dates only, no places, no marriage
    bool wholePlaces = false;     // the full-name chart prints places whole
};

// The data lines written under a name, in order: Born, its place, Marr,
// its place, Died, its place; each only when it has something to say.
// marriage is the couple's marriage for a husband's row (0 otherwise).
std::vector<std::string> DataLines(const DataFileSet& files, const Options& options, const ChartPerson& p,
                                   int marriage, DataLineRules rules);

// Seven queues of 8 data lines, one per generation; a chart prints each
// queue's first line under the names and moves it up.
class DataLineQueues {
public:
    static constexpr int kSlots = 8;
    // The bar that runs down the root's column below its data lines.
    static constexpr std::string_view kRootBar = "       |";

    // Empties the generation's queue (for the root: fills it with the root's
    // bar) and puts the lines in from the top.
    void fill(int generation, const std::vector<std::string>& lines);
    const std::string& first(int generation) const { return slots(generation)[0]; }
    // The queue moves up one; the freed bottom slot gets an empty text, or
    // the root's bar while the root's own lines are being printed.
    void moveUp(int generation, bool rootCurrent);

private:
    std::array<std::string, kSlots>& slots(int g) { return queues_.at(static_cast<std::size_t>(g - 1)); }
    const std::array<std::string, kSlots>& slots(int g) const { return queues_.at(static_cast<std::size_t>(g - 1)); }
    std::array<std::array<std::string, kSlots>, 7> queues_;
};

}  // namespace kw
