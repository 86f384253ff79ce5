#pragma once
// Characters printed over each other, merged the way ink falls: a character
// struck twice on one place is bold; different characters on one place all
// leave ink, and an underscore under a letter is an underline. In plain text
// one character stands per place: the last one struck that is not blank,
// except that an underscore does not hide a letter it underlines.
#include <cstdint>
#include <string>
#include <vector>

#include "kwprint/page.h"

namespace kw::printer {

// The ink on one place of the sheet.
struct Strike {
    double x = 0;
    double y = 0;
    double pitch = 0.1;
    std::vector<std::uint8_t> glyphs;  // each character once, in the order struck
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Every inked place of the page, top to bottom, left to right.
std::vector<Strike> InkOf(const Page& page);

// The page as lines of code-page-437 text without trailing blanks: at least
// as many lines as were fed on it.
std::vector<std::string> TextLinesOf(const Page& page);

// Blanks print no ink: the space, and the two characters that look like it.
bool IsBlank(std::uint8_t byte);

}  // namespace kw::printer
