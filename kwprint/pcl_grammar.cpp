/*
 * Parses the rest of one parameterised PCL sequence from a ByteReader. ReadPclSequence takes an
 * optional group byte. It then repeats ReadValue and a parameter letter until an upper-case final
 * letter, a byte that breaks the grammar or the end of input. It takes the data bytes after W and
 * &p X. The text field mirrors what was read, for notes.
 */
#include "kwprint/pcl_grammar.h"

#include <algorithm>
#include <cstdlib>

namespace kw::printer {

namespace {

// Values are clamped to this, so the int casts in pcl.cpp stay in range.
constexpr double kLargestValue = 32767;
constexpr std::size_t kLongestNumber = 16;  // more digits than this change nothing

bool IsGroup(std::uint8_t c) { return c >= 96 && c <= 126; }
// Lower-case letters (96–126) continue a sequence; @ to ^ (64–94) end it.
bool IsLast(std::uint8_t c) { return c >= 64 && c <= 94; }

// A lone sign or dot leaves present false and number 0. A second dot ends the value. Digits past
// the 16th are consumed but not kept: "-2.5" gives −2.5 with signedValue set.
PclValue ReadValue(ByteReader& in, std::string& text) {
    PclValue v;
    std::string number;
    if (auto sign = in.peek(); sign && (*sign == '+' || *sign == '-')) {
        v.signedValue = true;
        number.push_back(static_cast<char>(*in.next()));
    }
    bool point = false;
    while (auto c = in.peek()) {
        if (*c >= '0' && *c <= '9') {
            v.present = true;
        } else if (*c != '.' || point) {
            break;
        } else {
            point = true;
        }
        if (number.size() < kLongestNumber) number.push_back(static_cast<char>(*c));
        in.next();
    }
    text += number;
    if (v.present) v.number = std::clamp(std::strtod(number.c_str(), nullptr), -kLargestValue, kLargestValue);
    return v;
}

}  // namespace

PclSequence ReadPclSequence(ByteReader& in, char parameterised) {
    PclSequence s;
    s.parameterised = parameterised;
    s.text = std::string("ESC ") + parameterised;
    if (auto g = in.peek(); g && IsGroup(*g)) {
        s.group = static_cast<char>(*in.next());
        s.text += s.group;
    }
    for (;;) {
        PclParameter p;
        p.value = ReadValue(in, s.text);
        auto letter = in.peek();
        if (!letter) {
            s.problem = "the input ends inside " + s.text;
            s.cutShort = true;
            return s;
        }
        const bool last = IsLast(*letter);
        if (!last && !IsGroup(*letter)) {
            s.problem = s.text + " ends without its parameter letter";
            return s;
        }
        in.next();
        // Lower case minus 32 gives upper case: 'o' (111) becomes 'O' (79).
        p.letter = static_cast<char>(last ? *letter : *letter - 32);
        s.text += static_cast<char>(*letter);
        if (p.letter == 'W' || (p.letter == 'X' && parameterised == '&' && s.group == 'p')) {
            // A negative count takes no data bytes.
            const auto count = static_cast<std::size_t>(std::max(0.0, p.value.number));
            p.data = in.take(count);
            if (p.data.size() < count) {
                s.problem = "the input ends inside the data of " + s.text;
                s.cutShort = true;
            }
        }
        s.parameters.push_back(p);
        // A lower-case letter loops for the next value; an upper-case one or a problem ends the
        // sequence.
        if (last || !s.problem.empty()) return s;
    }
}

}  // namespace kw::printer
