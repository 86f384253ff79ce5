#pragma once
// Where a benchmark keeps its files: a path under the system's temporary
// directory whose name ends with the process id, so benchmarks run at the
// same time from other checkouts of the project never share one.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kwbench {

inline std::filesystem::path ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()));
}

}  // namespace kwbench
