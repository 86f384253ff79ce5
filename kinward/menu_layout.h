#pragma once
// The main menu's items: the letter of each, where its highlight stands and
// how the arrow keys move between them.
#include <string_view>

namespace kw {

// Each item is reached by its letter; index i (1-based) in this text gives
// the item's place: 1 to 9 down the left column, 10 to 17 down the right.
inline constexpr std::string_view kMenuLetters = "AMBOHERJSCLDGTNWP";

struct MenuSpot {
    int row = 7;
    int col = 16;
    friend bool operator==(MenuSpot, MenuSpot) = default;
};

constexpr int kLeftColumn = 16;
constexpr int kRightColumn = 43;

// The highlight position of a menu letter; {0, 0} for a letter not on the menu.
MenuSpot SpotOfLetter(char letter);
// The letter of the item at a highlight position.
char LetterAt(MenuSpot spot);

// The arrow keys' moves of the highlight.
enum class MenuMove { Up, Down, Left, Right };
MenuSpot MoveHighlight(MenuSpot spot, MenuMove move);

}  // namespace kw
