#pragma once
// The alphabetical name index: one 10-character key per person (NameKey of
// the name), in person-number order, kept in memory and in ALPHFILE.DT4 at
// the person's record number. It is not sorted; a search is one pass over
// the keys in memory.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"

namespace kw {

class AlphaIndex {
public:
    static constexpr int kCapacity = kMaxPersons;
    static constexpr int kRecordLength = kAlphaRecordLength;

    using Progress = std::function<void(int number, const std::string& name40, const std::string& key)>;

    // Reads records 1 to the smaller of the file's record count and
    // personCount. A file with fewer records than persons marks the index as
    // needing reconstruction; the missing keys are found by no search.
    void load(const RecordFile& alphFile, int personCount);

    // Stores the key of person n in memory and in record n of the file. A
    // number outside 1..18,020 stores nothing; a key the file could not take
    // is still kept in memory.
    Status put(int n, std::string_view key, RecordFile& alphFile);

    // Rebuilds every key from the names in the person file, calling progress
    // for each person, then rewrites the file with exactly personCount
    // records; fails when the file could not be written.
    Status rebuild(const RecordFile& personFile, RecordFile& alphFile, int personCount,
                 const Progress& progress);

    // Persons covered by the index: the person count given to load or
    // rebuild, grown by put.
    int count() const { return static_cast<int>(stored_.size()); }
    // The key of person n; empty when it is missing.
    std::string_view key(int n) const;
    bool needsReconstruction() const { return needsReconstruction_; }

private:
    // Person n's key at (n - 1) x kRecordLength, packed as in the file, so
    // that a load is one read; stored_ says which keys are there.
    std::string keys_;
    std::vector<bool> stored_;
    bool needsReconstruction_ = false;
};

struct NameMatches {
    int found = 0;        // 0, 1, or 2 for two or more
    int firstMatch = 0;   // person number of the first match
    int secondMatch = 0;  // where to resume to see the next match
};

// Scans the index from firstNumber (1 for a new search) for a key made by
// SearchKey. A half "?    " matches any value of that half. The scan stops
// at the second match.
NameMatches FindByName(const AlphaIndex& index, std::string_view searchKey, int firstNumber);

}  // namespace kw
