// Writes the sample family into a directory, for the run command.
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
    std::string problem;
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (kw::WriteSampleFamily(argv[1], problem)) return 0;
    std::fprintf(stderr, "make_sample: %s\n", problem.c_str());
    return 1;
}
