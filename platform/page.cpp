/*
 * Draws into and reads back the 80 x 25 cells of Page, clipping each write and read to rows 1 to
 * 25 and columns 1 to 80, so callers may pass positions that lie partly off the page.
 */
#include "platform/page.h"

namespace kw {

void Page::put(int row, int col, std::string_view text, std::uint8_t attribute) {
    if (row < 1 || row > kRows) return;
    for (char c : text) {
        if (col > kColumns) break;
        // A start left of column 1 still advances col, so text put at column -2 shows from its
        // fourth character onward, at column 1.
        if (col >= 1) at(row, col) = Cell{static_cast<std::uint8_t>(c), attribute};
        ++col;
    }
}

std::string Page::text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len && c <= kColumns; ++c)
        if (inside(row, c)) out.push_back(static_cast<char>(at(row, c).ch));
    return out;
}

std::string Page::rowText(int row) const {
    std::string s = text(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void Page::fillRow(int row, int col, int len, std::uint8_t ch, std::uint8_t attribute) {
    for (int c = col; c < col + len && c <= kColumns; ++c)
        if (inside(row, c)) at(row, c) = Cell{ch, attribute};
}

void Page::clear(std::uint8_t attribute) { cells_.fill(Cell{' ', attribute}); }

void Page::scrollUp(std::uint8_t attribute) {
    // Rows are copied top to bottom, so each row is read before it is overwritten.
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) at(r, c) = at(r + 1, c);
    fillRow(kRows, 1, kColumns, ' ', attribute);
}

}  // namespace kw
