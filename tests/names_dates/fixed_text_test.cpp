/*
 * Checks that LenientNumber reads a leading sign and digits from fixed-width text, skipping blanks
 * and stopping at the first other character, with the value wrapped to 16 bits.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "common/names_dates/fixed_text.h"

using namespace kw;

TEST(LenientNumber, ReadsAsStoredAndTypedNumbersAreRead) {
    struct Case {
        const char* text;
        int want;
    };
    // Wrapping examples: "70000" gives 70000 - 65536 = 4464 and "32768" gives -32768. A tab is not
    // skipped, so "\t5" reads as 0.
    for (auto c : std::initializer_list<Case>{
             {"", 0},          {"     ", 0},      {"12   ", 12},      {"   42", 42},     {"1 2 3", 123},
             {"-5", -5},       {"+7", 7},         {"- 5", -5},         {"12a3", 12},     {"a12", 0},
             {"--5", 0},       {"1-2", 1},        {"+", 0},            {"32767", 32767}, {"32768", -32768},
             {"65535", -1},    {"65536", 0},      {"70000", 4464},     {"-32768", -32768},
             {"-32769", 32767}, {"99999999999", -6145}, {"7.5", 7},   {"\t5", 0}})
        EXPECT_EQ(LenientNumber(c.text), c.want) << '"' << c.text << '"';
}
