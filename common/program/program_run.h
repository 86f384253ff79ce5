#pragma once
// How both programs run: on the terminal, or driven by a script of keys.
//
//   kinward                          on the terminal, as it always has
//   kinward --keys FILE [--screen]   the keys written in FILE (key_notation.h;
//                                    "-" reads them from standard input) on a
//                                    console without a terminal, its clock
//                                    virtual, so timed pauses cost nothing
//   kinward --help | --version       standard_options.h
//
// A script is read whole before the program starts: one that does not read
// runs nothing. When the keys run out while the program waits for one, the
// run ends with its own status and says on standard error where it stopped.
// --screen prints the last page shown as UTF-8 text on standard output.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_notation.h"
#include "platform/page.h"

namespace kw {

// Exit statuses of a run besides the program's own 0 (ended) and 1 (failed).
namespace run_status {
constexpr int kUsage = 2;       // arguments not understood, or a script that does not read
constexpr int kKeysRanOut = 3;  // the program waited for a key the script did not have
}  // namespace run_status

struct RunRequest {
    bool scripted = false;
    std::string keysFile;  // "-": standard input
    bool screen = false;   // print the last page at the end
};

struct ParsedRunRequest {
    RunRequest request;
    std::string error;  // what is wrong with the arguments; empty when nothing
};

// The arguments after the program name.
ParsedRunRequest ParseRunArguments(const std::vector<std::string>& arguments);

// How to call a program, for a mistake in its arguments.
std::string RunUsage(std::string_view program);


// A program from start to end: its start-up and menu on a console and host.
// It ends by returning or by throwing ProgramEnd.
using ProgramBody = std::function<void(Console&, Host&)>;

struct ScriptedRun {
    int status = 0;
    bool keysRanOut = false;
    bool unfinished = false;  // a report, a list or a save did not finish
    int lastLine = 0;  // the script line of the last key read; 0 when none was
    Page lastPage;
};

// Where the messages of a run without a terminal go (code-page text).
using MessageSink = std::function<void(std::string_view text)>;

// Runs a program on a console that takes its keys from the script, with the
// software Caps Lock as the terminal applies it. The host is used for the
// date, the environment and disk space; no other program or shell is started.
// Every message shown on the message rows is also given to tell.
ScriptedRun RunScripted(const std::vector<NotedKey>& keys, Host& host, const ProgramBody& body,
                        const MessageSink& tell = {});

// Where a run whose keys ran out stopped, in two lines for the user: the
// script line of the last key, and the row of the page the cursor is on.
std::string WhereItStopped(const ScriptedRun& run, std::string_view scriptName);

// A page as UTF-8 text: 25 lines, each without its trailing blanks.
std::string PageText(const Page& page);

// The console of the real terminal, made only when a run needs it.
using TerminalFactory = std::function<std::unique_ptr<Console>()>;

// A program's own command run without a terminal ("report ..."): the
// arguments after its word, and the real host. Returns the exit status.
struct ProgramCommand {
    std::string word;  // the first argument that names it
    std::string usage;  // its lines in the program's usage
    std::function<int(const std::vector<std::string>& arguments, Host& host)> run;
};

// What --help prints: the usage (with the program's own commands), then about
// (what the program is for, its exit statuses and where its files live).
std::string RunHelp(std::string_view program, std::string_view about, const std::vector<ProgramCommand>& commands = {});

// A program's main: reads the arguments and runs the body on the terminal or
// from a script, runs the command the first argument names, or answers
// --help (RunHelp with about) or --version without starting either. Returns
// the exit status.
int ProgramMain(std::string_view program, std::string_view about, int argc, char** argv,
                const TerminalFactory& terminal, const ProgramBody& body,
                const std::vector<ProgramCommand>& commands = {});

}  // namespace kw
