/*
 * Lays out a person's two charts as box positions and SVG path strings. An ancestor's ahnentafel
 * number fixes his column and the block of rows he is centred in. In the descendant chart, each
 * person the walk yields gets the next row, indented by his level. In both charts, a box is drawn
 * only when the box it joins was drawn.
 */
#include "kwweb/site_charts.h"

#include <algorithm>
#include <bit>

#include "common/reports/family_walk.h"

namespace kw {

namespace {

constexpr int kMargin = 4;
constexpr int kColumnGap = 28;
constexpr int kRowGap = 8;
constexpr int kColumn = kChartBoxWidth + kColumnGap;
// kColumn is 176 + 28 = 204 and kRow is 40 + 8 = 48.
constexpr int kRow = kChartBoxHeight + kRowGap;
// Where a descendant's line leaves his box, from its left edge.
constexpr int kDescentIndent = 14;

int ColumnX(int generation) { return kMargin + generation * kColumn; }

// Moves start with a command letter, so Path(384, 96, "H398") gives "M384 96H398".
std::string Path(int x1, int y1, std::string_view moves) {
    return "M" + std::to_string(x1) + " " + std::to_string(y1) + std::string(moves);
}

}  // namespace

Chart AncestorChart(const SiteFamily& family, int person) {
    Chart chart;
    constexpr std::uint32_t kHighest = (1u << kAncestorGenerations) - 1;
    constexpr int kRows = 1 << (kAncestorGenerations - 1);
    // Numbers 1 to 15, with 8 rows for the great-grandparents; the height, 8 + 8 * 48 - 8 = 384,
    // is the same for every person.
    chart.height = 2 * kMargin + kRows * kRow - kRowGap;
    if (!family.person(person).shownAsLink()) return chart;

    std::vector<int> topOf(kHighest + 1, -1);  // by ahnentafel number: the box's top, -1 when not drawn
    int generations = 0;
    for (const Ancestor& a : AncestorList(family.files(), person, {kHighest, kHighest})) {
        if (a.number > kHighest) continue;
        // An ancestor is drawn only when the box of number / 2, the person he is a parent of, was
        // drawn before him, so a left-out ancestor takes all of his own ancestors with him.
        if (a.number > 1 && (topOf[a.number / 2] < 0 || !family.person(a.person).shownAsLink())) continue;
        const int generation = static_cast<int>(std::bit_width(a.number)) - 1;
        const int span = kRows >> generation;  // rows of the last generation this box stands over
        const int index = static_cast<int>(a.number) - (1 << generation);
        // Number 5: generation 2, span 2, index 1, so top = 4 + 96 + (96 - 8 - 40) / 2 = 124,
        // centred in its two rows.
        const int top = kMargin + index * span * kRow + (span * kRow - kRowGap - kChartBoxHeight) / 2;
        topOf[a.number] = top;
        chart.boxes.push_back({a.person, ColumnX(generation), top});
        generations = std::max(generations, generation + 1);
        if (a.number > 1) {
            const int childGeneration = generation - 1;
            // The line leaves the child's right edge at its middle, turns halfway across the gap
            // and enters the parent's left edge; for number 5 it runs from x 384 through 398 to
            // 412, and from y 96 to 144.
            const int x1 = ColumnX(childGeneration) + kChartBoxWidth;
            const int y1 = topOf[a.number / 2] + kChartBoxHeight / 2;
            const int y2 = top + kChartBoxHeight / 2;
            chart.lines.push_back(Path(x1, y1,
                                       "H" + std::to_string(x1 + kColumnGap / 2) + "V" + std::to_string(y2) + "H" +
                                           std::to_string(ColumnX(generation))));
        }
    }
    // Four generations give 8 + 4 * 204 - 28 = 796.
    chart.width = 2 * kMargin + generations * kColumn - kColumnGap;
    return chart;
}

Chart DescendantChart(const SiteFamily& family, int person) {
    Chart chart;
    if (!family.person(person).shownAsLink()) return chart;
    // The top of the box drawn at each level of the line walked now, -1
    // where the person there is left out (and with him those below).
    std::vector<int> topAt(kDescendantGenerations, -1);
    int rows = 0;
    int generations = 0;
    DescendantWalk walk(family.files(), person, kDescendantGenerations);
    while (walk.next()) {
        const int level = walk.level();
        const auto at = static_cast<std::size_t>(level);
        // Cleared before the checks, so a skipped person leaves -1 for those below him and a
        // sibling's value is not reused.
        topAt[at] = -1;
        if (level > 0 && topAt[at - 1] < 0) continue;
        if (!family.person(walk.person()).shownAsLink()) continue;
        const int top = kMargin + rows * kRow;
        topAt[at] = top;
        // Each level indents by 14 + 28 = 42, so level 2 sits at x 88.
        chart.boxes.push_back({walk.person(), kMargin + level * (kDescentIndent + kColumnGap), top});
        ++rows;
        generations = std::max(generations, level + 1);
        if (level > 0) {
            // Drops 14 right of the parent's left edge, from the bottom of his box to the middle
            // of this one, then runs right to this box's left edge.
            const int x = kMargin + (level - 1) * (kDescentIndent + kColumnGap) + kDescentIndent;
            chart.lines.push_back(Path(x, topAt[at - 1] + kChartBoxHeight,
                                       "V" + std::to_string(top + kChartBoxHeight / 2) + "H" +
                                           std::to_string(kMargin + level * (kDescentIndent + kColumnGap))));
        }
    }
    // Three generations give 8 + 2 * 42 + 176 = 268.
    chart.width = 2 * kMargin + (generations - 1) * (kDescentIndent + kColumnGap) + kChartBoxWidth;
    chart.height = 2 * kMargin + rows * kRow - kRowGap;
    return chart;
}

}  // namespace kw
