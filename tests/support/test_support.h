#pragma once
// Helpers shared by the tests: a fresh temporary directory, whole-file reads.
#include <filesystem>
#include <string>
#include <vector>

namespace kwtest {

// A directory under the system temp folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::string& path);
// The names of the entries of a directory, sorted.
std::vector<std::string> directoryEntries(const std::filesystem::path& dir);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace kwtest
