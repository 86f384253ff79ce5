/*
 * Builds the --version line from the build-time version and commit; the commit is added only when
 * it is not empty, so a build without one gives "kinward (Kinward) 1.0.0".
 */
#include "common/program/version.h"

#include "kw_build_version.h"

namespace kw {

std::string_view SetVersion() { return build::kVersion; }

std::string_view BuildCommit() { return build::kCommit; }

std::string VersionText(std::string_view program) {
    std::string line = std::string(program) + " (Kinward) " + std::string(SetVersion());
    if (!BuildCommit().empty()) line += ", commit " + std::string(BuildCommit());
    return line + "\n";
}

}  // namespace kw
