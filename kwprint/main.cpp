// KWPRINT: renders what a report sent to a printer port as a PDF document or
// as plain text, so printouts can be read, shared and printed today.
#include <cstdio>
#include <string>
#include <vector>

#include "common/program/standard_options.h"
#include "kwprint/command_line.h"
#include "kwprint/pdf_writer.h"
#include "kwprint/printout.h"
#include "platform/standard_streams.h"
#include "platform/whole_file.h"

namespace {

// A printout larger than this is not what a report sends.
constexpr std::size_t kLargestInput = 64u << 20;

void Say(const std::string& text) { std::fprintf(stderr, "kwprint: %s\n", text.c_str()); }

}  // namespace

int main(int argc, char** argv) {
    using namespace kw::printer;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = kw::AnswerStandardOption("kwprint", arguments, kUsage)) return *answered;
    const ParsedRequest parsed = ParseArguments(arguments);
    if (!parsed.error.empty()) {
        Say(parsed.error);
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Request& r = parsed.request;

    const bool fromStandardInput = r.input.empty() || r.input == "-";
    // The printout would take the place of the printer stream it is made from.
    if (!fromStandardInput && r.output != "-" && kw::SameFile(r.input, r.output)) {
        Say("the output " + r.output + " is the input file: name another output");
        return 2;
    }
    const kw::WholeFile input =
        fromStandardInput ? kw::ReadStandardInput(kLargestInput) : kw::ReadWholeFile(r.input, kLargestInput + 1);
    const std::string inputName = fromStandardInput ? std::string("standard input") : r.input;
    if (!input.ok()) {
        Say("cannot read " + inputName + ": " + input.error);
        return 1;
    }
    if (input.bytes.size() > kLargestInput) {
        Say("cannot read " + inputName + ": more than " + std::to_string(kLargestInput) + " bytes");
        return 1;
    }

    const Printout out = r.format == Format::Text ? PrintToText(input.bytes, r.settings)
                                                  : PrintToPdf(input.bytes, r.settings);
    ReleaseFontCaches();
    for (const std::string& note : out.notes) Say(note);
    if (!out.error.empty()) {
        Say("cannot render the printout: " + out.error);
        return 1;
    }

    const kw::Status written =
        r.output == "-" ? kw::WriteStandardOutput(out.bytes) : kw::ReplaceWholeFile(r.output, out.bytes);
    if (!written) {
        Say("cannot write " + (r.output == "-" ? std::string("standard output") : r.output) + ": " + written.reason());
        return 1;
    }
    return 0;
}
