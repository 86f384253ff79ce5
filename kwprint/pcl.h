#pragma once
// The printer language of HP LaserJet printers (PCL): two-character escape
// sequences, and parameterised ones read by their grammar: ESC, a
// parameterised character, an optional group character, then values each
// ended by a parameter character (lower case when another value follows:
// ESC &l1o66P), some followed by as many data bytes as their value says.
#include <string_view>

#include "kwprint/page.h"

namespace kw::printer {

// Prints the bytes on cut sheets of the paper, with the printer's default
// half-inch top margin and 60 lines of 6 per inch on Letter.
void PrintPcl(std::string_view bytes, Paper paper, PageSink& sink, Notes& notes);

}  // namespace kw::printer
