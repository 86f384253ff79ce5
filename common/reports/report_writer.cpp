#include "common/reports/report_writer.h"

#include <algorithm>

#include "common/program/program_state.h"
#include "common/settings/printer_codes.h"

namespace kw {

ReportWriter::ReportWriter(ProgramState& st, ReportOutput& output)
    : ReportWriter(st.console, st.options, *output.channel, output) {
    st_ = &st;
}

ReportWriter::ReportWriter(Console& console, const Options& options, OutputChannel& channel, const ReportLayout& layout)
    : console_(console), channel_(channel), layout_(layout) {
    for (PrintStyle style : {PrintStyle::Regular, PrintStyle::Compressed, PrintStyle::BoldOn, PrintStyle::BoldOff})
        styleBytes_[static_cast<std::size_t>(style) - 1] = PrinterCodeBytes(options.codes(style));
}

// A report that did not finish is finished here, so a failure is still told.
ReportWriter::~ReportWriter() { static_cast<void>(finish()); }

void ReportWriter::text(std::string_view bytes) {
    send(bytes);
    followScreenColumn(bytes);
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

void ReportWriter::followScreenColumn(std::string_view bytes) {
    if (!layout_.screen) return;
    for (char c : bytes) {
        if (c == '\r' || c == '\n')
            screenColumn_ = 0;
        else if (c == '\b')
            screenColumn_ = std::max(screenColumn_ - 1, 0);
        else if (static_cast<unsigned char>(c) >= ' ')
            ++screenColumn_;
    }
}

void ReportWriter::endLine() {
    send(layout_.lineEnd);
    lineEnded();
}

void ReportWriter::line(std::string_view bytes) {
    followScreenColumn(bytes);
    gathered_.clear();
    gathered_.append(bytes).append(layout_.lineEnd);
    send(gathered_);
    lineEnded();
}

void ReportWriter::lineEnded() {
    // The screen wraps a line at its last column; a line that fills the row
    // exactly takes that one row.
    lines_ += 1 + std::max(screenColumn_ - 1, 0) / kColumns;
    screenColumn_ = 0;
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
    if (layout_.sendCodes) text(styleBytes_[static_cast<std::size_t>(style) - 1]);
}

bool ReportWriter::hasStyle(PrintStyle style) const {
    return layout_.sendCodes && !styleBytes_[static_cast<std::size_t>(style) - 1].empty();
}

void ReportWriter::colour(std::uint8_t attribute) { channel_.setAttribute(attribute); }

Status ReportWriter::finish() {
    if (finished_) return channel_.status();
    finished_ = true;
    Status closed = channel_.close();
    if (!closed && st_) ReportOutputFailure(*st_, channel_);
    return closed;
}

}  // namespace kw
