#pragma once
// The four-line message printed near the bottom of a chart's first sheet
// and at every group sheet page end, and its file BOTTMESS.DTA in the data
// path: four records of 80 bytes, each the line (78 characters, blank
// filled) and CR LF, so it reads as a four-line text file.
#include <array>
#include <string>

#include "platform/status.h"

namespace kw {

struct KinwardReportContext;

struct BottomMessage {
    static constexpr std::size_t kWidth = 78;
    static constexpr std::size_t kLines = 4;
    // Empty until the message is first edited in a run.
    std::array<std::string, kLines> lines;

    // The lines of the file, each padded or cut to 78; the current lines
    // when the file is missing or 5 bytes or shorter.
    void readFile(const std::string& hostPath);
    Status writeFile(const std::string& hostPath) const;
    // The four records as written.
    std::string fileImage() const;

    friend bool operator==(const BottomMessage&, const BottomMessage&) = default;
};

// The message editor: the lines on rows 19 to 22 (from the file when there
// is one), edited in place until F1 or past the fourth line; then the
// offer to save them. Lowers linesPerPage by 5, as the message takes room.
void EditBottomMessage(const KinwardReportContext& st, BottomMessage& message, int& linesPerPage);

}  // namespace kw
