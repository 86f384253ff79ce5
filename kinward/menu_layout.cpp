/*
 * Maps the main menu's letters to highlight positions and back, and moves the highlight between
 * the two columns. Place n of kMenuLetters sits at row n+6 in the left column for 1 to 9, and at
 * row n-3 in the right column for 10 to 17, so both columns start at row 7.
 */
#include "kinward/menu_layout.h"

namespace kw {

namespace {
constexpr int kLeftTop = 7, kLeftBottom = 15, kRightBottom = 14;  // row 14 ends the right column
}

MenuSpot SpotOfLetter(char letter) {
    auto i = kMenuLetters.find(letter);
    // {0, 0} is the not-on-menu answer that ReadChoice tests by its row.
    if (letter == ' ' || i == std::string_view::npos) return {0, 0};
    int n = static_cast<int>(i) + 1;
    // Example: 'C' is index 9, place 10, so row 7 of the right column.
    return n <= 9 ? MenuSpot{n + 6, kLeftColumn} : MenuSpot{n - 3, kRightColumn};
}

char LetterAt(MenuSpot spot) {
    int n = spot.col == kLeftColumn ? spot.row - 6 : spot.row + 3;
    // A spot off the items, such as row 15 of the right column (place 18), gives a blank.
    if (n < 1 || n > static_cast<int>(kMenuLetters.size())) return ' ';
    return kMenuLetters[static_cast<std::size_t>(n - 1)];
}

MenuSpot MoveHighlight(MenuSpot spot, MenuMove move) {
    const bool left = spot.col == kLeftColumn;
    switch (move) {
        case MenuMove::Up:
            if (spot.row > kLeftTop) return {spot.row - 1, spot.col};
            // From the top of either column to row 14 of the other.
            return {kRightBottom, left ? kRightColumn : kLeftColumn};
        case MenuMove::Down:
            if (left && spot.row == kLeftBottom) return {kLeftTop, kRightColumn};
            if (!left && spot.row == kRightBottom) return {kLeftTop, kLeftColumn};
            return {spot.row + 1, spot.col};
        case MenuMove::Right:
            // The right column stops at row 14, so moving right from row 15 lands on row 14.
            return {spot.row > kRightBottom ? kRightBottom : spot.row, kRightColumn};
        case MenuMove::Left:
            return {spot.row, kLeftColumn};
    }
    return spot;
}

}  // namespace kw
