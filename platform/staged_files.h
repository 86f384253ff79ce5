#pragma once
// Files prepared in a hidden directory beside their destination and put in
// place together, so that a run which fails part way leaves the destination
// directory as it was.
//
// Two kinds of file are staged: a growing file, a copy of an existing file
// (or an empty one) that the caller only appends to, and a new file, which
// must not exist yet where it goes. Putting either back is cheap and needs
// nothing kept aside: a grown file is cut to its old length, a new file is
// removed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace kw {

class StagedFiles {
public:
    StagedFiles() = default;
    // Removes the staging directory and whatever is still in it.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Makes a fresh hidden directory inside hostDir.
    Status open(const std::string& hostDir);
    const std::string& directory() const { return dir_; }
    // The host path of a staged file.
    std::string path(std::string_view name) const;

    // Stages a copy of target (an empty file when target does not exist)
    // under name. REQUIRES: the caller only appends to the staged copy.
    Status stageGrowing(std::string_view name, const std::string& targetHostPath);
    // Stages bytes under name, to go to targetHostPath, which must not exist
    // when they are put in place.
    Status stageNew(std::string_view name, std::string_view bytes, const std::string& targetHostPath);

    // Puts the staged files in place, in the order they were staged. A grown
    // file whose target changed length since it was staged, a new file whose
    // target exists, or any failure stops the commit and puts back every file
    // already put in place.
    Status commit();

private:
    struct Entry {
        std::string name;
        std::string target;
        bool growing = false;
        bool existed = false;  // the target of a growing file existed when staged
        std::uint64_t oldSize = 0;
    };
    void putBack(const std::vector<Entry>& done);

    std::string dir_;
    std::vector<Entry> entries_;
};

}  // namespace kw
