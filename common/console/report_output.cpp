/*
 * Opens the channel a report writes to, for the output device chosen, and sets the page length and
 * whether printer codes go out. A printer that fails to open is reported on the bottom row through
 * ReportOutputFailure, which is also there for a channel that fails while a report runs. The
 * caller checks ReportOutput::ok before it starts writing.
 */
#include "common/console/report_output.h"

#include "common/console/program_state.h"

namespace kw {

namespace {
constexpr int kNoPageBreaks = 30000;
}

void ReportOutputFailure(ProgramState& st, const OutputChannel& channel) {
    // The text is cut to the screen width so the message fits on one row; a 90-character text
    // keeps only its first kColumns characters.
    std::string text = " Output stopped: " + channel.error() + " ";
    if (text.size() > static_cast<std::size_t>(kColumns)) text.resize(kColumns);
    // The row is blanked first because timedMessage saves what is under it when it is called, so
    // once the message is taken down the row stays reversed and blank.
    st.screen.blankRow(kRows, st.colours().reversed());
    st.screen.timedMessage(kRows, 1, text, st.colours().reversed(), 4000);
}

ReportOutput OpenReportOutput(ProgramState& st, int printerLines, int screenLines) {
    ReportOutput out;
    out.sendCodes = st.output.sendsPrinterCodes();
    switch (st.output.kind()) {
        case OutputDevice::Kind::Printer:
            out.channel = OpenPrinterChannel(st.host, st.options.printerPort());
            out.linesPerPage = printerLines;
            if (out.channel->failed()) ReportOutputFailure(st, *out.channel);
            break;
        case OutputDevice::Kind::Display:
            out.channel = std::make_unique<ConsoleChannel>(st.console, st.colours().dataText());
            out.linesPerPage = screenLines;
            break;
        case OutputDevice::Kind::DiskWithCodes:
        case OutputDevice::Kind::DiskWithoutCodes:
            out.channel = OpenDiskOutput(st.console, st.editor, st.defaultOutputName,
                                         [&st](const std::string& typed) {
                                             return st.paths.resolve(typed).hostPath;
                                         });
            // A disk file with codes is paged like paper. Without codes it gets kNoPageBreaks as
            // its page length, so that the file has no page breaks.
            out.linesPerPage = st.output.kind() == OutputDevice::Kind::DiskWithCodes ? printerLines : kNoPageBreaks;
            break;
    }
    // A disk file that cannot be opened has been reported by the name prompt.
    return out;
}

}  // namespace kw
