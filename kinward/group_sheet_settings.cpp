/*
 * Builds the group sheet settings, either from fixed defaults or from the first 20 bytes of a host
 * file, whose last four bytes also give the page lengths.
 */
#include "kinward/kinward_state.h"
#include "platform/record_file.h"

namespace kw {

GroupSheetSettings GroupSheetSettings::defaults() {
    GroupSheetSettings s;
    s.elements.fill(' ');
    const char* first = "YANNSNYY NYNN";  // elements 1 to 13; 9 has no default
    for (std::size_t i = 0; first[i] != '\0'; ++i) s.elements[i] = first[i];
    s.pageLengths = {20, 60, 60, 5000};
    return s;
}

GroupSheetSettings GroupSheetSettings::load(const std::string& hostPath) {
    GroupSheetSettings s = defaults();
    RecordFile file;
    // A blank path, a file that will not open, or one under 20 bytes leaves the defaults whole.
    if (hostPath.empty() || !file.open(hostPath, RecordFile::Mode::ReadOnly) || file.size() < 20) return s;
    const std::string bytes = file.read(0, 20);
    for (std::size_t i = 0; i < 20; ++i) s.elements[i] = bytes[i];
    for (std::size_t i = 0; i < 4; ++i) s.pageLengths[i] = static_cast<unsigned char>(bytes[16 + i]);
    // A stored byte of 251 to 255 reads as 5000, the default fourth length.
    if (s.pageLengths[3] > 250) s.pageLengths[3] = 5000;
    return s;
}

}  // namespace kw
