/*
 * Runs a program either on the terminal or from a script of keys, and gives its exit status.
 * ProgramMain checks the arguments and then hands control to a named command, to RunFromScript or
 * to RunOnTerminal. A scripted run uses a headless console whose keys come from the script, and a
 * host that starts no other program. When the keys run out, the run reports which line of the
 * script the program stopped after and what the screen showed.
 */
#include "common/program/program_run.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/names_dates/fixed_text.h"
#include "common/program/program_state.h"
#include "common/program/standard_options.h"
#include "platform/cp437.h"
#include "platform/headless_console.h"
#include "platform/key_decoder.h"
#include "platform/real_host.h"
#include "platform/standard_streams.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// A script longer than this is no script of keys.
constexpr std::size_t kLargestScript = 16u << 20;

// The headless console with the terminal's software Caps Lock, so a script
// types what the same keys typed on the terminal would.
class ScriptedConsole : public HeadlessConsole {
public:
    ScriptedConsole(KeyScript script, const MessageSink& tell) : HeadlessConsole(std::move(script)), tell_(tell) {}
    // Each scripted key passes through the same Caps Lock handling as the terminal, using the
    // console's capsLock state.
    Key readKey() override { return WithCapsLock(HeadlessConsole::readKey(), capsLock); }
    void message(std::string_view text) override {
        if (tell_) tell_(text);
    }

private:
    // A reference, so the sink must outlive the console. In RunScripted it is the caller's
    // argument, which does.
    const MessageSink& tell_;
};

// The real host without other programs: a run from a script has no terminal
// to hand over, and a started program would not get the script's keys.
class ScriptedHost : public Host {
public:
    explicit ScriptedHost(Host& host) : host_(host) {}
    CivilDate today() const override { return host_.today(); }
    std::int64_t nowNs() const override { return host_.nowNs(); }
    std::optional<std::string> env(std::string_view name) const override { return host_.env(name); }
    // Returns the reason as text rather than starting anything; runShell answers -1 for the same
    // reason.
    std::string replaceWithProgram(const std::string& name) override {
        return name + " is not started in a run from a script of keys";
    }
    int runShell() override { return -1; }
    std::optional<std::uint64_t> freeBytes(const std::string& hostDir) const override {
        return host_.freeBytes(hostDir);
    }
    std::string sharedDataDir() const override { return host_.sharedDataDir(); }
    void sleepFor(int ms) override { host_.sleepFor(ms); }

private:
    Host& host_;
};

// "%.*s" prints the view by its length, since a string_view need not end in a null character.
void Say(std::string_view program, const std::string& text) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), text.c_str());
}

// ProgramEnd carries the exit status. present runs after the body ends normally or through
// ProgramEnd. Any other exception skips it and reaches ProgramMain.
int RunOnTerminal(const TerminalFactory& terminal, Host& host, const ProgramBody& body) {
    const std::unique_ptr<Console> console = terminal();
    int status = 0;
    try {
        body(*console, host);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    console->present();
    return status;
}

int RunFromScript(std::string_view program, const RunRequest& request, Host& host, const ProgramBody& body) {
    const bool fromStandardInput = request.keysFile == "-";
    const std::string scriptName = fromStandardInput ? std::string("standard input") : request.keysFile;
    // A file is read with one byte beyond the limit, so a file larger than 16u << 20 = 16,777,216
    // bytes shows up as too long instead of being cut.
    const WholeFile script =
        fromStandardInput ? ReadStandardInput(kLargestScript) : ReadWholeFile(request.keysFile, kLargestScript + 1);
    if (!script.ok() || script.bytes.size() > kLargestScript) {
        Say(program, "cannot read the keys from " + scriptName + ": " +
                         (script.ok() ? "more than " + std::to_string(kLargestScript) + " bytes" : script.status.reason()));
        return run_status::kUsage;
    }
    // A script that cannot be parsed stops the run before the program starts, with the usage
    // status.
    const KeyNotation keys = ReadKeyNotation(script.bytes);
    if (!keys.ok()) {
        Say(program, scriptName + ", " + keys.error + "; nothing was run");
        return run_status::kUsage;
    }

    // Program messages are trimmed, empty ones are dropped, and the rest go from code page 437 to
    // UTF-8 on standard error.
    const ScriptedRun run = RunScripted(keys.keys, host, body, [program](std::string_view text) {
        const std::string words = Trimmed(text);
        if (!words.empty()) Say(program, cp437::ToUtf8(words));
    });
    // The last screen is printed even when the keys ran out. A failed write is reported but does
    // not change the status.
    if (request.screen && !WriteStandardOutput(PageText(run.lastPage))) Say(program, "cannot write the screen");
    if (run.keysRanOut) {
        const std::string where = WhereItStopped(run, scriptName);
        // Splits the report into lines so each gets the program prefix. For "a\nb", the find gives
        // "a", then npos gives "b" and ends the loop.
        for (std::size_t at = 0; at < where.size();) {
            const std::size_t end = where.find('\n', at);
            Say(program, where.substr(at, end - at));
            at = end == std::string::npos ? where.size() : end + 1;
        }
    }
    // A report, a list or a save that did not finish fails the run.
    return run.status == 0 && run.unfinished ? 1 : run.status;
}

}  // namespace

