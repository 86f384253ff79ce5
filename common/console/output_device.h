#pragma once
// Where reports go, chosen with F9 on the main menu and held for the run:
// printer "P", display "D", disk with printer codes "A", disk without "B".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kw {

class Console;
class FieldEditor;
class OutputChannel;

class OutputDevice {
public:
    enum class Kind { Printer, Display, DiskWithCodes, DiskWithoutCodes };

    OutputDevice() = default;
    explicit OutputDevice(Kind kind) : kind_(kind) {}
    // The device at start: the screen when output begins there (option 2).
    static OutputDevice atStart(int outputBegins);

    Kind kind() const { return kind_; }
    char letter() const;
    // F9: printer, display, disk with codes, disk without codes, printer.
    void cycle();
    // As the main menu's output panel shows it.
    std::string_view menuName() const;
    // The word reports put before their first question: "  PRINT" or "DISPLAY".
    std::string_view actionWord() const;
    bool isDisk() const { return kind_ == Kind::DiskWithCodes || kind_ == Kind::DiskWithoutCodes; }
    // Printer and disk with codes receive the printer's control codes.
    bool sendsPrinterCodes() const { return kind_ == Kind::Printer || kind_ == Kind::DiskWithCodes; }

    // The printer status test of port 1 or 2 (see PrinterStatus).
    static int printerReady(const Host& host, int port);

    friend bool operator==(OutputDevice, OutputDevice) = default;

private:
    Kind kind_ = Kind::Printer;
};

// The file name disk output offers first, e.g. "10Dec26.TXT" and eight
// blanks: day, month abbreviation (capital first letter whatever the months
// option), year, ".TXT", padded to 19. A month outside 1 to 12 gives "***".
std::string DefaultOutputFileName(CivilDate date);

// Turns a file name as the user typed it (DOS style) into a host path.
using HostPathOf = std::function<std::string(const std::string& typedName)>;

// Disk output: clears the screen, asks " Output will go to file: " on row 2
// and edits the name at column 26 starting from fileName, which keeps the
// edited text as the default for the next report; then opens that file for
// appending, creating it when missing. When it cannot be opened the user is
// told and the failed channel is returned, so the report does not start.
std::unique_ptr<OutputChannel> OpenDiskOutput(Console& console, FieldEditor& editor, std::string& fileName,
                                              const HostPathOf& hostPathOf);

}  // namespace kw
