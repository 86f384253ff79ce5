#pragma once
#include <string>

#include "platform/status.h"

namespace kw {

// Writes a small invented family into an empty directory: the options file,
// the five data files (through the record code), the ALT-key file and a
// linked text file.
// Fails, saying why, when something could not be written.
Status WriteSampleFamily(const std::string& dir);

// Writes SIDEWAYS.DTA, the sideways tree chart's patterns, into a directory.
Status WriteSidewaysFile(const std::string& dir);

}  // namespace kw
