/*
 * Renders pages into a cairo PDF surface that streams into the in-memory string pdf_ through
 * Append. The constructor loads four faces of kPrintFont and maps each code-page-437 byte to a
 * glyph index. page() sets the page size, draws InkOf's strikes as glyph runs and then the dot
 * bands, and shows the page. finish() ends the surface and returns the bytes. check() keeps the
 * first cairo error, after which page() draws nothing and finish() returns empty.
 */
#include "kwprint/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "kwprint/overstrike.h"
#include "platform/cp437.h"

namespace kw::printer {

namespace {

constexpr double kPoints = 72;  // per inch
// The height of the characters: a dot-matrix character is 9 dots of 1/72
// inch with its descender; the box-drawing glyphs, a little taller than an
// em, then reach from the top of a line of 6 per inch to the next one.
constexpr double kEm = 10.5;
constexpr double kUnderlineBelow = 0.19;  // ems below the baseline
constexpr double kUnderlineThickness = 0.06;
// A character is never drawn narrower than this, whatever pitch it got.
constexpr double kNarrowest = 0.01;
constexpr double kSameEdge = 1e-6;
constexpr std::uint8_t kBoxVertical = 0xB3;  // the tallest glyph a line holds

// closure is the address of pdf_, so each chunk cairo writes is appended to it.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Bit 0 is bold and bit 1 italic, matching how the constructor loads faces_ with i & 1 and i & 2.
std::size_t FaceIndex(bool bold, bool italic) { return (bold ? 1u : 0u) + (italic ? 2u : 0u); }

// The glyphs of one face at one pitch, with the text they stand for.
struct Run {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
};

}  // namespace

double SheetWidthFor(const Page& page) {
    const double right = page.inkRight();
    // Ink within the paper's width keeps the paper. Otherwise the sheet reaches a quarter inch
    // past the ink, at least wide-carriage paper and at most a quarter inch past
    // Carriage::kWidest. Ink to 13 inches gives max(14.875, 13.25) = 14.875.
    if (right <= page.sheet.width + kSameEdge) return page.sheet.width;
    // The ink keeps the margin on the right it has on the left.
    return std::min(std::max(kWideCarriagePaper, right + 0.25), Carriage::kWidest + 0.25);
}

void ReleaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

PdfWriter::PdfWriter(Notes& notes) : notes_(notes) {
    // Letter size only until page() sets each page's own size.
    surface_ = cairo_pdf_surface_create_for_stream(Append, &pdf_, 8.5 * kPoints, 11 * kPoints);
    cr_ = cairo_create(surface_);
    for (std::size_t i = 0; i < faces_.size(); ++i) loadFace(faces_[i], i & 1, i & 2);

    std::string missing;
    // A glyph index left at 0 by loadFace marks a byte the regular face could not map; blank bytes
    // need no glyph.
    for (int byte = 1; byte < 256; ++byte)
        if (!IsBlank(static_cast<std::uint8_t>(byte)) && faces_[0].glyph[static_cast<std::size_t>(byte)] == 0)
            missing += cp437::ToUtf8(std::string(1, static_cast<char>(byte)));
    if (!missing.empty())
        notes.add(std::string("the font ") + kPrintFont + " is missing or lacks these characters: " + missing);
    check();
}

PdfWriter::~PdfWriter() {
    for (Face& f : faces_)
        if (f.face) cairo_font_face_destroy(f.face);
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void PdfWriter::loadFace(Face& face, bool bold, bool italic) {
    // The font matrix is the identity, so the metrics read below come in ems.
    face.face = cairo_toy_font_face_create(kPrintFont, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t unit;
    cairo_matrix_init_identity(&unit);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off, so the advance is not rounded to whole units.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face.face, &unit, &unit, options);
    cairo_font_options_destroy(options);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = cp437::ToUtf8(std::string(1, static_cast<char>(byte)));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Bytes that fail to convert, or give more than one glyph, keep index 0.
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs,
                                             &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count == 1)
            face.glyph[static_cast<std::size_t>(byte)] = glyphs[0].index;
        cairo_glyph_free(glyphs);
    }
    // Only the regular face sets advance_ and top_; non-positive extents leave the defaults.
    if (!bold && !italic) {
        // Every glyph of a monospace font has the same advance; the box
        // glyphs reach highest above the baseline.
        cairo_glyph_t box{face.glyph[kBoxVertical], 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, &box, 1, &extents);
        if (extents.x_advance > 0) advance_ = extents.x_advance;
        if (extents.y_bearing < 0) top_ = -extents.y_bearing;
    }
    cairo_scaled_font_destroy(scaled);
}

