#pragma once
// The grammar of the LaserJet's parameterised escape sequences: ESC, a
// parameterised character (! to /), an optional group character (` to ~),
// then values each ended by a parameter letter, in lower case when another
// value follows (ESC &l1o66P) and in upper case (or @ to ^) on the last.
// A value is an optional sign, digits and an optional decimal part. Letter W
// (and X after ESC &p) is followed by as many data bytes as its value.
#include <string>
#include <string_view>
#include <vector>

#include "kwprint/byte_reader.h"

namespace kw::printer {

struct PclValue {
    double number = 0;
    bool signedValue = false;  // "+5" and "-5" move from where the cursor is
    bool present = false;
};

struct PclParameter {
    PclValue value;
    char letter = 0;        // in upper case
    std::string_view data;  // the bytes after W (or &p X)
};

struct PclSequence {
    char parameterised = 0;
    char group = 0;  // 0 when there is none, as in ESC (10U
    std::vector<PclParameter> parameters;
    std::string text;        // as written, "ESC &l0O", for notes
    std::string problem;     // why the sequence is broken or cut; empty when whole
    bool cutShort = false;   // the input ended inside it
};

// True when byte starts a parameterised sequence after ESC.
inline bool IsParameterised(std::uint8_t byte) { return byte >= 33 && byte <= 47; }

// Reads the rest of a sequence after ESC and its parameterised character.
// A byte that breaks the grammar is left unread.
PclSequence ReadPclSequence(ByteReader& in, char parameterised);

}  // namespace kw::printer
