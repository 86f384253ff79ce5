#pragma once
// The pages of the register and indented reports: every line counted, a page
// ended before the line that would not fit, and the end of a page as these
// reports write it (the page number between dashes, a form feed, the screen's
// pause, the printer's pause, the top margin and heading of the next page).
#include <string>
#include <string_view>

#include "common/reports/report_writer.h"
#include "kwreport/report_context.h"

namespace kw {

struct BookLayout {
    std::string margin;     // blanks before every line
    int charsPerLine = 80;
    int linesPerPage = 60;
    bool pageNumbers = false;
    int firstPage = 1;
    int topMargin = 0;      // blank lines at the top of each page after the first
    std::string heading;    // centred at the top of each page; empty for none
    // The page-number line starts with the margin (register) or not (indented).
    bool marginOnPageNumber = true;
};

class BookPages {
public:
    BookPages(const KwReportContext& st, ReportWriter& out, BookLayout layout)
        : st_(st), out_(out), layout_(std::move(layout)), page_(layout_.firstPage) {}

    // A line (the caller puts the margin in) and the line end; a full page
    // is ended first.
    void line(std::string_view text);
    // A line counted but never ending a page.
    void lineKeepingPage(std::string_view text);
    // A line neither counted nor ending a page (a report that counts it
    // itself, with addLines).
    void lineUncounted(std::string_view text);
    void addLines(int n) { used_ += n; }
    // Ends the page now when fewer than `lines` lines are left on it, so
    // what comes next is on the page it will be printed on.
    void makeRoom(int lines = 1);

    // The top margin and heading, as at the top of every page.
    void top();
    // Ends the page; withTop starts the next with the top margin and heading.
    void endPage(bool withTop = true);
    // The end of a report: the screen's last pause, or the last page filled
    // and ended. True when an index may follow (page numbers, and pages done).
    bool finish();

    int page() const { return page_; }
    int linesUsed() const { return used_; }
    const BookLayout& layout() const { return layout_; }
    ReportWriter& writer() { return out_; }
    // The user left at the screen's page pause, or the output failed.
    bool stopped() const { return stopped_ || !out_.status().ok(); }

private:
    const KwReportContext& st_;
    ReportWriter& out_;
    BookLayout layout_;
    int page_;
    int used_ = 0;
    bool stopped_ = false;
};

}  // namespace kw
