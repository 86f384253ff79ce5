#include "kwprint/printout.h"

#include "kwprint/epson.h"
#include "kwprint/pcl.h"
#include "kwprint/pdf_writer.h"
#include "kwprint/text_writer.h"

namespace kw::printer {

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
    out.notes = notes.list();
    return out;
}

Printout PrintToText(std::string_view input, const PrintSettings& settings) {
    Notes notes;
    TextWriter text(notes);
    Print(input, settings, text, notes);
    Printout out;
    out.bytes = text.text();
    out.pages = text.pages();
    out.notes = notes.list();
    return out;
}

}  // namespace kw::printer
