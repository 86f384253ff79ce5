/*
 * Checks SortLines and SortLineFile against fixed inputs. In-memory sorting uses one-based column
 * keys, where an end of 0 runs to the line's end, and lines with equal keys keep their first
 * order. The file version sorts fixed-length records from one file into another and returns false
 * when the input file is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/sort_lines.h"
#include "support/test_support.h"

using namespace kw;

TEST(SortLines, KeyColumnsStableOrderAndCase) {
    const std::vector<std::string> lines = {"smith  b1\r\n", "Adams  a2\r\n", "smith  a3\r\n", "adams  c4\r\n",
                                            "Smith  a5\r\n"};
    struct Case {
        const char* what;
        std::vector<SortKey> keys;
        SortCase letters;
        std::vector<int> order;  // the lines by their digit, which is their place before the sort
    };
    const Case cases[] = {
        {"columns 1 to 5, bytes: capitals first, equal keys keep their order", {{1, 5}}, SortCase::Exact, {2, 5, 4, 1, 3}},
        {"columns 1 to 5, letters as capitals", {{1, 5}}, SortCase::IgnoreCase, {2, 4, 1, 3, 5}},
        {"from column 8 to the end", {{8, 0}}, SortCase::Exact, {2, 3, 5, 1, 4}},
        {"two keys", {{1, 5}, {8, 8}}, SortCase::IgnoreCase, {2, 4, 3, 5, 1}},
        {"a key past every line's end changes nothing", {{40, 50}}, SortCase::Exact, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sorted = lines;
        SortLines(sorted, c.keys, c.letters);
        std::vector<int> order;
        // Index 8 is the ninth byte, the digit, so each sorted line maps back to its place before
        // the sort: "smith  b1" gives 1.
        for (const std::string& line : sorted) order.push_back(line[8] - '0');
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST(SortLines, AWorkFileOfFixedLinesIntoAnother) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("IN.DTA"), "cc 1\r\nbb 2\r\naa 3\r\nbb 4\r\nzz");
    const SortKey byName[] = {{1, 2}};
    // The 6 is the record length, since each record such as "cc 1\r\n" is six bytes.
    ASSERT_TRUE(SortLineFile(dir.file("IN.DTA"), dir.file("OUT.DTA"), 6, byName));
    EXPECT_EQ(kwtest::readFile(dir.file("OUT.DTA")), "aa 3\r\nbb 2\r\nbb 4\r\ncc 1\r\nzz");
    EXPECT_FALSE(SortLineFile(dir.file("MISSING.DTA"), dir.file("OUT2.DTA"), 6, byName));
}
