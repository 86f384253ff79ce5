#pragma once
#include <string>

namespace kw {

// Writes a small invented family into an empty directory: the options file,
// the five data files (through the record code), the ALT-key file and a
// linked text file.
// False, with the reason, when something could not be written.
bool WriteSampleFamily(const std::string& dir, std::string& problem);

}  // namespace kw
