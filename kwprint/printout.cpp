#include "kwprint/printout.h"

#include "kwprint/epson.h"
#include "kwprint/pcl.h"
#include "kwprint/pdf_writer.h"
#include "kwprint/text_writer.h"

namespace kw::printer {

namespace {

// So many codes of the other printer's language mean the printout was most
// likely made for the other printer: a few come from a print string typed
// for it.
constexpr int kManyForeignCodes = 5;

// The notes for the user, with a last line on the printer language when the
// codes read look like the other language's.
std::vector<std::string> NotesFor(const Notes& notes, Language language) {
    std::vector<std::string> all = notes.list();
    if (notes.foreignCodes() >= kManyForeignCodes)
        all.push_back(language == Language::Epson
                          ? "many of these codes are LaserJet codes: was the printout made for --printer hp?"
                          : "many of these codes are Epson codes: was the printout made for --printer epson?");
    return all;
}

}  // namespace

void Print(std::string_view input, const PrintSettings& settings, PageSink& sink, Notes& notes) {
    if (settings.language == Language::Pcl)
        PrintPcl(input, settings.paper, sink, notes);
    else
        PrintEpson(input, settings.paper, sink, notes);
}

Printout PrintToPdf(std::string_view input, const PrintSettings& settings) {
    Notes notes;
    PdfWriter pdf(notes);
    Print(input, settings, pdf, notes);
    Printout out;
    out.pages = pdf.pages();
    if (out.pages == 0) {
        // A document needs a page: an empty printout is one blank sheet.
        Page blank;
        blank.sheet = SheetOf(settings.paper);
        pdf.page(blank);
        notes.add("nothing was printed; the document is one blank page");
    }
    out.bytes = pdf.finish();
    out.error = pdf.error();
    out.notes = NotesFor(notes, settings.language);
    return out;
}

Printout PrintToText(std::string_view input, const PrintSettings& settings) {
    Notes notes;
    TextWriter text(notes);
    Print(input, settings, text, notes);
    Printout out;
    out.bytes = text.text();
    out.pages = text.pages();
    out.notes = NotesFor(notes, settings.language);
    return out;
}

}  // namespace kw::printer
