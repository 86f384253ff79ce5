#pragma once
// The kwgedcom command:
//
//   kwgedcom import FILE.ged [DATA-DIR]
//   kwgedcom export [DATA-DIR] FILE.ged
//   kwgedcom --help | --version
//
// The program directory is the current directory: the options file there
// gives the date format, the labels and, when no DATA-DIR is given, the data
// path (a blank one meaning the current directory). Each run writes its log,
// KWGEDCOM.LOG, into the data directory. The exit status is 0 when the work
// was done, 1 when it was not (an import then changed nothing), 2 for a
// command line that is not understood.
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"

namespace kw {

inline constexpr std::string_view kGedcomLogName = "KWGEDCOM.LOG";

int RunKwGedcom(const std::vector<std::string>& args, const Host& host, const std::string& currentDir,
                std::ostream& out, std::ostream& err);

}  // namespace kw
