// Writes the sample family into a directory, for the run command, and the
// sideways tree chart's patterns beside it. A directory that already holds
// an options file keeps its data; only the patterns are written again.
// With --patterns only the patterns are written: the build puts them in the
// shared data folder of an installation.
// Usage: make_sample [--patterns] DIRECTORY
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "kinward/sample_family.h"

int main(int argc, char** argv) {
    const bool patternsOnly = argc == 3 && std::string_view(argv[1]) == "--patterns";
    if (argc != 2 && !patternsOnly) {
        std::fprintf(stderr, "usage: make_sample [--patterns] DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    std::string problem;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ready = patternsOnly || std::filesystem::exists(dir / "FOPTIONS.DT4");
    if ((ready || kw::WriteSampleFamily(dir.string(), problem)) && kw::WriteSidewaysFile(dir.string(), problem))
        return 0;
    std::fprintf(stderr, "make_sample: %s\n", problem.c_str());
    return 1;
}
