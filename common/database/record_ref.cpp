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
    text.resize(5, ' ');
    return text;
}

int LenientNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^32, which keeps the low 16 bits exact.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

}  // namespace kw
