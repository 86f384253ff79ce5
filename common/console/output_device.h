#pragma once
// Where reports go, chosen with F9 on a program's menu and held for the run.
// Each program has its own table of four devices (OutputDevice::Table): the
// letter, how the menu names it, and the facts a report needs to know about
// it (printer codes, page breaks, tabs). KINWARD offers printer "P",
// display "D", disk with printer codes "A" and disk without "B"; KWREPORT's
// "B" is a disk file with tabs for desktop publishing instead.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kw {

class Console;
class FieldEditor;
class OutputChannel;

enum class DeviceKind { Printer, Display, DiskWithCodes, DiskWithoutCodes, DiskWithTabs };

// What one device of a program's table is.
struct DeviceFacts {
    DeviceKind kind;
    char letter;
    std::string_view menuName;  // as the menu's output panel shows it on row 23
    int menuColumn;             // where it stands there
    bool printerCodes;          // receives the printer's control codes
    bool pageBreaks;            // false: one endless page (a plain disk file)
    bool tabs;                  // report columns separated by tabs (desktop publishing)
};
using DeviceTable = std::array<DeviceFacts, 4>;

inline constexpr DeviceTable kKinwardDevices{{
    {DeviceKind::Printer, 'P', "PRINTER", 61, true, true, false},
    {DeviceKind::Display, 'D', "SCREEN", 61, false, true, false},
    {DeviceKind::DiskWithCodes, 'A', "  DISK with codes", 55, true, true, false},
    {DeviceKind::DiskWithoutCodes, 'B', "DISK without codes", 55, false, false, false},
}};
inline constexpr DeviceTable kKwreportDevices{{
    {DeviceKind::Printer, 'P', "PRINTER", 61, true, true, false},
    {DeviceKind::Display, 'D', "SCREEN", 61, false, true, false},
    {DeviceKind::DiskWithCodes, 'A', " DISK with codes  ", 55, true, true, false},
    {DeviceKind::DiskWithTabs, 'B', "DISK w/tabs for DTP", 55, false, true, true},
}};

class OutputDevice {
public:
    using Kind = DeviceKind;
    using Table = DeviceTable;

    // The first device (the printer) of KINWARD's table.
    OutputDevice() = default;
    // A device of KINWARD's table.
    explicit OutputDevice(Kind kind) { select(kind); }
    // A device of a program's table; the first when the table lacks kind.
    OutputDevice(const Table& table, Kind kind) : table_(&table) { select(kind); }
    // The device at start: the screen when output begins there (option 2).
    static OutputDevice atStart(int outputBegins, const Table& table = kKinwardDevices);

    // Makes kind the current device of this table (the first when it has none).
    void select(Kind kind);
    Kind kind() const { return facts().kind; }
    const DeviceFacts& facts() const { return (*table_)[index_]; }
    char letter() const { return facts().letter; }
    // F9: on to the next device of the table, after the last the first.
    void cycle() { index_ = (index_ + 1) % table_->size(); }
    // As the main menu's output panel shows it, and at which column of row 23.
    std::string_view menuName() const { return facts().menuName; }
    int menuColumn() const { return facts().menuColumn; }
    // The word reports put before their first question: "  PRINT" or "DISPLAY".
    std::string_view actionWord() const { return kind() == Kind::Display ? "DISPLAY" : "  PRINT"; }
    bool isDisk() const { return kind() != Kind::Printer && kind() != Kind::Display; }
    // Printer and disk with codes receive the printer's control codes.
    bool sendsPrinterCodes() const { return facts().printerCodes; }

    // The printer status test of port 1 or 2 (see PrinterStatus).
    static int printerReady(const Host& host, int port);

    friend bool operator==(const OutputDevice& a, const OutputDevice& b) {
        return a.table_ == b.table_ && a.index_ == b.index_;
    }

private:
    const Table* table_ = &kKinwardDevices;
    std::size_t index_ = 0;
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
