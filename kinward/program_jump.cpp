#include "kinward/program_jump.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "common/database/record_ref.h"
#include "common/program/data_lock_wait.h"

namespace kw {

namespace {

// Program names are 8 characters, blank-padded. Only these fixed names are
// ever started: nothing typed reaches the process.
constexpr std::array<std::string_view, 6> kPrograms{"REVOD   ", "RUVAZ4  ", "KWREPORT",
                                                    "DEDA    ", "DADODORU", "ZORURA  "};
constexpr int kCommandShell = 99;

// The executable's file name: the program name in lower case, without the padding.
std::string ExecutableName(std::string_view program) {
    std::string name(program.substr(0, program.find(' ')));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void ShowMenu(KinwardState& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.color(form);
    s.clear(form);
    s.newLine();
    s.printLine(" If you have a floppy diskette system, use Stop instead of Jump ");
    s.newLine();
    for (std::string_view line : {" 1 = REVOD     descendant box chart", " 2 = RUVAZ4    4 family box chart",
                                  " 3 = KWREPORT  register and outline reports",
                                  " 4 = DEDA      ancestor and ahnentafel reports",
                                  " 5 = DADODORU  utilities, tiny tafels, pick printer, fix errors"})
        s.printLine(line);
    s.at(14, 1, " Pick the number for the program you wish to start ", form);
    s.at(17, 1, " If the program does not start, then start the program from the A> or C> prompt", form);
}

// The other program, or what is run from the shell, may need the data
// files (the report program reads them, the utilities repair them): this
// program lets go of its lock on them while it is away.
void LetGoOfData(KinwardState& st) { st.dataLock.release(); }

// Back at the terminal: the lock again before anything is written, waiting
// while a program started meanwhile still has the data. Another program may
// have added records meanwhile: what this one keeps about the files (the
// counters, the name index, the counts on the menu) is read again.
void TakeDataBack(KinwardState& st) {
    const DataLock::Result locked = LockDataOrWait(st, DataLock::Access::Write, KinwardState::kName);
    if (!locked.taken) st.cannotGoOn("The data files cannot be locked: " + locked.problem);
    const ProgramState::DataRead read = st.readDataFiles();
    if (!read.opened) st.cannotGoOn(read.opened.reason());
    st.reconstructionDue = st.index.needsReconstruction();
    st.files.close();  // as before the jump: each menu choice opens them
}

void StartProgram(KinwardState& st, std::string_view program) {
    st.screen.at(19, 1, program, st.colours().formText());
    st.console.present();
    st.console.suspend({});
    LetGoOfData(st);
    const std::string problem = st.host.replaceWithProgram(ExecutableName(program));
    // Still here: the program did not start.
    st.console.resume();
    TakeDataBack(st);
    st.console.beep();
    st.screen.at(21, 1, problem, st.colours().formText());
    st.console.pause(5000);
}

void RunCommandShell(KinwardState& st) {
    constexpr std::string_view kHowToReturn = "Type EXIT to return to KW";
    st.screen.at(20, 1, kHowToReturn, st.colours().formText());
    // The shell gets the terminal's own screen, where the page is not seen:
    // the notice goes at the top of it, and what is typed meanwhile is the shell's.
    st.console.suspend(kHowToReturn);
    LetGoOfData(st);
    st.host.runShell();
    st.console.resume();
    TakeDataBack(st);
}

}  // namespace

void Jump(KinwardState& st) {
    st.files.close();
    ShowMenu(st);
    std::string number = "0 ";
    st.editor.edit(14, 70, number);
    const int choice = LenientNumber(number);
    if (choice >= 1 && choice <= static_cast<int>(kPrograms.size()))
        StartProgram(st, kPrograms[static_cast<std::size_t>(choice - 1)]);
    else if (choice == kCommandShell)
        RunCommandShell(st);
}

}  // namespace kw
