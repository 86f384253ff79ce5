/*
 * Writes text onto the console's current page through a cursor and a current attribute. print and
 * printLine advance the cursor and wrap at the right edge, and newLine scrolls the page once the
 * bottom row is passed. timedMessage shows a temporary message and then restores the cells under
 * it, and readLine echoes keys as a one-row edit field. Every method fetches page() again, so it
 * follows whatever page the console holds at the time.
 */
#include "common/console/screen.h"

#include <algorithm>
#include <vector>

namespace kw {

void Screen::print(std::string_view text) {
    Page& p = page();
    for (char c : text) {
        // The check comes before each character, so a wrap happens only when another character
        // follows. Text that ends on the last column leaves the cursor one past it.
        if (p.cursorCol > kColumns) newLine();
        p.at(p.cursorRow, p.cursorCol) = Cell{static_cast<std::uint8_t>(c), attr_};
        ++p.cursorCol;
    }
}

void Screen::printLine(std::string_view text) {
    print(text);
    newLine();
}

void Screen::newLine() {
    Page& p = page();
    p.cursorCol = 1;
    // On the bottom row the page scrolls up in the current attribute and the cursor stays on the
    // last row.
    if (p.cursorRow >= kRows) {
        p.scrollUp(attr_);
        p.cursorRow = kRows;
    } else {
        ++p.cursorRow;
    }
}

void Screen::at(int row, int col, std::string_view text, std::uint8_t attribute) {
    page().put(row, col, text, attribute);
    // The cursor can be left past the last column when the text reaches the edge; print then wraps
    // on its next character.
    locate(row, col + static_cast<int>(text.size()));
}

void Screen::clear(std::uint8_t attribute) {
    page().clear(attribute);
    locate(1, 1);
}

std::optional<Key> Screen::timedMessage(int row, int col, std::string_view text, std::uint8_t attribute, int ms,
                          bool bell) {
    Page& p = page();
    // On the prompt line the message stands alone: the rest of a longer
    // prompt would otherwise read on after it.
    const bool promptLine = row == kRows;
    const int first = promptLine ? 1 : col;
    // For example, with col 70 and a 20-character text, last is min(89, kColumns), which is 80 on
    // an 80-column screen.
    const int last = promptLine ? kColumns : std::min(col + static_cast<int>(text.size()) - 1, kColumns);
    std::vector<Cell> under;
    // The cells are saved before the bell and the message are shown. On the prompt line the whole
    // row is saved, so the restore below also puts back the part that was cleared.
    for (int c = first; c <= last; ++c) under.push_back(p.at(row, c));
    if (bell) console_.beep();
    if (promptLine) p.fillRow(row, 1, kColumns, ' ', attribute);
    p.put(row, col, text, attribute);
    console_.message(text);
    const std::optional<Key> key = console_.pauseForKey(ms);
    for (std::size_t i = 0; i < under.size(); ++i) p.at(row, first + static_cast<int>(i)) = under[i];
    return key;
}

std::string Screen::readLine(int maxLength) {
    Page& p = page();
    const int startRow = p.cursorRow;
    const int startCol = p.cursorCol;
    std::string typed;
    auto show = [&](std::size_t oldLength) {
        // oldLength + 1 clears one cell past the earlier text, so a character taken back by
        // Backspace is blanked on the screen.
        p.fillRow(startRow, startCol, static_cast<int>(oldLength) + 1, ' ', attr_);
        p.put(startRow, startCol, typed, attr_);
        p.cursorRow = startRow;
        p.cursorCol = std::min(startCol + static_cast<int>(typed.size()), kColumns);
    };
    // The cursor shape is forced to Normal while typing and put back before returning.
    auto savedShape = p.cursorShape;
    p.cursorShape = CursorShape::Normal;
    for (;;) {
        show(typed.size());
        Key k = console_.readKey();
        std::size_t before = typed.size();
        if (k == keys::Enter) break;
        if (k.ascii == 8) {
            if (!typed.empty()) typed.pop_back();
        } else if (k.ascii == 27) {
            typed.clear();
        } else if (k.ascii >= 32 && static_cast<int>(typed.size()) < maxLength &&
                   startCol + static_cast<int>(typed.size()) <= kColumns) {
            typed.push_back(static_cast<char>(k.ascii));
        }
        // The second show uses the length before the key, so after Esc erases 10 characters it
        // clears 11 cells.
        show(before);
    }
    p.cursorShape = savedShape;
    newLine();
    return typed;
}

}  // namespace kw
