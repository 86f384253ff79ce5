#pragma once
// Starting the programs as built, in a directory of a test's own, and
// collecting what they print and their exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace kwtest {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The path of a program built beside the tests.
inline std::string BuiltProgram(const std::string& name) { return std::string(KW_PROGRAM_DIR) + "/" + name; }

// Runs the built program in dir with the arguments (already quoted for the
// shell) and the given standard input; firstInDir, a shell command ending in
// "&&", runs in dir before it.
inline ProgramResult RunBuiltProgram(const std::string& dir, const std::string& program, const std::string& arguments,
                                     const std::string& input = "", const std::string& firstInDir = "") {
    const TempDir io;
    writeFile(io.file("in"), input);
    const std::string command = "cd '" + dir + "' && " + firstInDir + " '" + BuiltProgram(program) + "' " + arguments + " <'" +
                                io.file("in") + "' >'" + io.file("out") + "' 2>'" + io.file("err") + "'";
    const int raw = std::system(command.c_str());
    ProgramResult result;
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.out = readFile(io.file("out"));
    result.err = readFile(io.file("err"));
    return result;
}

}  // namespace kwtest
