#pragma once
// The packers' output: generated C++ written beside its final name and put in
// place whole, so a failed run never leaves half a source for the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace kw {

// Writes text to path; 0 when done, 1 (after saying why) when not.
inline int WriteGeneratedSource(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << path << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot replace\n";
        return 1;
    }
    return 0;
}

}  // namespace kw
