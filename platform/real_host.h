#pragma once
// The host the programs run on: the local clock, the environment, other
// programs and the file systems of this machine.
#include <optional>
#include <string>

#include "platform/host.h"

namespace kw {

class RealHost : public Host {
public:
    CivilDate today() const override;
    std::int64_t nowNs() const override;
    std::optional<std::string> env(std::string_view name) const override;
    // The trimmed, lower-cased name is looked for beside the running program,
    // then along PATH, and executed directly (never through a shell). The
    // caller hands the terminal back first (Console::suspend).
    std::string replaceWithProgram(const std::string& name) override;
    // $SHELL (else /bin/sh), started interactive (-i) on the terminal, and
    // waited for. Interrupt and quit go to the shell only, as with system(3).
    // The exit status, 128 + signal when killed, 127 when the shell could not
    // be run, -1 when no process could be made.
    int runShell() override;
    std::optional<std::uint64_t> freeBytes(const std::string& hostDir) const override;
    // share/kinward beside the bin folder of the running program, where make
    // install and the package put it (PREFIX/bin, PREFIX/share/kinward), so
    // an installation found anywhere finds its own.
    std::string sharedDataDir() const override;
    void sleepFor(int ms) override;
};

// A write past the process's file-size limit (ulimit -f) fails with the
// reason, as one on a full disk does, instead of ending the program.
void FailWritesPastTheFileSizeLimit();

// Where replaceWithProgram finds a program: the file `name` in besideDir,
// else in the first directory of the colon-separated searchPath that has it
// as an executable file (an empty entry is the current directory, as for
// execvp). Empty when none.
std::optional<std::string> FindProgram(const std::string& name, const std::string& besideDir,
                                       const std::string& searchPath);

}  // namespace kw
