#include "common/settings/printer_codes.h"

#include "common/console/output_channel.h"

namespace kw {

std::string PrinterCodeBytes(const CodeSequence& codes) {
    std::string bytes;
    if (codes[0] <= 0) return bytes;
    // Negative codes cannot be typed on the screen; from an edited file they
    // are left out like codes of 256 and more rather than sent as junk.
    for (int code : codes)
        if (code >= 0 && code < 256) bytes.push_back(static_cast<char>(code));
    return bytes;
}

Status SendPrinterCodes(PrintStyle n, const Options& options, OutputChannel& out) {
    return out.write(PrinterCodeBytes(options.codes(n)));
}

Status PrinterTest(const Options& options, OutputChannel& out) {
    const std::string regular = PrinterCodeBytes(options.codes(PrintStyle::Regular));
    const std::string compressed = PrinterCodeBytes(options.codes(PrintStyle::Compressed));
    const std::string boldOn = PrinterCodeBytes(options.codes(PrintStyle::BoldOn));
    const std::string boldOff = PrinterCodeBytes(options.codes(PrintStyle::BoldOff));
    const std::string gap = "\r\n\r\n\r\n\r\n\r\n";
    const std::string backspaceLine = " If this prints in 2 different places, your printer can NOT backspace.";
    const std::string crLine = " If this line prints as 2 lines, your printer can NOT CR without LF.";

    std::string test = regular;
    // A printer that backspaces prints the sentence once, overstruck.
    test += backspaceLine + std::string(backspaceLine.size() - 1, '\b') + backspaceLine.substr(1) + gap;
    test += crLine + "\r" + crLine + "\r" + gap;
    test += " The word " + boldOn + "bold" + boldOff + " should print bold." + gap;
    test += compressed + " This line should be compressed." + gap;
    test += " The word " + boldOn + "bold" + boldOff + " will print bold and compressed if possible." + gap;
    test += regular;
    return out.write(test);
}

}  // namespace kw
