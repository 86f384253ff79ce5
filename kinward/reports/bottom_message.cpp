/*
 * Reads, writes and edits the four-line bottom message kept in BOTTMESS.DTA. EditBottomMessage
 * creates the file if it is missing, loads it through readFile, and lets the user edit the lines
 * on screen. It can then save them through writeFile, which writes the records that fileImage
 * builds.
 */
#include "kinward/reports/bottom_message.h"

#include "common/names_dates/fixed_text.h"
#include "common/console/prompt_line.h"
#include "kinward/reports/kinward_report_context.h"
#include "platform/whole_file.h"

namespace kw {

namespace {
constexpr std::string_view kFileName = "BOTTMESS.DTA";
constexpr int kFirstRow = 19;
constexpr int kColumn = 2;
// A longer file is no message file; only its start is looked at.
constexpr std::size_t kMostRead = 4096;
}  // namespace

// Empty lines are blank-filled first, so any line the file does not reach is 78 blanks rather than
// empty. The same holds for every line when the file is skipped. Lines already edited in this run
// are kept.
void BottomMessage::readFile(const std::string& hostPath) {
    for (std::string& l : lines)
        if (l.empty()) l = std::string(kWidth, ' ');
    const WholeFile file = ReadWholeFile(hostPath, kMostRead);
    if (!file.ok() || file.bytes.size() <= 5) return;
    std::size_t pos = 0;
    for (std::string& l : lines) {
        if (pos >= file.bytes.size()) break;
        std::size_t end = file.bytes.find('\n', pos);
        if (end == std::string::npos) end = file.bytes.size();
        std::string text = file.bytes.substr(pos, end - pos);
        // Records may end in LF or in CR LF; the CR is dropped so it is not counted in the 78
        // characters.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        l = FitField(text, kWidth);
        pos = end + 1;
    }
}

std::string BottomMessage::fileImage() const {
    std::string bytes;
    for (const std::string& l : lines) bytes += FitField(l, kWidth) + "\r\n";
    return bytes;
}

Status BottomMessage::writeFile(const std::string& hostPath) const {
    if (hostPath.empty()) return Status::failure("the data path is not there");
    return ReplaceWholeFile(hostPath, fileImage());
}

void EditBottomMessage(const KinwardReportContext& st, BottomMessage& message, int& linesPerPage) {
    const std::string path = st.dataFile(kFileName);
    // A missing message file is made, empty, for the user to find and fill.
    if (!path.empty() && st.paths.fileExists(st.dataPath + std::string(kFileName)) != dos_code::kExists)
        static_cast<void>(ReplaceWholeFile(path, "", Durability::WorkFile));
    message.readFile(path);
    const std::uint8_t form = st.colours().formText();
    const std::uint8_t data = st.colours().dataText();
    st.screen.at(24, 2, "Type a 4 line message to print on each page:", form);
    for (std::size_t i = 0; i < BottomMessage::kLines; ++i)
        st.screen.at(kFirstRow + static_cast<int>(i), kColumn, message.lines[i], data);
    // F1 ends the editing at once. The previous-field key steps back, but never above the first
    // line. Any other exit moves on, so leaving the fourth line forward ends the loop.
    for (int i = 0; i < static_cast<int>(BottomMessage::kLines);) {
        const int code = st.editor.edit(kFirstRow + i, kColumn, message.lines[static_cast<std::size_t>(i)]);
        if (code == kExitDone) break;
        if (code == kExitPrevious)
            i = std::max(0, i - 1);
        else
            ++i;
    }
    // The page loses five lines however the editing ended, even if every line is left blank.
    linesPerPage -= 5;
    st.screen.blankRow(24, form);
    st.screen.at(24, 1, " Do you want to save these lines to recall later? ", form);
    // The answer starts as N, so only a typed Y or y saves the lines.
    std::string answer = "N";
    st.editor.edit(24, 52, answer);
    if (answer == "Y" || answer == "y") {
        if (const Status saved = message.writeFile(path); !saved)
            PromptLine(st.screen, st.editor, st.colours().reversed()).refuse(" " + saved.reason() + " ", 3000);
    }
}

}  // namespace kw
