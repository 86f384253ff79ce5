#pragma once
// A PDF document looked at the way a reader would: its text, page count and
// page sizes from poppler's command-line tools, and its pages as grey images
// to find where ink fell.
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kwtest {

// Runs a shell command; its standard output. Fails the test when the
// command does not exit with 0.
std::string RunCommand(const std::string& command);

// A page rendered in grey, 0 black to 255 white.
struct GreyPage {
    int width = 0;
    int height = 0;
    int dpi = 0;
    std::vector<std::uint8_t> pixels;

    // Pixels darker than mid-grey in the rectangle, given in inches from the
    // top left corner of the page.
    int darkIn(double left, double top, double right, double bottom) const;
    // The leftmost and rightmost columns, in inches, holding a dark pixel
    // between two heights; -1 when none does.
    double leftmostInk(double top, double bottom) const;
    double rightmostInk(double top, double bottom) const;
};

class PdfFile {
public:
    explicit PdfFile(const std::string& pdf);
    int pages() const;
    // "612 x 792" for a Letter page.
    std::string pageSize(int page) const;
    // The text of one page (or of all, page 0), laid out as on the page.
    std::string text(int page = 0) const;
    GreyPage image(int page, int dpi) const;

private:
    TempDir dir_;
    std::string path_;
};

}  // namespace kwtest
