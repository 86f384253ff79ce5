#pragma once
#include "kinward/kinward_state.h"

namespace kw {

// Copies the five data files, record by record, to another drive (a
// directory mapped by KINWARD_DRIVE_<letter>), checking the room on a
// diskette drive and asking for another disk when one is full. The data
// files are only read. Ends with every file closed, for the menu to reopen.
void Backup(KinwardState& st);

}  // namespace kw
