/*
 * Turns option settings into the forms the report program uses: a line-end string, a padded
 * default output file name, and a data path closed by a colon or backslash.
 */
#include "kwreport/kwreport_state.h"

#include "common/names_dates/fixed_text.h"
#include "kwreport/report_text.h"

namespace kw {

std::string ReportLineEnd(int setting) {
    switch (setting) {
        case 1: return "\n\r";
        case 2: return "\r";
        case 3: return "\n";
        default: return "\r\n";
    }
}

std::string ReportOutputFileName(CivilDate today) {
    return RightTrimmed(UpperAscii(DefaultOutputFileName(today))) + std::string(10, ' ');
}

std::string ReportDataPath(std::string_view setting) {
    std::string path = RightTrimmed(UpperAscii(setting));
    // A path of 2 or 3 characters other than these, such as "D:", stays as it is.
    if (path == "A" || path == "B" || path == "C") path += ':';
    else if (path.size() > 3 && path.back() != '\\') path += '\\';
    return path;
}

}  // namespace kw
