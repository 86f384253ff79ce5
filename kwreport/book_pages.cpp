#include "kwreport/book_pages.h"

#include "kwreport/report_text.h"

namespace kw {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr int kNoFill = 999;  // pages this long or longer are not filled at the end
}  // namespace

void BookPages::line(std::string_view text) {
    makeRoom();
    lineKeepingPage(text);
}

void BookPages::lineKeepingPage(std::string_view text) {
    lineUncounted(text);
    ++used_;
}

void BookPages::lineUncounted(std::string_view text) {
    if (!stopped()) out_.line(text);
}

void BookPages::makeRoom(int lines) {
    if (!stopped() && used_ + lines > layout_.linesPerPage) endPage();
}

void BookPages::top() {
    for (int i = 0; i < layout_.topMargin; ++i) lineKeepingPage(" ");
    if (layout_.heading.empty()) return;
    const int room = layout_.charsPerLine - static_cast<int>(layout_.margin.size()) -
                     static_cast<int>(layout_.heading.size());
    const int blanks = HalfRounded(room);
    out_.text(layout_.margin + std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') + layout_.heading);
    out_.endLine();
    out_.endLine();
    out_.endLine();
    used_ += 3;
}

void BookPages::endPage(bool withTop) {
    if (stopped()) return;
    used_ = 0;
    if (layout_.pageNumbers) {
        out_.endLine();
        const std::string margin = layout_.marginOnPageNumber ? layout_.margin : std::string();
        const int blanks = std::max(HalfRounded(layout_.charsPerLine) - 2, 0);
        out_.text(margin + std::string(static_cast<std::size_t>(blanks), ' ') + "-" + std::to_string(page_) + "-" +
                  kCarriageReturn);
    }
    ++page_;
    if (!out_.endPage({.onScreen = ContinueOrQuit(st_.colours().dataText()),
                       .nextSheet = InsertNextPage(kGreyOnBlack, {.answer = PagePause::Answer::Line,
                                                                  .afterwards = PagePause::Afterwards::BlankRow,
                                                                  .typedInPromptColour = true}),
                       .lineEndsOnPaper = 1,
                       .escWhileWritingStops = true})) {
        stopped_ = true;
        return;
    }
    if (withTop && out_.headsPages()) top();
}

bool BookPages::finish() {
    if (stopped()) return false;
    if (out_.headsPages()) {
        // A page of paper is filled out and ends numbered, as every page
        // does (a file for desktop publishing has no pages to fill). The
        // screen's last page is neither filled nor numbered: it only waits.
        if (!out_.layout().tabs && layout_.linesPerPage < kNoFill && used_ > 0) {
            while (used_ < layout_.linesPerPage && !stopped()) {
                out_.endLine();
                ++used_;
            }
            endPage(false);
        }
    } else {
        // The screen's last page waits for Enter.
        PageEnd last;
        last.onScreen = PushEnter(st_.colours().dataText());
        static_cast<void>(out_.endPage(last));
    }
    return !stopped() && layout_.pageNumbers && page_ > 1;
}

}  // namespace kw
