#pragma once
// DADODORU, the utility the damaged-file message sends the user to: it checks
// every data file and repairs what can be repaired without guessing. It runs
// in the program directory (where FOPTIONS.DT4 names the data path), started
// from KINWARD's Jump menu or from a shell.
#include <string>
#include <vector>

#include "common/program/program_state.h"
#include "common/database/file_check.h"

namespace kw {

// The whole program: the options, then its menu until Stop.
void Dadodoru(ProgramState& st);

// Choice Q: check the files of the data path, tell what was found, and with
// the user's yes copy the files the repair changes beside them and repair.
void CheckAndRepair(ProgramState& st);

// Copies each file the repair will change to NAME.BKn beside it (the first n
// from 1 that is free). Returns the backup names in order, and why it
// stopped when it did.
struct [[nodiscard]] BackupResult {
    Status status;
    std::vector<std::string> names;
};
BackupResult BackUpBeforeRepair(const ProgramState& st, const std::vector<DataFile>& files);

}  // namespace kw
