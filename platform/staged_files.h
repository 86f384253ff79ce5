#pragma once
// Files prepared in a hidden work directory beside their destination and put
// in place together: all of them or none, whatever instant the program is
// stopped at (a kill, a power cut).
//
// Two kinds of file are staged: a growing file, a copy of an existing file
// (or an empty one) that the caller only appends to, and a new file, which
// must not exist yet where it goes. Both go into the directory that holds
// the work directory.
//
// The commit first writes a small commit record (the work directory and the
// names of its files) and puts it on the disk; only then are the files moved
// into place. Once the record is there the commit is decided: a program
// stopped part way is finished by the next program that takes the
// directory's lock (SettleStagedWork). Without the record nothing was moved,
// and the work directory left behind is removed by the next writer.
#include <cstdint>
#include <functional>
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
    // target exists, or a failure before the commit record is on the disk
    // stops the commit with nothing changed. A failure after it leaves the
    // rest to the next program that takes the lock.
    Status commit();

    // Tests only: called at each point of the commit where a stop leaves a
    // different state on the disk, numbered from 0 (the files synced, no
    // record yet), so a test can end the process there.
    void setStopPoints(std::function<void(int point)> stop) { stop_ = std::move(stop); }

private:
    struct Entry {
        std::string name;
        std::string target;
        bool growing = false;
        bool existed = false;  // the target of a growing file existed when staged
        std::uint64_t oldSize = 0;
    };
    Status stage(Entry entry);
    void stopPoint(int point) const {
        if (stop_) stop_(point);
    }

    std::string parent_;  // where the files go
    std::string dir_;
    std::vector<Entry> entries_;
    std::function<void(int)> stop_;
};

// The commit record's name, in the directory the files go to.
inline constexpr std::string_view kCommitRecordName = ".kwcommit";

// Run by every program once it holds the lock of hostDir, before it reads:
// a commit stopped after its record was written is finished (its files not
// yet in place are moved there, then the record and the work directory
// go). A writer also removes the work directories of runs stopped before
// their commit. The reason when a commit could not be finished: the files
// are then not to be read.
Status SettleStagedWork(const std::string& hostDir, bool writer);

}  // namespace kw
