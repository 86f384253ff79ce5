#pragma once
// A filter program's own input and output: what was piped to it, and where
// its result goes when it is piped on.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "platform/whole_file.h"

namespace kw {

// Standard input read to its end. More than maxBytes is an error, so a
// reader that cannot use more does not hold it all.
WholeFile ReadStandardInput(std::size_t maxBytes);

// Writes all the bytes to standard output.
Status WriteStandardOutput(std::string_view bytes);

}  // namespace kw
