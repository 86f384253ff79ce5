#pragma once
// The family group sheet settings and their file PARAMETR.DTA in the data
// path: 40 records of one byte, record n holding element n. Elements 1 to
// 15 are the options form's answers (9 is unused), 17 to 20 the lines per
// page of the screen, the printer, disk with codes and disk without codes
// as raw byte values (at most 251), the rest reserved blanks.
#include <array>
#include <string>

#include "common/console/output_device.h"
#include "platform/status.h"

namespace kw {

struct PrintParameters {
    static constexpr int kElements = 40;
    static constexpr int kFirstPageLength = 17;
    // Above this a disk-without-codes page length means no paging at all.
    static constexpr int kMostStoredLines = 250;
    static constexpr int kNoPaging = 5000;

    std::array<char, kElements> elements{};
    // Screen, printer, disk with codes, disk without codes.
    std::array<int, 4> pageLengths{};

    char element(int n) const { return elements.at(static_cast<std::size_t>(n - 1)); }
    void setElement(int n, char value) { elements.at(static_cast<std::size_t>(n - 1)) = value; }
    int& pageLength(DeviceKind device) { return pageLengths.at(static_cast<std::size_t>(deviceIndex(device))); }
    int pageLength(DeviceKind device) const {
        return pageLengths.at(static_cast<std::size_t>(deviceIndex(device)));
    }
    // KWREPORT's disk with tabs has no group sheets; it counts as a plain disk file.
    static int deviceIndex(DeviceKind device);

    static PrintParameters defaults();
    // Defaults, with the first 20 bytes of the file over them when it holds
    // that many; anything shorter (or missing) gives the defaults.
    static PrintParameters load(const std::string& hostPath);
    // The 40 bytes of the file: the elements, with each page length stored
    // as the character of its value (251 for anything longer).
    std::string fileImage() const;
    // Writes all 40 records.
    Status save(const std::string& hostPath) const;
};

}  // namespace kw
