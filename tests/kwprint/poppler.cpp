/*
 * Gives the PDF tests a reader's view of a printout. PdfFile writes the bytes to a file in its own
 * temporary directory, and each query runs one of poppler's command-line tools (pdfinfo, pdftotext
 * or pdftoppm) on that file through RunCommand, then parses its standard output. image decodes the
 * binary grey map that pdftoppm prints into a GreyPage, and the ink queries measure in inches and
 * convert to pixels at the page's dpi. Every problem is reported as a test failure, not thrown,
 * and the call returns -1 or an empty value so the test can go on.
 */
#include "kwprint/poppler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

namespace kwtest {

// Reads in 64 KiB chunks until end of file. The output is returned even when the exit status fails
// the test, so the caller's own checks still run on it.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

int GreyPage::darkIn(double left, double top, double right, double bottom) const {
    int dark = 0;
    const auto pixel = [this](double inches) { return static_cast<int>(std::lround(inches * dpi)); };
    // Rounds each edge to the nearest pixel and clips the rectangle to the image; right and bottom
    // are exclusive. At 144 dpi, left 0.25 and right 0.35 give pixels 36 and 50.4→50, so columns
    // 36 to 49 are counted.
    const int x0 = std::max(0, pixel(left)), x1 = std::min(width, pixel(right));
    const int y0 = std::max(0, pixel(top)), y1 = std::min(height, pixel(bottom));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixels[static_cast<std::size_t>(y * width + x)] < 128) ++dark;
    return dark;
}

double GreyPage::leftmostInk(double top, double bottom) const {
    for (int x = 0; x < width; ++x)
        if (darkIn(static_cast<double>(x) / dpi, top, static_cast<double>(x + 1) / dpi, bottom) > 0)
            return static_cast<double>(x) / dpi;
    return -1;
}

// Returns the right edge of the column found (x + 1), so at 144 dpi ink in column 100 gives
// 101/144 inch, and subtracting a left edge gives a width.
double GreyPage::rightmostInk(double top, double bottom) const {
    for (int x = width - 1; x >= 0; --x)
        if (darkIn(static_cast<double>(x) / dpi, top, static_cast<double>(x + 1) / dpi, bottom) > 0)
            return static_cast<double>(x + 1) / dpi;
    return -1;
}

// path_ can be built from dir_ here only because dir_ is declared before path_ and so is
// constructed first.
PdfFile::PdfFile(const std::string& pdf) : path_(dir_.file("printout.pdf")) { writeFile(path_, pdf); }

int PdfFile::pages() const {
    const std::string info = RunCommand("pdfinfo '" + path_ + "'");
    std::smatch m;
    if (!std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) {
        ADD_FAILURE() << "pdfinfo gave no page count:\n" << info;
        return -1;
    }
    return std::stoi(m[1]);
}

std::string PdfFile::pageSize(int page) const {
    const std::string p = std::to_string(page);
    const std::string info = RunCommand("pdfinfo -f " + p + " -l " + p + " '" + path_ + "'");
    std::smatch m;
    // With -f and -l, pdfinfo labels the size line with the page number, so the pattern must carry
    // that number.
    if (!std::regex_search(info, m, std::regex("Page\\s+" + p + " size:\\s+([0-9.]+ x [0-9.]+)"))) {
        ADD_FAILURE() << "pdfinfo gave no size of page " << page << ":\n" << info;
        return {};
    }
    return m[1];
}

std::string PdfFile::text(int page) const {
    // Page 0 leaves out -f and -l, so all pages are read; "-" sends the text to standard output.
    const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return RunCommand("pdftotext -layout" + range + " '" + path_ + "' -");
}

GreyPage PdfFile::image(int page, int dpi) const {
    const std::string p = std::to_string(page);
    const std::string pgm =
        RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" + path_ + "'");
    GreyPage g;
    g.dpi = dpi;
    std::istringstream in(pgm);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    // Skips the single whitespace byte after the maximum value, which >> leaves behind, so the
    // pixel bytes start where they should.
    in.get();
    // P5 with a maximum of 255 means one byte per pixel, which is what the read below assumes.
    if (magic != "P5" || maxValue != 255) {
        ADD_FAILURE() << "pdftoppm gave no grey image of page " << page;
        return {};
    }
    g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

}  // namespace kwtest
