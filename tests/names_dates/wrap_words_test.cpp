/*
 * Checks WrapWords against a table of texts and widths. Runs of blanks collapse, lines break
 * between words, a word longer than the width is cut where the line ends, and width 0 still gives
 * one character per line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/names_dates/wrap_words.h"

namespace {

TEST(WrapWords, LinesBreakBetweenWordsAndALongWordWhereTheLineEnds) {
    const struct {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"  one   two  ", 20, {"one two"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefgh", 5, {"ab", "abcde", "fgh"}},
        {"a path/that/is/long.", 8, {"a", "path/tha", "t/is/lon", "g."}},
        {"xy", 0, {"x", "y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(kw::WrapWords(c.text, c.width), c.lines) << '"' << c.text << "\" " << c.width;
}

}  // namespace
