/*
 * Sends a report's bytes to its output channel while following the column, the line count and the
 * page. It turns emphasis and print styles into what the device takes, and ends pages with line
 * ends, form feeds and pauses. The context constructor hands off to the parts constructor, then
 * adds the prompt that tells a closing failure and the program's screen for pauses. Every line end
 * passes through lineEnded, which counts rows and looks for Esc. finish closes the channel once,
 * and the destructor calls it.
 */
#include "common/reports/report_writer.h"

#include <algorithm>

#include "common/reports/report_context.h"
#include "common/settings/printer_codes.h"

namespace kw {

ReportWriter::ReportWriter(const ReportContext& report, ReportOutput& output)
    : ReportWriter(report.console, report.options, *output.channel, output) {
    // Only this constructor sets prompt_; without it finish closes and tells nothing.
    prompt_.emplace(report);
    screen_ = &report.screen;  // its colour is the one a typed answer shows in
}

ReportWriter::ReportWriter(Console& console, const Options& options, OutputChannel& channel, const ReportLayout& layout)
    : console_(console), ownScreen_(console), screen_(&ownScreen_), channel_(channel), layout_(layout),
      canBackspace_(options.canBackspace()), crWithoutLf_(options.crWithoutLf()),
      pauseAfterPage_(options.pauseAfterPage()) {
    // Each style's codes are kept at its value less one in the four-entry array.
    for (PrintStyle style : {PrintStyle::Regular, PrintStyle::Compressed, PrintStyle::BoldOn, PrintStyle::BoldOff})
        styleBytes_[static_cast<std::size_t>(style) - 1] = PrinterCodeBytes(options.codes(style));
    // Bold when the bold-on codes go out and are not empty; on an output without codes boldWhen
    // leaves emphasis Plain.
    boldWhen(hasStyle(PrintStyle::BoldOn));
}

// A report that did not finish is finished here, so a failure is still told.
ReportWriter::~ReportWriter() { static_cast<void>(finish()); }

void ReportWriter::text(std::string_view bytes) {
    send(bytes);
    followColumn(bytes);
}

void ReportWriter::text(std::initializer_list<std::string_view> pieces) {
    gathered_.clear();
    for (std::string_view piece : pieces) gathered_.append(piece);
    text(gathered_);
}

void ReportWriter::send(std::string_view bytes) {
    // A failed channel keeps its first failure and takes nothing more.
    static_cast<void>(channel_.write(bytes));
}

void ReportWriter::followColumn(std::string_view bytes) {
    for (char c : bytes) {
        // Carriage return and line feed reset the column, a backspace goes back one but not below
        // 0, and printable bytes and tabs take one. Other control bytes take none.
        if (c == '\r' || c == '\n')
            column_ = 0;
        else if (c == '\b')
            column_ = std::max(column_ - 1, 0);
        else if (static_cast<unsigned char>(c) >= ' ' || c == '\t')
            ++column_;
    }
}

void ReportWriter::endLine() {
    send(layout_.lineEnd);
    lineEnded();
}

void ReportWriter::line(std::string_view bytes) {
    // The column is followed before lineEnded, which needs it to count the screen rows the line
    // took.
    followColumn(bytes);
    gathered_.clear();
    gathered_.append(bytes).append(layout_.lineEnd);
    send(gathered_);
    lineEnded();
}

void ReportWriter::lineEnded() {
    // The screen wraps a line at its last column; a line that fills the row
    // exactly takes that one row.
    lines_ += layout_.screen ? 1 + std::max(column_ - 1, 0) / kColumns : 1;
    column_ = 0;
    static_cast<void>(checkKeyboard());
}

bool ReportWriter::checkKeyboard() {
    if (const std::optional<Key> key = console_.pollKey(); key && *key == keys::Esc) interrupted_ = true;
    return ok();
}

void ReportWriter::formFeed() {
    text("\f");
    if (layout_.paper) static_cast<void>(channel_.flush());  // a failure stays in the channel's status
}

void ReportWriter::style(PrintStyle style) {
    // Codes take no column on paper.
    if (layout_.sendCodes) send(styleBytes_[static_cast<std::size_t>(style) - 1]);
}

bool ReportWriter::hasStyle(PrintStyle style) const {
    return layout_.sendCodes && !styleBytes_[static_cast<std::size_t>(style) - 1].empty();
}

void ReportWriter::colour(std::uint8_t attribute) { channel_.setAttribute(attribute); }

void ReportWriter::boldWhen(bool bold) {
    // Bold is chosen even when its codes are empty; style() then sends nothing extra.
    if (layout_.sendCodes) emphasis_ = bold ? Emphasis::Bold : canBackspace_ ? Emphasis::Overstrike : Emphasis::Plain;
}

void ReportWriter::highlightOnScreen(std::uint8_t highlight, std::uint8_t normal) {
    // Off the screen the emphasis stays as boldWhen set it.
    if (!layout_.screen) return;
    emphasis_ = Emphasis::Highlight;
    highlight_ = highlight;
    normal_ = normal;
}

void ReportWriter::emphasized(std::string_view bytes, std::string_view after) {
    switch (emphasis_) {
        case Emphasis::Plain:
            text({bytes, after});
            break;
        case Emphasis::Highlight:
            colour(highlight_);
            text({bytes, after});
            colour(normal_);
            break;
        case Emphasis::Bold:
            style(PrintStyle::BoldOn);
            text(bytes);
            style(PrintStyle::BoldOff);
            text(after);
            break;
        case Emphasis::Overstrike:
            // "Ann" with after " " goes out as "Ann", three backspaces, "Ann", " ": the column
            // ends at 4.
            gathered_.assign(bytes).append(bytes.size(), '\b').append(bytes).append(after);
            text(gathered_);
            break;
    }
}

void ReportWriter::wrapTo(int column) {
    endLine();
    // A negative column gets no blanks.
    text(std::string(static_cast<std::size_t>(std::max(column, 0)), ' '));
}

bool ReportWriter::canGoBack() const { return layout_.sendCodes && (crWithoutLf_ || canBackspace_); }

std::string ReportWriter::backToStart(int backspaces) const {
    // A carriage return is used whenever the printer returns without a line feed, and then the
    // count is ignored.
    return crWithoutLf_ ? std::string("\r") : std::string(static_cast<std::size_t>(backspaces), '\b');
}

void ReportWriter::goBack(int backspaces) {
    text(backToStart(backspaces));
    // The report gives backspaces enough for its line: the head is back at the start.
    column_ = 0;
}

bool ReportWriter::endPage(const PageEnd& end) {
    if (layout_.screen) {
        for (int i = 0; i < end.lineEndsOnScreen; ++i) endLine();
        // Esc pressed while writing stops here without a pause only when the page end asks for it.
        return !(end.escWhileWritingStops && interrupted_) && pause(end.onScreen);
    }
    for (int i = 0; i < end.lineEndsOnPaper; ++i) endLine();
    if (end.returnWithCodes && layout_.sendCodes) text("\r");
    if (end.formFeed) formFeed();
    // AfterEachPage follows the options, Asked waits on paper only, and Never does not wait.
    const bool waits = end.sheets == PageEnd::NextSheet::AfterEachPage ? waitsForSheets()
                                                                        : layout_.paper && end.sheets == PageEnd::NextSheet::Asked;
    return !waits || pause(end.nextSheet);
}

Status ReportWriter::finish() {
    // A later call, the destructor's among them, returns the channel's status without closing
    // again.
    if (finished_) return channel_.status();
    finished_ = true;
    Status closed = channel_.close();
    if (!closed && prompt_) ReportOutputFailure(*prompt_, channel_);
    return closed;
}

}  // namespace kw
