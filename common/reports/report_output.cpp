#include "common/reports/report_output.h"

#include "common/console/prompt_line.h"
#include "common/reports/report_context.h"

namespace kw {

void ReportOutputFailure(const ReportPrompt& st, const OutputChannel& channel) {
    st.console.markUnfinished();
    // The row shows what fits; a run from a script passes on the whole reason.
    const std::string text = " Output stopped: " + channel.error() + " ";
    PromptLine(st.screen, st.editor, st.colours().reversed()).refuse(text, 4000, Afterwards::BlankRow);
}

ReportLayout LayoutFor(const OutputDevice& device, const PageLengths& pages, const std::string& paperLineEnd) {
    ReportLayout layout;
    const DeviceFacts& facts = device.facts();
    layout.sendCodes = facts.printerCodes;
    layout.tabs = facts.tabs;
    layout.screen = facts.kind == DeviceKind::Display;
    layout.paper = facts.kind == DeviceKind::Printer;
    layout.lineEnd = layout.screen ? "\r" : paperLineEnd;
    layout.linesPerPage = layout.screen ? pages.screen : facts.pageBreaks ? pages.printer : pages.endless;
    if (facts.kind == DeviceKind::DiskWithCodes && pages.codesFile > 0) layout.linesPerPage = pages.codesFile;
    return layout;
}

ReportOutput OpenReportOutput(const ReportContext& st, const PageLengths& pages) {
    ReportOutput out;
    static_cast<ReportLayout&>(out) = LayoutFor(st.output, pages, st.lineEnd);
    switch (st.output.kind()) {
        case DeviceKind::Printer:
            out.channel = OpenPrinterChannel(st.host, st.options.printerPort());
            if (out.channel->failed()) ReportOutputFailure(st, *out.channel);
            break;
        case DeviceKind::Display:
            out.channel = std::make_unique<ConsoleChannel>(st.console, st.colours().dataText());
            break;
        case DeviceKind::DiskWithCodes:
        case DeviceKind::DiskWithoutCodes:
        case DeviceKind::DiskWithTabs:
            // A file that cannot be opened has been reported by the name
            // prompt. The file is the one named, exactly: a file whose name
            // differs only in case is someone else's and is left alone.
            out.channel = OpenDiskOutput(st.console, st.editor, st.defaultOutputName,
                                         [&st](const std::string& typed) {
                                             return st.paths.resolve(typed, DosPaths::LastName::AsTyped).hostPath;
                                         });
            break;
    }
    return out;
}

ReportOutput OpenReportOutput(const ReportContext& st, int printerLines, int screenLines) {
    return OpenReportOutput(st, PageLengths{printerLines, screenLines});
}

}  // namespace kw