// Each of --keys and --screen may appear once, in either order. A second --keys fails the
// !r.scripted test and lands in the "given twice" error. --keys needs a following, non-empty
// argument, and --screen alone is refused after the loop.
ParsedRunRequest ParseRunArguments(const std::vector<std::string>& arguments) {
    ParsedRunRequest parsed;
    RunRequest& r = parsed.request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--keys" && !r.scripted) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                parsed.error = "--keys needs a file of keys, or - for standard input";
                return parsed;
            }
            r.scripted = true;
            r.keysFile = arguments[++i];
        } else if (a == "--screen" && !r.screen) {
            r.screen = true;
        } else {
            parsed.error = a == "--keys" || a == "--screen" ? a + " is given twice" : "unknown argument " + a;
            return parsed;
        }
    }
    if (r.screen && !r.scripted) parsed.error = "--screen goes with --keys";
    return parsed;
}

std::string RunUsage(std::string_view program) {
    const std::string name(program);
    // The 33 extra blanks match the width of the "       " and " --keys FILE [--screen]   " that
    // come before the description (7 + 26), so the continuation lines up under "the keys written".
    return "usage: " + name + "                          on the terminal\n" +
           "       " + name + " --keys FILE [--screen]   the keys written in FILE (- for standard input),\n" +
           std::string(name.size() + 33, ' ') + "without a terminal; --screen prints the last screen\n" +
           "       " + name + " --help | --version\n";
}

std::string RunHelp(std::string_view program, std::string_view about, const std::vector<ProgramCommand>& commands) {
    std::string usage = RunUsage(program);
    for (const ProgramCommand& c : commands) usage += c.usage;
    return usage + "\n" + std::string(about);
}

// The keys are pressed into the script in order. ScriptEnded marks the point where the program
// asked for a key the script no longer had. lastLine is set only when at least one key was read;
// it is the script line of the last key read.
ScriptedRun RunScripted(const std::vector<NotedKey>& keys, Host& host, const ProgramBody& body,
                        const MessageSink& tell) {
    KeyScript script;
    for (const NotedKey& k : keys) script.press(k.key);
    ScriptedConsole console(std::move(script), tell);
    ScriptedHost scriptedHost(host);
    ScriptedRun run;
    try {
        body(console, scriptedHost);
    } catch (const ProgramEnd& end) {
        run.status = end.status;
    } catch (const ScriptEnded&) {
        run.status = run_status::kKeysRanOut;
        run.keysRanOut = true;
    }
    if (console.keysRead() > 0) run.lastLine = keys[console.keysRead() - 1].line;
    run.lastPage = console.page();
    run.unfinished = console.unfinished();
    return run;
}

// Gives two lines: where in the script the run stopped, then the cursor's row, its column when it
// is visible, and the text of its row.
std::string WhereItStopped(const ScriptedRun& run, std::string_view scriptName) {
    const std::string after = run.lastLine == 0 ? std::string("before the first key")
                                                : "after line " + std::to_string(run.lastLine);
    const Page& page = run.lastPage;
    const std::string row = std::to_string(page.cursorRow);
    const std::string cursor = page.cursorShape == CursorShape::Hidden
                                   ? "the cursor is hidden; it was last at row " + row
                                   : "the cursor stands at row " + row + ", column " + std::to_string(page.cursorCol);
    return "the keys ran out " + after + " of " + std::string(scriptName) + " while the program waited for a key\n" +
           cursor + ", which reads \"" + cp437::ToUtf8(page.rowText(page.cursorRow)) + "\"";
}

// Every row from 1 to kRows ends with a newline, including the last.
std::string PageText(const Page& page) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += cp437::ToUtf8(page.rowText(row)) + "\n";
    return text;
}

// A command is matched only by the first argument, and it gets the rest of the arguments. --help
// and --version are answered only when no command matched. The file-size limit is set before any
// run, and a std::exception from any run becomes a message and status 1.
int ProgramMain(std::string_view program, std::string_view about, int argc, char** argv,
                const TerminalFactory& terminal, const ProgramBody& body, const std::vector<ProgramCommand>& commands) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const ProgramCommand& c) {
        return !arguments.empty() && arguments[0] == c.word;
    });
    if (command == commands.end())
        if (const auto answered = AnswerStandardOption(program, arguments, RunHelp(program, about, commands)))
            return *answered;
    const ParsedRunRequest parsed =
        command == commands.end() ? ParseRunArguments(arguments) : ParsedRunRequest{};
    if (!parsed.error.empty()) {
        Say(program, parsed.error);
        std::fputs(RunUsage(program).c_str(), stderr);
        // A usage error prints the general usage followed by each command's usage.
        for (const ProgramCommand& c : commands) std::fputs(c.usage.c_str(), stderr);
        return run_status::kUsage;
    }
    FailWritesPastTheFileSizeLimit();
    try {
        RealHost host;
        if (command != commands.end())
            return command->run(std::vector<std::string>(arguments.begin() + 1, arguments.end()), host);
        if (parsed.request.scripted) return RunFromScript(program, parsed.request, host, body);
        return RunOnTerminal(terminal, host, body);
    } catch (const std::exception& e) {
        Say(program, e.what());
        return 1;
    }
}

}  // namespace kw
