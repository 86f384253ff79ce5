#pragma once
// The frame of a benchmark that starts the built programs: its main (what
// goes wrong is one line on standard error, status 1), the programs built
// beside it, the test data's GEDCOM files, and a scratch directory of its own.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "benchmarks/made_family.h"
#include "benchmarks/scratch_path.h"

namespace kwbench {

// Processor time this process has used so far (user and system): on a
// machine shared with other work it varies far less than the wall clock.
inline double ProcessCpuMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A program built beside the running benchmark.
inline fs::path BuiltProgram(const std::string& name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// The test data's GEDCOM files: the folder given, else KW_TEST_FIXTURES/gedcom,
// else the source tree as seen from the repository root (where make bench runs).
inline fs::path FixtureDir(const fs::path& given = {}) {
    if (!given.empty()) return fs::absolute(given);
    if (const char* root = std::getenv("KW_TEST_FIXTURES")) return fs::absolute(fs::path(root) / "gedcom");
    return fs::absolute("tests/fixtures/gedcom");
}

// Fails unless every path is there.
inline void RequireAll(std::initializer_list<fs::path> needed) {
    for (const fs::path& path : needed)
        if (!fs::exists(path)) Fail(path.string() + " not found (run from the repository root after a build)");
}

// The scratch directory of a run, removed at the end unless it is to be kept.
class WorkDirectory {
public:
    WorkDirectory(const std::string& name, bool keep) : path_(ScratchPath(name)), keep_(keep) {
        fs::create_directories(path_);
    }
    ~WorkDirectory() {
        std::error_code ec;
        if (keep_) std::printf("\nThe families and outputs are kept in %s\n", path_.c_str());
        else fs::remove_all(path_, ec);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool keep_;
};

// A benchmark's main: bench on the arguments after the program's name.
inline int BenchMain(const char* name, int argc, char** argv, int (*bench)(const std::vector<std::string>&)) {
    try {
        return bench(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

}  // namespace kwbench
