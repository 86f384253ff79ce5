/*
 * Builds, reads and writes the group sheet settings, kept as 40 one-byte records. defaults() fills
 * the elements and the four page lengths. load() lays the first 20 file bytes over those defaults.
 * fileImage() turns the settings back into the 40 bytes that save() writes in one piece, rewriting
 * bytes 17 to 20 from pageLengths each time.
 */
#include "kinward/reports/print_parameters.h"

#include <algorithm>

#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace kw {

namespace {
// Only elements 1 to 20 are read back; elements 21 to 40 keep the blanks of defaults().
constexpr int kLoadedBytes = 20;
// A stored length can be at most 251, so a kNoPaging of 5000 goes out as 251, and load turns
// anything above 250 back into 5000.
constexpr int kMostStoredValue = 251;
}  // namespace

int PrintParameters::deviceIndex(DeviceKind device) {
    switch (device) {
        case DeviceKind::Display: return 0;
        case DeviceKind::Printer: return 1;
        case DeviceKind::DiskWithCodes: return 2;
        case DeviceKind::DiskWithoutCodes:
        case DeviceKind::DiskWithTabs: return 3;
    }
    // Reached only by a value outside the listed kinds, which then uses the printer's slot.
    return 1;
}

PrintParameters PrintParameters::defaults() {
    PrintParameters p;
    p.elements.fill(' ');
    // The string covers 13 elements; elements 14 to 40 stay blank from the fill.
    const std::string_view first = "YANNSNYY NYNN";  // elements 1 to 13; 9 is unused
    std::copy(first.begin(), first.end(), p.elements.begin());
    p.pageLengths = {20, 60, 60, kNoPaging};
    return p;
}

PrintParameters PrintParameters::load(const std::string& hostPath) {
    PrintParameters p = defaults();
    RecordFile file;
    // A missing path, a file that does not open, or one shorter than 20 bytes gives the defaults
    // unchanged.
    if (hostPath.empty() || !file.open(hostPath, RecordFile::Mode::ReadOnly) || file.size() < kLoadedBytes) return p;
    const std::string bytes = file.read(0, kLoadedBytes);
    std::copy(bytes.begin(), bytes.end(), p.elements.begin());
    for (std::size_t i = 0; i < p.pageLengths.size(); ++i)
        p.pageLengths[i] = static_cast<unsigned char>(bytes[kFirstPageLength - 1 + i]);
    if (p.pageLengths[3] > kMostStoredLines) p.pageLengths[3] = kNoPaging;
    return p;
}

std::string PrintParameters::fileImage() const {
    std::string bytes(elements.begin(), elements.end());
    // Every length is written from its value, so a device never edited on
    // the form still reads back as it was rather than as a blank's code.
    for (std::size_t i = 0; i < pageLengths.size(); ++i)
        bytes[kFirstPageLength - 1 + i] = static_cast<char>(std::clamp(pageLengths[i], 0, kMostStoredValue));
    return bytes;
}

Status PrintParameters::save(const std::string& hostPath) const {
    if (hostPath.empty()) return Status::failure("the data path is not there");
    return ReplaceWholeFile(hostPath, fileImage());
}

}  // namespace kw
