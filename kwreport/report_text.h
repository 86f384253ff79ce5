#pragma once
// The text tools the register and indented reports share: the paragraph
// buffer a person's running text is assembled in, the word wrap that cuts it
// into printed lines, and the rounding and number reading of their answers.
#include <string>
#include <string_view>
#include <vector>

#include "common/names_dates/fixed_text.h"

namespace kw {

// A fixed buffer of blanks with a write position (1-based). Text is put by
// overwriting at the position, never by growing: what falls past the end of
// the buffer is lost, though the position may run on past it.
class ParagraphBuffer {
public:
    explicit ParagraphBuffer(int capacity) : text_(static_cast<std::size_t>(capacity), ' ') {}

    // Blank again, position 1.
    void clear();
    int capacity() const { return static_cast<int>(text_.size()); }
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    void moveBy(int n) { position_ += n; }

    // Puts text at the position; the position moves past it.
    void write(std::string_view text);
    // Puts a word and leaves the position `advance` characters on from where
    // it started ("b." and 3 leaves one blank after it).
    void writeWord(std::string_view word, int advance);
    // The position goes to two characters after the last non-blank character,
    // so exactly one blank separates what follows.
    void oneBlank();
    // "," after the last non-blank character, then one blank.
    void commaBlank();
    // A text and comma-blank, or nothing when the text is blank.
    void item(std::string_view text);

    // The character at a position, a blank outside the buffer.
    char at(int position) const;
    void put(int position, char c);
    // When the character two before the position is ",", it becomes "."
    // and true is returned.
    bool commaToPeriod();

    // The buffer right-trimmed.
    std::string text() const;

private:
    int lastNonBlank() const { return end_; }

    std::string text_;
    int position_ = 1;
    int end_ = 0;  // the last non-blank character, 0 when all is blank
};

// Cuts text (right-trimmed) into lines of at most width characters: a line
// ends at the last blank that leaves it at least 21 characters long, the blank
// dropped; without one the line is cut hard at the width. Only the single
// blank at a break is dropped, so a line after a hard break or after two
// blanks keeps its leading blanks. The last line is right-trimmed.
std::vector<std::string> WordWrap(std::string_view text, int width);

// n / 2 rounded to the nearest whole number, a half to the even neighbour
// (75 / 2 gives 38, 73 / 2 gives 36).
int HalfRounded(int n);

// The leading number of a typed answer (blanks skipped, a sign and a
// fraction allowed), rounded to a whole number with halves to even; 0 when
// the text does not begin with a number.
int AnswerNumber(std::string_view text);

}  // namespace kw
