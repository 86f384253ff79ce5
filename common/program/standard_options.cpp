/*
 * Answers the two standard options before a program starts anything: the first --help, -h or
 * --version found anywhere among the arguments decides, and its text goes to standard output.
 */
#include "common/program/standard_options.h"

#include <cstdio>

#include "common/program/version.h"
#include "platform/standard_streams.h"

namespace kw {

StandardOption FindStandardOption(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments) {
        if (a == "--help" || a == "-h") return StandardOption::Help;
        if (a == "--version") return StandardOption::Version;
    }
    return StandardOption::None;
}

std::optional<int> AnswerStandardOption(std::string_view program, const std::vector<std::string>& arguments,
                                        std::string_view helpText) {
    const StandardOption asked = FindStandardOption(arguments);
    if (asked == StandardOption::None) return std::nullopt;
    const Status written = WriteStandardOutput(asked == StandardOption::Help ? std::string(helpText)
                                                                             : VersionText(program));
    // A full write gives exit status 0; a failed write is reported on standard error with the
    // program name and the reason, and gives 1.
    if (written) return 0;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n", static_cast<int>(program.size()), program.data(),
                 written.reason().c_str());
    return 1;
}

}  // namespace kw
