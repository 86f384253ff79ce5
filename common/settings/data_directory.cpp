/*
 * Decides which options file a command-line run uses and which host directory holds its data.
 * FindOptions tries one directory's FOPTIONS.DT4. FindDataDirectory tries the current directory
 * before the given one, then resolves the options' data path, and a given data directory overrides
 * the result.
 */
#include "common/settings/data_directory.h"

#include <filesystem>

#include "common/database/data_file_set.h"
#include "platform/dos_paths.h"

namespace kw {

namespace {

// The options file of dir, or nothing when there is none; one that is there
// but cannot be used leaves why in unusable.
std::optional<Options> FindOptions(const Host& host, const std::string& dir, std::string& from,
                                   std::string& unusable) {
    const ResolvedPath file = DosPaths(host, dir).resolve("FOPTIONS.DT4");
    if (!file.found) return std::nullopt;
    OptionsResult loaded = LoadOptions(file.hostPath);
    if (!loaded.ok()) {
        // Only the first unusable file's reason is kept, so when both directories hold bad files,
        // the current directory's is the one reported.
        if (unusable.empty()) unusable = file.hostPath + " cannot be used (" + loaded.status.reason() + ")";
        return std::nullopt;
    }
    from = file.hostPath;
    return loaded.options;
}

}  // namespace

DataDirectory FindDataDirectory(const Host& host, const std::string& currentDir,
                                const std::optional<std::string>& givenDataDir) {
    DataDirectory d;
    std::string unusable;
    std::optional<Options> options = FindOptions(host, currentDir, d.optionsFrom, unusable);
    if (!options && givenDataDir) options = FindOptions(host, *givenDataDir, d.optionsFrom, unusable);
    if (options) d.options = *options;
    else d.optionsFrom = (unusable.empty() ? std::string("none found") : unusable) + ": the defaults";

    d.dataPath = NormaliseDataPath(d.options.dataPath());
    if (d.dataPath.empty()) {
        d.optionsDataDir = currentDir;
    } else {
        // Resolved against the current directory whichever directory the options came from. The
        // person file's parent becomes the directory; when the path does not resolve,
        // optionsDataDir stays empty.
        const ResolvedPath p = DosPaths(host, currentDir).resolve(d.dataPath + std::string(kPersonFileName));
        if (p.ok()) d.optionsDataDir = std::filesystem::path(p.hostPath).parent_path().string();
    }
    if (givenDataDir) d.dataDir = *givenDataDir;
    else if (d.optionsDataDir) d.dataDir = *d.optionsDataDir;
    else d.problem = "the data path " + d.dataPath + " of the options file cannot be found";
    return d;
}

}  // namespace kw
