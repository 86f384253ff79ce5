#include "common/settings/data_directory.h"

#include <filesystem>

#include "common/database/data_file_set.h"
#include "platform/dos_paths.h"

namespace kw {

namespace {

std::optional<Options> FindOptions(const Host& host, const std::string& dir, std::string& from) {
    const ResolvedPath file = DosPaths(host, dir).resolve("FOPTIONS.DT4");
    if (!file.found) return std::nullopt;
    auto options = LoadOptions(file.hostPath);
    if (options) from = file.hostPath;
    return options;
}

}  // namespace

DataDirectory FindDataDirectory(const Host& host, const std::string& currentDir,
                                const std::optional<std::string>& givenDataDir) {
    DataDirectory d;
    std::optional<Options> options = FindOptions(host, currentDir, d.optionsFrom);
    if (!options && givenDataDir) options = FindOptions(host, *givenDataDir, d.optionsFrom);
    if (options) d.options = *options;
    else d.optionsFrom = "none found: the defaults";

    d.dataPath = NormaliseDataPath(d.options.dataPath());
    if (d.dataPath.empty()) {
        d.optionsDataDir = currentDir;
    } else {
        const ResolvedPath p = DosPaths(host, currentDir).resolve(d.dataPath + std::string(kPersonFileName));
        if (p.ok()) d.optionsDataDir = std::filesystem::path(p.hostPath).parent_path().string();
    }
    if (givenDataDir) d.dataDir = *givenDataDir;
    else if (d.optionsDataDir) d.dataDir = *d.optionsDataDir;
    else d.problem = "the data path " + d.dataPath + " of the options file cannot be found";
    return d;
}

}  // namespace kw
