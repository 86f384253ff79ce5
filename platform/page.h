#pragma once
// The 80 x 25 text page: one CP437 character byte and one PC attribute byte per cell.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// PC attribute: background x 16 + foreground, bit 7 blink. A foreground of
// 16 to 31 means blinking (foreground - 16, blink bit set).
constexpr std::uint8_t attr(int fg, int bg) {
    int blink = 0;
    if (fg >= 16) {
        fg -= 16;
        blink = 8;
    }
    return static_cast<std::uint8_t>((((bg & 7) + blink) << 4) | (fg & 15));
}
constexpr std::uint8_t kGreyOnBlack = 0x07;

enum class CursorShape { Hidden, Normal, Block };

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kGreyOnBlack;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Page {
public:
    Page() { clear(); }

    // Rows and columns are 1-based, as the screens are described.
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
    static bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kColumns; }

    // Writes text from (row, col) in one attribute; text past column 80 is cut.
    void put(int row, int col, std::string_view text, std::uint8_t attribute);
    // Characters of a row from col, len long (cut at column 80).
    std::string text(int row, int col = 1, int len = kColumns) const;
    // A whole row with trailing blanks removed: handy when reading a screen back.
    std::string rowText(int row) const;
    void fillRow(int row, int col, int len, std::uint8_t ch, std::uint8_t attribute);
    void clear(std::uint8_t attribute = kGreyOnBlack);
    // Moves rows 2..25 up one and blanks row 25.
    void scrollUp(std::uint8_t attribute);

    int cursorRow = 1;
    int cursorCol = 1;
    CursorShape cursorShape = CursorShape::Normal;

    std::array<Cell, kRows * kColumns>& cells() { return cells_; }
    const std::array<Cell, kRows * kColumns>& cells() const { return cells_; }
    friend bool operator==(const Page& a, const Page& b) { return a.cells_ == b.cells_; }

private:
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * kColumns + (col - 1));
    }
    std::array<Cell, kRows * kColumns> cells_{};
};

}  // namespace kw
