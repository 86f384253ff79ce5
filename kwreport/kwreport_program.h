#pragma once
// KWREPORT from start to Stop on a console and host: what its main runs on
// the terminal or from a script of keys.
#include <string>

#include "platform/console.h"
#include "platform/host.h"

namespace kw {

// Start-up, then the report menu until the program ends (ProgramEnd). The
// program directory holds the options file.
void RunKwReport(Console& console, Host& host, const std::string& programDirectory);

}  // namespace kw
