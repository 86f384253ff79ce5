// Writes the sample family into a directory, for the run command, and the
// sideways tree chart's patterns beside it. A directory that already holds
// an options file keeps its data; only the patterns are written again.
// Usage: make_sample DIRECTORY
#include <cstdio>
#include <filesystem>
#include <string>

#include "kinward/sample_family.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::string problem;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ready = std::filesystem::exists(dir / "FOPTIONS.DT4");
    if ((ready || kw::WriteSampleFamily(dir.string(), problem)) && kw::WriteSidewaysFile(dir.string(), problem))
        return 0;
    std::fprintf(stderr, "make_sample: %s\n", problem.c_str());
    return 1;
}
