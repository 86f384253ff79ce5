#pragma once
// Printing onto the console's page the way the programs' screens are
// written: a cursor, a current colour, text that advances the cursor, and a
// new line that scrolls the page at the bottom row. Also the shared timed
// message and the typed-line input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace kw {

class Screen {
public:
    explicit Screen(Console& console) : console_(console) {}

    Console& console() { return console_; }
    Page& page() { return console_.page(); }

    void locate(int row, int col) {
        page().cursorRow = row;
        page().cursorCol = col;
    }
    void color(std::uint8_t attribute) { attr_ = attribute; }
    std::uint8_t currentAttr() const { return attr_; }

    // Text at the cursor in the current colour; the cursor advances and a
    // line that reaches column 80 continues on the next row.
    void print(std::string_view text);
    // Text (if any) then a new line.
    void printLine(std::string_view text = {});
    void newLine();
    // Text at (row, col) in an attribute, leaving the cursor after it.
    void at(int row, int col, std::string_view text, std::uint8_t attribute);
    void clear(std::uint8_t attribute = kGreyOnBlack);
    void blankRow(int row, std::uint8_t attribute) { page().fillRow(row, 1, kColumns, ' ', attribute); }

    // Shows text at (row, col) for ms milliseconds or until a key is pressed
    // (the key is taken), optionally with the bell first, then puts back what
    // was under it. Returns the key that cut it short, if one did.
    std::optional<Key> timedMessage(int row, int col, std::string_view text, std::uint8_t attribute, int ms,
                      bool bell = true);

    // A line typed at the cursor and ended with Enter, shown in the current
    // colour. Backspace takes back a character, Esc clears what was typed;
    // other control keys are ignored. At most maxLength characters.
    std::string readLine(int maxLength = 60);

private:
    Console& console_;
    std::uint8_t attr_ = kGreyOnBlack;
};

}  // namespace kw
