#pragma once
// The start of a program run without a terminal (a report from the command
// line): the options file as it stands, with no page pause, the data path
// checked, the program's own files of the data path, then the data files
// read under a reader's lock and the name index (no ALT keys: nobody types,
// and loading them could write their file). Where the terminal's start would
// ask the user, this one fails and says why.
#include <functional>
#include <string_view>

#include "common/program/program_state.h"
#include "common/settings/options.h"
#include "platform/status.h"

namespace kw {

struct CommandStart {
    // The program as the messages and the data lock name it ("kinward").
    std::string_view program;
    // What the program derives from the options loaded (the state's options
    // are set by it).
    std::function<void(const Options&)> useOptions;
    // The program's own files of the data path, read before the data files;
    // none when empty.
    std::function<Status()> readOwnFiles;
};

Status OpenDataForCommand(ProgramState& st, const CommandStart& start);

}  // namespace kw
