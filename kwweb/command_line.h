#pragma once
// The kwweb command:
//
//   kwweb [OPTIONS] [DATA-DIR] OUT-DIR
//   kwweb --write-templates DIR
//   kwweb --help
//
// Writes the family of the data files as a static website into OUT-DIR.
// The program directory is the current directory, as for kwgedcom: its
// options file gives the labels and the date format and, without DATA-DIR,
// the data path. The data is read as a reader (while no program writes).
// Exit status 0 written, 1 not written (nothing changed), 2 command line not
// understood.
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"

namespace kw {

int RunKwWeb(const std::vector<std::string>& args, const Host& host, const std::string& currentDir,
             std::ostream& out, std::ostream& err);

}  // namespace kw
