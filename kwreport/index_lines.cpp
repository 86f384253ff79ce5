#include "kwreport/index_lines.h"

#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "kwreport/report_text.h"

namespace kw {

std::string IndexLine(std::string_view name40, int firstPage, int secondPage) {
    std::string pages = " " + std::to_string(firstPage);
    if (secondPage != 0) pages += ", " + std::to_string(secondPage);
    // The room before the blank that opens the page numbers.
    int room = kIndexLineWidth - static_cast<int>(pages.size());
    std::string name = RightTrimmed(ReportSurnameFirst(ReportFitName(name40, room)));
    // The surname-first form is a character longer than the fitted name (the
    // comma); fitted one shorter it no longer runs into the page numbers.
    if (static_cast<int>(name.size()) > room) name = RightTrimmed(ReportSurnameFirst(ReportFitName(name40, room - 1)));

    std::string line = std::string(". . . . . . . . . . . . . . . . .    ").substr(0, kIndexLineWidth);
    const std::string head = (name + " ").substr(0, line.size());
    line.replace(0, head.size(), head);
    line.replace(line.size() - pages.size(), pages.size(), pages);
    return line;
}

std::string IndexRecord(std::string_view line, std::string_view lineEnd) {
    return FitField(line, kIndexLineWidth) + FitField(lineEnd, kIndexRecordLength - kIndexLineWidth);
}

std::string IndexRow(const std::vector<std::string>& lines, int first, int row, int columns) {
    auto column = [&](int k) {
        const int n = first + k * kIndexRowsPerPage + row;
        return n >= 1 && n <= static_cast<int>(lines.size()) ? FitField(lines[static_cast<std::size_t>(n - 1)], kIndexLineWidth)
                                                             : std::string(kIndexLineWidth, ' ');
    };
    if (columns == 3)
        return std::string(12, ' ') + column(0) + std::string(6, ' ') + column(1) + std::string(6, ' ') + column(2);
    return std::string(6, ' ') + column(0) + std::string(3, ' ') + column(1);
}

}  // namespace kw
