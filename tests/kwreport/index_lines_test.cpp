/*
 * Checks the parts of a report's name index: the 35-column line for a name with its dots and up to
 * two page numbers, the fixed-size record that line is stored as, the row that sets 55-line
 * columns side by side, and the PageIndex that keeps each person's first two different pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwreport/index_lines.h"
#include "kwreport/page_index.h"

using namespace kw;

// Each line puts the surname first, fills the gap with ". " dots, and right-aligns the pages so
// the last digit sits in column 35; a second page of 0 means none, as the first and second cases
// show.
TEST(IndexLine, NameDotsAndPagesEndingInColumn35) {
    struct Case {
        const char* name;
        int first, second;
        std::string line;
    };
    const Case cases[] = {
        {"John Smith", 12, 0, "Smith, John . . . . . . . . . .  12"},
        {"John Smith", 12, 34, "Smith, John . . . . . . . .  12, 34"},
        {"Martin Van Buren", 3, 0, "Van Buren, Martin . . . . . . . . 3"},
        {"Smith", 1, 0, "Smith . . . . . . . . . . . . . . 1"},
        // Too long: fitted so that the surname-first form ends before the
        // blank in front of the page numbers.
        {"Bartholomew Maximilian Fitzgerald-Smythe", 7, 0, "Fitzgerald-Smythe, Bartholomew M. 7"},
        {"Bartholomew Maximilian Fitzgerald-Smythe", 107, 215, "Fitzgerald-Smythe, B. . .  107, 215"},
        // A name that just fits its room would run one character into the
        // page numbers once its comma is added: it is fitted one shorter.
        {"Johnathan Alexander Smithsonian", 12, 0, "Smithsonian, Johnathan Alexander 12"},
        {"Johnathan Alexanders Smithsonian", 12, 0, "Smithsonian, Johnathan A. . . .  12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = IndexLine(c.name, c.first, c.second);
        EXPECT_EQ(line, c.line);
        // The length holds for every case, the fitted long names too.
        EXPECT_EQ(line.size(), 35u);
    }
}

TEST(IndexLine, RecordCarriesTheLineEndInTwoBytes) {
    EXPECT_EQ(IndexRecord("abc", "\r\n"), std::string("abc") + std::string(32, ' ') + "\r\n");
    // A one-byte line end is padded with a blank, so every record stays 35 + 2 = 37 bytes.
    EXPECT_EQ(IndexRecord("abc", "\r"), std::string("abc") + std::string(32, ' ') + "\r ");
}

TEST(IndexRow, TwoOrThreeColumnsOf55Rows) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 111; ++i) lines.push_back("line " + std::to_string(i));
    auto col = [](const std::string& s) { return s + std::string(35 - s.size(), ' '); };
    const std::string blank(35, ' ');
    // The second argument is the record that starts the page and the third is the row: row 0 from
    // record 1 pairs record 1 with record 56, which is 55 rows further on.
    EXPECT_EQ(IndexRow(lines, 1, 0, 2), std::string(6, ' ') + col("line 1") + "   " + col("line 56"));
    EXPECT_EQ(IndexRow(lines, 1, 54, 2), std::string(6, ' ') + col("line 55") + "   " + col("line 110"));
    // With 111 records the second page of two columns holds record 111 alone.
    EXPECT_EQ(IndexRow(lines, 111, 0, 2), std::string(6, ' ') + col("line 111") + "   " + blank);
    // A row past the last record is all blanks, not shorter.
    EXPECT_EQ(IndexRow(lines, 111, 1, 2), std::string(6, ' ') + blank + "   " + blank);
    const std::string three = IndexRow(lines, 1, 0, 3);
    EXPECT_EQ(three, std::string(12, ' ') + col("line 1") + std::string(6, ' ') + col("line 56") + std::string(6, ' ') +
                         col("line 111"));
    // Three columns are 12 leading blanks, 3 × 35 characters and two gaps of 6, so 129 in all.
    EXPECT_EQ(three.size(), 129u);
}

TEST(PageIndex, KeepsAFirstAndADifferentSecondPage) {
    PageIndex index;
    index.enter(5, 1, "Ann Bell");
    // Entering the same page again changes nothing.
    index.enter(5, 1, "Ann Bell");
    EXPECT_EQ(index.pages(5).first, 1);
    EXPECT_EQ(index.pages(5).second, 0);
    index.enter(5, 3, "Ann Bell");
    // Once a different second page is kept, later pages such as 4 are dropped.
    index.enter(5, 4, "Ann Bell");
    EXPECT_EQ(index.pages(5).first, 1);
    EXPECT_EQ(index.pages(5).second, 3);
    EXPECT_EQ(index.pages(9).first, 0);
    // end() is one past the highest number entered: 5 + 1.
    EXPECT_EQ(index.end(), 6);
    EXPECT_EQ(index.name(5), "Ann Bell");
    EXPECT_EQ(index.name(4), "");
    index.clear();
    EXPECT_EQ(index.pages(5).first, 0);
}
