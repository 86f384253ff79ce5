/*
 * Reads a number text leniently into a 16-bit signed value.
 */
#include "common/settings/lenient_number.h"

#include <cstdint>

namespace kw {

int LenientNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned 16-bit arithmetic wraps, which keeps exactly the low 16 bits.
    std::uint16_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
    }
    // Negation also wraps in 16 bits: "-5" gathers 5, 0 - 5 becomes 65531, and the signed cast
    // reads that back as -5.
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

}  // namespace kw
