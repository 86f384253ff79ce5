#include <gtest/gtest.h>

#include "kinward/menu_layout.h"

using namespace kw;

TEST(MenuLayout, LettersMapToTheirHighlightPositions) {
    EXPECT_EQ(SpotOfLetter('A'), (MenuSpot{7, 16}));
    EXPECT_EQ(SpotOfLetter('S'), (MenuSpot{15, 16}));
    EXPECT_EQ(SpotOfLetter('C'), (MenuSpot{7, 43}));
    EXPECT_EQ(SpotOfLetter('P'), (MenuSpot{14, 43}));
    EXPECT_EQ(SpotOfLetter('X'), (MenuSpot{0, 0}));
    for (char c : kMenuLetters) EXPECT_EQ(LetterAt(SpotOfLetter(c)), c);
}

TEST(MenuLayout, ArrowsWrapBetweenTheColumns) {
    struct Case { char from; MenuMove move; char to; } cases[] = {
        {'A', MenuMove::Up, 'P'},    // Up from "Add names or link" to "Print strings"
        {'C', MenuMove::Up, 'J'},    // Up from "anCestors" to "Jump to a program"
        {'S', MenuMove::Down, 'C'},  // Down from "Stop" to "anCestors"
        {'P', MenuMove::Down, 'A'},  // Down from "Print strings" to "Add names or link"
        {'S', MenuMove::Right, 'P'}, // Right from "Stop": row 15 becomes 14
        {'M', MenuMove::Right, 'L'},
        {'G', MenuMove::Left, 'O'},
        {'B', MenuMove::Down, 'O'},
        {'D', MenuMove::Up, 'L'},
    };
    for (auto c : cases)
        EXPECT_EQ(LetterAt(MoveHighlight(SpotOfLetter(c.from), c.move)), c.to) << c.from << " " << static_cast<int>(c.move);
}