void PdfWriter::page(const Page& page) {
    if (!error_.empty()) return;
    // Each page that comes after the stream passes the limit is dropped with a note.
    if (pdf_.size() > kLargestDocument) {
        notes_.add("the document is larger than " + std::to_string(kLargestDocument >> 20) + " MB; the rest is left out");
        return;
    }
    cairo_pdf_surface_set_size(surface_, SheetWidthFor(page) * kPoints, page.sheet.height * kPoints);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    drawText(page);
    drawDots(page);
    cairo_show_page(cr_);
    ++pages_;
    check();
}

void PdfWriter::drawText(const Page& page) {
    // Glyphs are gathered by face and pitch, so each set is drawn at once.
    std::map<std::tuple<std::size_t, double>, Run> runs;
    for (const Strike& s : InkOf(page)) {
        // The baseline lies top_ ems below the line's top, so the tallest glyph reaches the line's
        // top.
        const double baseline = s.y * kPoints + top_ * kEm;
        for (std::uint8_t byte : s.glyphs) {
            const std::size_t face = FaceIndex(s.bold, s.italic);
            // One run per face and pitch; the pitch is clamped so the font matrix never scales to
            // zero.
            Run& run = runs[{face, std::max(s.pitch, kNarrowest)}];
            const std::string text = cp437::ToUtf8(std::string(1, static_cast<char>(byte)));
            run.glyphs.push_back({faces_[face].glyph[byte], s.x * kPoints, baseline});
            // One cluster per byte (its UTF-8 length, one glyph), so text copied from the PDF maps
            // back to the characters.
            run.clusters.push_back({static_cast<int>(text.size()), 1});
            run.utf8 += text;
        }
        // The underline is one HMI wide; all underline rectangles are filled together below,
        // before any glyph is drawn.
        if (s.underline)
            cairo_rectangle(cr_, s.x * kPoints, baseline + kUnderlineBelow * kEm, s.pitch * kPoints,
                            kUnderlineThickness * kEm);
    }
    cairo_fill(cr_);
    for (const auto& [key, run] : runs) {
        const auto& [face, pitch] = key;
        cairo_set_font_face(cr_, faces_[face].face);
        cairo_matrix_t size;
        // The horizontal scale makes a glyph exactly one pitch wide: 0.1 inch with an advance of
        // 0.6 em gives 7.2/0.6 = 12 points.
        cairo_matrix_init_scale(&size, pitch * kPoints / advance_, kEm);
        cairo_set_font_matrix(cr_, &size);
        cairo_show_text_glyphs(cr_, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                               static_cast<int>(run.glyphs.size()), run.clusters.data(),
                               static_cast<int>(run.clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
    }
}

void PdfWriter::drawDots(const Page& page) {
    for (const DotBand& band : page.bands) {
        const double dot = band.pinPitch;
        // Dots closer than their own size run together into one stroke.
        const bool touching = band.columnPitch <= dot + kSameEdge;
        for (int pin = 0; pin < band.pins; ++pin) {
            // One bit per pin, pin 0 at the band's top.
            const std::uint32_t bit = 1u << pin;
            const double y = band.y + pin * band.pinPitch;
            for (std::size_t c = 0; c < band.columns.size();) {
                if (!(band.columns[c] & bit)) {
                    ++c;
                    continue;
                }
                std::size_t end = c + 1;
                while (touching && end < band.columns.size() && (band.columns[end] & bit)) ++end;
                const double x = band.x + static_cast<double>(c) * band.columnPitch;
                // Three touching columns with a pitch and dot of 1/60 give 2/60 + 1/60 = 3/60
                // inch.
                const double width = static_cast<double>(end - 1 - c) * band.columnPitch + dot;
                cairo_rectangle(cr_, x * kPoints, y * kPoints, width * kPoints, dot * kPoints);
                c = end;
            }
        }
        // All rectangles of a band are filled together.
        cairo_fill(cr_);
    }
}

std::string PdfWriter::finish() {
    cairo_destroy(cr_);
    // cr_ is cleared so check() and the destructor pass over it.
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    check();
    if (!error_.empty()) return {};
    return pdf_;
}

void PdfWriter::check() {
    // Only the first error is kept.
    if (!error_.empty()) return;
    cairo_status_t status = cr_ ? cairo_status(cr_) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) error_ = std::string("cairo: ") + cairo_status_to_string(status);
}

}  // namespace kw::printer
