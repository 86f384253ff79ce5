// The fixed geometry of the ancestor charts: row numbering and the template.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "kinward/reports/chart_layout.h"

namespace {

// A line with the given characters at 1-based columns: {column, text}.
std::string lineWith(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line;
    for (const auto& [column, text] : parts) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line;
}
std::string under(int n) { return std::string(static_cast<std::size_t>(n), '_'); }

TEST(ChartRows, GenerationAndAhnentafelNumberOfEachRow) {
    struct Case {
        int row, generation, ahnentafel;
    };
    for (const Case c : {Case{16, 1, 1}, {8, 2, 2}, {24, 2, 3}, {4, 3, 4}, {28, 3, 7}, {2, 4, 8}, {30, 4, 15},
                         {1, 5, 16}, {3, 5, 17}, {31, 5, 31}}) {
        EXPECT_EQ(kw::RowGeneration(c.row), c.generation) << "row " << c.row;
        EXPECT_EQ(kw::RowAhnentafel(c.row), c.ahnentafel) << "row " << c.row;
    }
}

TEST(ChartTemplate, UnderlinesAndBarsJoinEachCouple) {
    const kw::ChartTemplate t;
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {1, lineWith({{101, under(31)}})},                             // a father of generation 5
        {2, lineWith({{101, "|"}})},                                   // the bar down to his wife
        {3, lineWith({{70, under(31) + "|"}})},                        // generation 4 ends on its parents' bar
        {5, lineWith({{70, "|"}, {101, "|" + under(30)}})},            // a mother: the bar is her first underscore
        {15, lineWith({{8, under(31) + "|"}})},                        // the root's father
        {31, ""},                                                      // the root stands on no underline
        {32, ""},
        {36, lineWith({{70, "|"}, {101, "|"}})},                       // no root bar beside the root's data
        {37, lineWith({{8, "|"}, {70, "|"}, {101, "|" + under(30)}})}, // the root's bar again below them
        {62, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.line(c.line), c.text) << "line " << c.line;
    std::size_t widest = 0;
    for (int n = 1; n <= kw::kTemplateLines; ++n) widest = std::max(widest, t.line(n).size());
    EXPECT_EQ(widest, 131u);
}

TEST(ChartTemplate, WindowsOfTheTwoSheetCharts) {
    const kw::ChartTemplate t;
    EXPECT_EQ(t.window(3, 1, 69), "");
    EXPECT_EQ(t.window(3, 70, 0), under(31) + "|");
    EXPECT_EQ(t.window(37, 1, 69), lineWith({{8, "|"}}));
    EXPECT_EQ(t.window(37, 70, 0), lineWith({{1, "|"}, {32, "|" + under(30)}}));
}

TEST(ChartTemplate, WidenedForFullNamesDropsGenerationFive) {
    const kw::ChartTemplate wide = kw::ChartTemplate().widened();
    EXPECT_EQ(wide.line(15), lineWith({{8, under(41) + "|"}}));
    EXPECT_EQ(wide.line(11), lineWith({{49, "|"}, {90, "|" + under(40)}}));
    EXPECT_EQ(wide.line(1), "");
    EXPECT_EQ(wide.line(2), "");
}

}  // namespace
