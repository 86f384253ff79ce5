#pragma once
// A printout as a PDF document drawn with cairo: characters in a monospace
// font that has every glyph of code page 437, squeezed or widened to their
// pitch; overprinted places as the ink falls (see overstrike.h); graphics
// dots as small squares. A page whose ink runs past the paper's right edge
// is printed on wide-carriage paper.
#include <array>
#include <memory>
#include <string>

#include "kwprint/page.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace kw::printer {

// The font the characters are drawn in.
constexpr const char* kPrintFont = "DejaVu Sans Mono";
// Paper of a wide-carriage printer: 14 7/8 inches across.
constexpr double kWideCarriagePaper = 14.875;

// The width of the paper a page is printed on, in inches.
double SheetWidthFor(const Page& page);

// Frees the fonts cairo and fontconfig keep for the whole process, so a
// leak checker sees none at exit. REQUIRES: no PdfWriter exists any more.
void ReleaseFontCaches();

class PdfWriter : public PageSink {
public:
    // Notes the characters of code page 437 the font cannot draw.
    explicit PdfWriter(Notes& notes);
    ~PdfWriter() override;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void page(const Page& page) override;
    int pages() const { return pages_; }
    // Ends the document. The PDF, or empty with the reason in error().
    // REQUIRES: at least one page was written; finish() not yet called.
    std::string finish();
    const std::string& error() const { return error_; }

private:
    // One of the font's four faces and where its glyphs are.
    struct Face {
        cairo_font_face_t* face = nullptr;
        std::array<unsigned long, 256> glyph{};  // glyph index of each code-page-437 byte
    };
    void loadFace(Face& face, bool bold, bool italic);
    void drawText(const Page& page);
    void drawDots(const Page& page);
    void check();

    Notes& notes_;
    std::string pdf_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::array<Face, 4> faces_;  // regular, bold, italic, bold italic
    double advance_ = 0.6;       // a character's advance, in ems
    double top_ = 0.94;          // from a line's top to the baseline, in ems
    int pages_ = 0;
    std::string error_;
};

}  // namespace kw::printer
