#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kinward/kinward_state.h"

namespace kw {

// Sends printer control codes straight to the first printer port: the three
// printer strings of the options, or one of ten fixed printer commands.
void PrintStrings(KinwardState& st);

// A printer string read as byte values: runs between ",", "/" and "\"
// (blanks inside a run are skipped, so "27 64" is the one value 2764). A run
// is a byte when it reads as a number from 0 to 255.
struct PrinterStringBytes {
    std::string bytes;                 // the values from 0 to 255, in order
    std::vector<std::string> invalid;  // the text of every other value
};
PrinterStringBytes ParsePrinterString(std::string_view text);

}  // namespace kw
