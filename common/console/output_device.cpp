/*
 * Picks the report device at start or within a device table, gives a printer port's status, and
 * builds the file name that disk output offers first. OpenDiskOutput() lets the user edit that
 * name through the FieldEditor, maps it to a host path and opens a FileChannel. It returns the
 * channel even when the channel has failed.
 */
#include "common/console/output_device.h"

#include <cstdio>

#include "common/console/field_editor.h"
#include "common/console/output_channel.h"
#include "common/console/screen.h"

namespace kw {

OutputDevice OutputDevice::atStart(int outputBegins, const Table& table) {
    // Option 2 starts on the display; any other value starts on the printer.
    return OutputDevice(table, outputBegins == 2 ? Kind::Display : Kind::Printer);
}

void OutputDevice::select(Kind kind) {
    // When the table holds the kind more than once, the last one wins; when it lacks the kind,
    // index 0 stays.
    index_ = 0;
    for (std::size_t i = 0; i < table_->size(); ++i)
        if ((*table_)[i].kind == kind) index_ = i;
}

int OutputDevice::printerReady(const Host& host, int port) { return PrinterStatus(PrinterFor(host, port)); }

std::string DefaultOutputFileName(CivilDate date) {
    constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string month = date.month >= 1 && date.month <= 12
                            ? std::string(months.substr(static_cast<std::size_t>(date.month - 1) * 3, 3))
                            : "***";
    char digits[3];
    auto twoDigits = [&](int n) {
        // Wrapping into 0..99 keeps exactly two digits even for a negative value, so the
        // three-byte buffer always fits: 1999 gives "99" and -5 gives "95".
        std::snprintf(digits, sizeof digits, "%02d", ((n % 100) + 100) % 100);
        return std::string(digits);
    };
    std::string name = twoDigits(date.day) + month + twoDigits(date.year) + ".TXT";
    // The name is always 11 characters, so this only pads with blanks.
    name.resize(19, ' ');
    return name;
}

std::unique_ptr<OutputChannel> OpenDiskOutput(Console& console, FieldEditor& editor, std::string& fileName,
                                              const HostPathOf& hostPathOf) {
    Screen screen(console);
    screen.clear(editor.colours.formText());
    screen.at(2, 1, " Output will go to file: ", editor.colours.formText());
    // The exit key is not looked at: whatever key leaves the field, the file is opened.
    editor.edit(2, 26, fileName);
    const auto first = fileName.find_first_not_of(' ');
    const std::string name =
        first == std::string::npos ? std::string() : fileName.substr(first, fileName.find_last_not_of(' ') - first + 1);
    // A name whose directory is not there has no host path: it is told as typed.
    const std::string hostPath = hostPathOf(name);
    auto channel = std::make_unique<FileChannel>(hostPath, hostPath.empty() ? name : std::string());
    // The error shows on row 4 for three seconds, and the failed channel is still returned so the
    // caller sees failed().
    if (channel->failed()) screen.timedMessage(4, 2, channel->error(), editor.colours.formText(), 3000);
    return channel;
}

}  // namespace kw
