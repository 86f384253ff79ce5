#pragma once
#include <string>

namespace kw {

// Writes a small invented family into an empty directory: the options file,
// the five data files (through the record code), the ALT-key file and a
// linked text file.
// False, with the reason, when something could not be written.
bool WriteSampleFamily(const std::string& dir, std::string& problem);

// Writes SIDEWAYS.DTA, the sideways tree chart's patterns, into a directory.
bool WriteSidewaysFile(const std::string& dir, std::string& problem);

}  // namespace kw
