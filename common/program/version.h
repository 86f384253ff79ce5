#pragma once
// The version of the programs. They are one set, released together, so they
// share one version number, set in the top CMakeLists.txt; a build from a git
// checkout also names its commit.
#include <string>
#include <string_view>

namespace kw {

// The set's version, as "1.0.0".
std::string_view SetVersion();

// The commit the programs were built from; empty when not built from git.
std::string_view BuildCommit();

// What --version prints, one line: "kinward (Kinward) 1.0.0, commit 0123456789ab".
std::string VersionText(std::string_view program);

}  // namespace kw
