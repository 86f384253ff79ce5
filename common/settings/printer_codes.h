#pragma once
// Switching the printer between regular, compressed and bold print with the
// user's code sequences, and the printer test of options screen 2.
#include <string>

#include "common/settings/options.h"

namespace kw {

class OutputChannel;

// The bytes a code sequence sends: nothing when the first code is 0 or less;
// otherwise the first code, then each of codes 2 to 7 that is a byte value
// (0 included, sent as a zero byte). A code of 256 or more leaves its
// position out.
std::string PrinterCodeBytes(const CodeSequence& codes);

// Sends sequence n (1 regular, 2 compressed, 3 bold on, 4 bold off) and
// nothing else. Reports call it only for the printer and disk with codes.
Status SendPrinterCodes(PrintStyle n, const Options& options, OutputChannel& out);

// The printer test: a backspace line, a carriage-return line, a bold line, a
// compressed line and a bold compressed line, each followed by five CR LF,
// starting and ending in regular print. The user reads the printout and sets
// the printer's capabilities on screen 2.
Status PrinterTest(const Options& options, OutputChannel& out);

}  // namespace kw
