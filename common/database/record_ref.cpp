/*
 * Converts record numbers to and from the two-byte link code and pads a record's own number to its
 * text width.
 */
#include "common/database/record_ref.h"

#include <stdexcept>

namespace kw {

std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    std::int64_t rem = num % den;
    if (rem < 0) {  // floor division, so rem lies in 0..den-1
        q -= 1;
        rem += den;
    }
    // Example: encode(0) gives q 0, rem -111, corrected to q -1, rem 111; the tie with odd q
    // rounds up to 0, so both bytes are spaces, the empty link.
    if (2 * rem > den || (2 * rem == den && q % 2 != 0)) ++q;
    return q;
}

std::string RecordRef::encode(int n) {
    if (n < 0 || n > kMax) throw std::out_of_range("link value out of range");
    // The second character may reach 254 (r = 222) for odd multiples of 222.
    auto q = static_cast<int>(RoundHalfEven(n - 111, 222));
    int r = n - 222 * q;
    return {static_cast<char>(q + 32), static_cast<char>(r + 32)};
}

int RecordRef::decode(std::string_view field) {
    if (field.size() < 2) return 0;
    auto first = static_cast<unsigned char>(field[0]);
    auto second = static_cast<unsigned char>(field[1]);
    return (first - 32) * 222 + (second - 32);
}

std::string NumberText(int n) {
    std::string text = std::to_string(n);
    // The padding is spaces: 42 becomes "42   ".
    text.resize(kNumberTextWidth, ' ');
    return text;
}

}  // namespace kw
