/*
 * Turns the program's arguments into a Request in one left-to-right pass that stops at the first
 * error. Options that take a value accept it inline or from the next argument. Printer, paper and
 * format names are matched without regard to case, and the one bare argument is the input. After
 * the pass the output must be named, and the format comes from --format or else from the output's
 * suffix.
 */
#include "kwprint/command_line.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kw::printer {

const char* const kUsage =
    "usage: kwprint [IN] -o OUT [--printer epson|hp] [--paper letter|a4|card] [--format pdf|text]\n"
    "       kwprint --help | --version\n"
    "Renders what a report sent to a printer (the file IN, or standard input)\n"
    "as a PDF document or as plain UTF-8 text.\n"
    "  -o, --output OUT   the file to write; - writes to standard output.\n"
    "                     OUT.txt is text, any other name a PDF document\n"
    "  --printer NAME     the printer's language: epson (the default) or hp (LaserJet)\n"
    "  --paper NAME       letter (the default), a4, or card: a 5 by 3 inch page\n"
    "                     for each 3 by 5 card\n"
    "  --format NAME      pdf or text, whatever the output is called\n"
    "  -h, --help         this text\n"
    "  --version          the version\n"
    "Exit status: 0 written, 1 the input not read or the output not written,\n"
    "2 a command line not understood. See kwprint(1).\n";

namespace {

// Each char goes through unsigned char first, because std::tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Only the text's tail is lowered, so end must be written in lower case: "OUT.TXT" ends with
// ".txt".
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == end;
}

}  // namespace

ParsedRequest ParseArguments(const std::vector<std::string>& arguments) {
    ParsedRequest parsed;
    Request& r = parsed.request;
    std::optional<Format> format;
    bool inputSeen = false;

    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        std::string arg = arguments[i];
        std::string value;
        bool hasValue = false;
        // --name=value and -oVALUE are the same as the value in the next argument.
        if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            hasValue = true;
        } else if (arg.starts_with("-o") && arg.size() > 2) {
            value = arg.substr(2);
            arg = "-o";
            hasValue = true;
        }
        const bool takesValue = arg == "-o" || arg == "--output" || arg == "--printer" || arg == "--paper" ||
                                arg == "--format";
        // The next argument is taken whatever it looks like, so "-o -" names standard output; an
        // option that needs a value but comes last on the line is an error.
        if (takesValue && !hasValue) {
            if (i + 1 == arguments.size()) {
                parsed.error = arg + " needs a value";
                break;
            }
            value = arguments[++i];
        }

        // A repeated option overwrites the earlier one, so the last one wins.
        if (arg == "-o" || arg == "--output") {
            r.output = value;
        } else if (arg == "--printer") {
            const std::string name = Lower(value);
            if (name == "epson")
                r.settings.language = Language::Epson;
            else if (name == "hp" || name == "pcl" || name == "laserjet")
                r.settings.language = Language::Pcl;
            else
                parsed.error = "unknown printer '" + value + "' (epson or hp)";
        } else if (arg == "--paper") {
            const std::string name = Lower(value);
            if (name == "letter")
                r.settings.paper = Paper::Letter;
            else if (name == "a4")
                r.settings.paper = Paper::A4;
            else if (name == "card")
                r.settings.paper = Paper::Card;
            else
                parsed.error = "unknown paper '" + value + "' (letter, a4 or card)";
        } else if (arg == "--format") {
            const std::string name = Lower(value);
            if (name == "pdf")
                format = Format::Pdf;
            else if (name == "text" || name == "txt")
                format = Format::Text;
            else
                parsed.error = "unknown format '" + value + "' (pdf or text)";
        } else if (arg != "-" && arg.starts_with("-")) {
            parsed.error = "unknown option " + arg;
        } else if (inputSeen) {
            parsed.error = "only one input file: " + r.input + " or " + arg;
        } else {
            r.input = arg;
            inputSeen = true;
        }
    }
    // This is checked only when no earlier error was found, so the first error is the one
    // reported.
    if (parsed.error.empty() && r.output.empty())
        parsed.error = "no output: name it with -o OUT.pdf or -o OUT.txt";
    // This is set even when an error was found. An explicit --format wins; otherwise "out.TXT" is
    // text, while "-" and "out.txt.pdf" are PDF.
    r.format = format.value_or(EndsWith(r.output, ".txt") ? Format::Text : Format::Pdf);
    return parsed;
}

}  // namespace kw::printer
