#pragma once
// How every stored or typed number text is read: forgiving about blanks and
// trailing rubbish, so a value written left- or right-aligned reads the same.
#include <string_view>

namespace kw {

// Leading blanks are skipped, one "+" or "-" is taken, then digits are
// gathered with blanks between them skipped; the first other character ends
// the number. No digits read as 0. The result is the low 16 bits of the
// value, as a signed number (so "40000" reads as -25536).
int LenientNumber(std::string_view text);

}  // namespace kw
