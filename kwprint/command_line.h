#pragma once
// What kwprint is asked to do: kwprint [IN] -o OUT [--printer epson|hp]
// [--paper letter|a4|card] [--format pdf|text]. --help and --version are answered
// before these are read (standard_options.h).
#include <string>
#include <vector>

#include "kwprint/printout.h"

namespace kw::printer {

enum class Format { Pdf, Text };

struct Request {
    std::string input;   // a file; empty or "-": standard input
    std::string output;  // a file; "-": standard output
    Format format = Format::Pdf;
    PrintSettings settings;
};

struct ParsedRequest {
    Request request;
    std::string error;  // what is wrong with the arguments; empty when nothing
};

// The arguments after the program name. Without --format, an output named
// *.txt is text and any other a PDF.
ParsedRequest ParseArguments(const std::vector<std::string>& arguments);

// How to call the program, for --help and after a mistake.
extern const char* const kUsage;

}  // namespace kw::printer
