#pragma once
// Rendering what a report sent to a printer port: the bytes read in the
// printer's language, then written as a PDF document or as plain text.
#include <string>
#include <string_view>
#include <vector>

#include "kwprint/page.h"

namespace kw::printer {

// The same bytes mean different things to different printers (ESC E is
// bold on one and a reset on the other).
enum class Language { Epson, Pcl };

struct PrintSettings {
    Language language = Language::Epson;
    Paper paper = Paper::Letter;
};

struct Printout {
    std::string bytes;               // the document; empty when it failed
    std::string error;               // why it failed; empty when it did not
    std::vector<std::string> notes;  // what was skipped or cut, for the user
    int pages = 0;
};

// Reads the bytes in the printer's language and sends each page to the sink.
void Print(std::string_view input, const PrintSettings& settings, PageSink& sink, Notes& notes);

// The printout as a PDF document: a blank page when nothing was printed.
Printout PrintToPdf(std::string_view input, const PrintSettings& settings);
// The printout as UTF-8 text.
Printout PrintToText(std::string_view input, const PrintSettings& settings);

}  // namespace kw::printer
