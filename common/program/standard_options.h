#pragma once
// The two options every program takes besides its own: --help (or -h) prints
// what the program does, how to call it, its exit statuses and where its files
// live; --version prints the set's version. Both answer on standard output and
// exit 0, whatever else the command line holds, and start nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class StandardOption { None, Help, Version };

// The first --help, -h or --version among the arguments after the program name.
StandardOption FindStandardOption(const std::vector<std::string>& arguments);

// Answers --help with helpText or --version with the version line. Returns the
// exit status when one of them was asked for (1 when standard output cannot
// be written), nothing otherwise.
std::optional<int> AnswerStandardOption(std::string_view program, const std::vector<std::string>& arguments,
                                        std::string_view helpText);

}  // namespace kw
