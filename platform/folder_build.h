#pragma once
// A folder of generated files (a website) written whole in a work folder
// beside the folder it is meant for, and then swapped into that folder's
// place in one step: a reader of the old folder never meets a half-written
// one, and a run that fails part way leaves the old folder as it was.
//
//   FolderBuild build;
//   Status s = build.open("/home/ann/site");
//   s.update(build.write("index.html", page));
//   s.update(build.write("person/12.html", other));
//   if (s) s = build.commit();
//
// The work folder is hidden beside the target and named with the process
// number; it is removed when the build is dropped or after the swap.
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace kw {

// What a folder holds, for a caller that must know whose it is before it
// replaces it.
struct FolderListing {
    Status status;        // why it could not be listed
    bool exists = false;  // false: nothing is there (the listing is empty)
    bool isFolder = false;
    // Every file below the folder as a path relative to it ("person/12.html"),
    // and every entry that is neither a file nor a folder, sorted.
    std::vector<std::string> files;
};
FolderListing ListFolder(const std::string& hostDir);

// Makes a folder and the folders above it that are missing; an existing
// folder is fine.
Status MakeFolder(const std::string& hostDir);

class FolderBuild {
public:
    FolderBuild() = default;
    ~FolderBuild();
    FolderBuild(const FolderBuild&) = delete;
    FolderBuild& operator=(const FolderBuild&) = delete;

    // Makes the work folder beside target (whose parent must exist).
    Status open(const std::string& target);
    const std::string& workFolder() const { return work_; }
    // Writes a new file at a path relative to the work folder; the folders
    // it names are made on first use.
    Status write(std::string_view relativePath, std::string_view bytes);
    // Puts the work folder in target's place: exchanged with an old target
    // in one step (the old one then removed), or renamed when there is none.
    // The files are not synced first: a site is written again in seconds,
    // and a sync of thousands of files would cost more than writing them.
    Status commit();

private:
    Status makeFolders(std::string_view relativeFolder);

    std::string target_;
    std::string work_;
    std::vector<std::string> madeFolders_;
};

}  // namespace kw
