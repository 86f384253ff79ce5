#pragma once
// The Epson dot-matrix printer language (the 9-pin commands, with the IBM
// character set): print styles and pitches, line spacing, margins and tabs,
// form length, and the bit-image graphics the sideways tree is printed with.
#include <cstdint>
#include <string_view>

#include "kwprint/page.h"

namespace kw::printer {

// Prints the bytes on continuous forms of 66 lines (11 inches; on cards, 18
// lines) laid on the paper, 80 columns of 10 per inch centred across it.
void PrintEpson(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes);

// Whether ESC c starts one of the commands this printer acts on (styles,
// spacing, margins, form length, graphics): what a LaserJet given Epson codes
// meets.
bool IsEpsonCode(std::uint8_t c);

}  // namespace kw::printer
