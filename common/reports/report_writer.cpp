#include "common/reports/report_writer.h"

#include "common/program/program_state.h"
#include "common/settings/printer_codes.h"

namespace kw {

ReportWriter::ReportWriter(ProgramState& st, ReportOutput& output)
    : ReportWriter(st.console, st.options, *output.channel, output) {
    st_ = &st;
}

ReportWriter::ReportWriter(Console& console, const Options& options, OutputChannel& channel, const ReportLayout& layout)
    : console_(console), options_(options), channel_(channel), layout_(layout) {}

// A report that did not finish is finished here, so a failure is still told.
ReportWriter::~ReportWriter() { static_cast<void>(finish()); }

void ReportWriter::text(std::string_view bytes) {
    // A failed channel keeps its first failure and takes nothing more.
    static_cast<void>(channel_.write(bytes));
}

void ReportWriter::endLine() {
    text(layout_.lineEnd);
    lineEnded();
}

void ReportWriter::line(std::string_view bytes) {
    std::string whole(bytes);
    whole += layout_.lineEnd;
    text(whole);
    lineEnded();
}

void ReportWriter::lineEnded() {
    ++lines_;
    if (const std::optional<Key> key = console_.pollKey(); key && *key == keys::Esc) interrupted_ = true;
}

void ReportWriter::style(PrintStyle style) {
    if (layout_.sendCodes) static_cast<void>(SendPrinterCodes(style, options_, channel_));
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
