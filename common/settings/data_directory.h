#pragma once
// Where a program run from the command line finds its settings and its data:
// the options file of the program directory (the current directory), else
// that of the data directory given; the data directory given, else the one
// the options' data path names (blank: the program directory).
#include <optional>
#include <string>

#include "common/settings/options.h"
#include "platform/host.h"

namespace kw {

struct DataDirectory {
    Options options;          // the defaults when no options file was found
    std::string optionsFrom;  // the options file read, or "none found: the defaults", or
                              // "PATH cannot be used (why): the defaults"
    std::string dataDir;      // a host path; empty when problem says why
    std::string dataPath;     // the options' data path, normalised
    // The directory the options' data path names, when it can be found.
    std::optional<std::string> optionsDataDir;
    std::string problem;
};

DataDirectory FindDataDirectory(const Host& host, const std::string& currentDir,
                                const std::optional<std::string>& givenDataDir);

}  // namespace kw
