#include "kinward/text_file_editor.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

constexpr int kMaxLines = 24;
constexpr int kLineWidth = 78;
// Lines of 79 or 80 characters are taken, cut to the width; longer ones are not.
constexpr std::size_t kLongestLine = 80;
// The most text the buffer can take: 24 of those lines, each ended by CR LF.
// More than this holds a longer line or a 25th one, so one byte more is
// all that needs reading to tell.
constexpr std::size_t kMostText = kMaxLines * (kLongestLine + 2);
constexpr int kFileNameWidth = 35;

// Lines 1 to 24 (index 0 to 23), each 78 characters, and how many are in use.
struct TextBuffer {
    std::array<std::string, kMaxLines> lines;
    int used = 0;

    TextBuffer() { lines.fill(std::string(kLineWidth, ' ')); }
    std::string& line(int n) { return lines[static_cast<std::size_t>(n - 1)]; }
    friend bool operator==(const TextBuffer&, const TextBuffer&) = default;
};

void ShowInstructions(KinwardState& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.clear(form);
    s.at(2, 6, "What is the name of the text file to edit? ", form);
    s.at(3, 6, "File:", form);
    s.at(5, 6, "Include drive and path if different from program location.", form);
    s.at(6, 6, "For example:    B:SMITH.TXT ", form);
    s.at(8, 6, "To make the text file linked to a person,", form);
    s.at(9, 6, "in a message line put $$ then the name of the text file. ", form);
    s.at(10, 6, "For example:    $$B:SMITH.TXT", form);
    s.at(11, 6, "(Do not type $$ above, only in the message line)", form);
    s.at(13, 6, "To return to previous screen, leave name blank and push enter", form);
}

// A file that cannot be used: the bell, after delayMs the reason (if the
// system gave one) on row 23 and the message on row 24, then Enter.
void StopWithMessage(KinwardState& st, std::string_view message, std::string_view reason, int delayMs = 0) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    st.console.beep();
    if (delayMs > 0) st.console.pause(delayMs);
    s.blankRow(23, form);
    s.blankRow(24, form);
    s.at(23, 1, reason, form);
    s.at(24, 1, message, form);
    st.console.message(std::string(message) + std::string(reason));
    s.color(form);
    s.readLine();
}

void ShowLine(KinwardState& st, TextBuffer& text, int n) {
    st.screen.at(n, 2, text.line(n), st.colours().dataText());
}

void ShowAllLines(KinwardState& st, TextBuffer& text) {
    for (int n = 1; n <= kMaxLines; ++n) ShowLine(st, text, n);
}

// Step 4: the file read into the buffer, shown line by line as it is read.
// False when it cannot be edited; the file is then left as it was.
bool ReadIntoBuffer(KinwardState& st, const ResolvedPath& file, TextBuffer& text) {
    if (!file.found) {
        if (const Status created = ReplaceWholeFile(file.hostPath, {}); !created) {
            StopWithMessage(st, "* * * THAT FILE CAN NOT BE CREATED * * *  PUSH ENTER ", created.reason());
            return false;
        }
    }
    const WholeFile content = ReadWholeFile(file.hostPath, kMostText + 1);
    if (!content.ok()) {
        StopWithMessage(st, "* * * THAT FILE CAN NOT BE READ * * *  PUSH ENTER ", content.error);
        return false;
    }
    for (const std::string& line : TextLines(content.bytes)) {
        if (text.used == kMaxLines || line.size() > kLongestLine) {
            StopWithMessage(st, "* * * THAT FILE IS TOO LARGE TO EDIT WITH THIS EDITOR * * *  PUSH ENTER ", {}, 1000);
            return false;
        }
        ++text.used;
        text.line(text.used) = FitField(line, kLineWidth);
        ShowLine(st, text, text.used);
    }
    return true;
}

// F9: a blank line at r, the lines from r down moved one row.
void InsertLine(KinwardState& st, TextBuffer& text, int r) {
    if (text.used == kMaxLines && !IsBlank(text.line(kMaxLines))) {
        st.console.beep();
        return;
    }
    for (int n = std::min(text.used, kMaxLines - 1); n >= r; --n) text.line(n + 1) = text.line(n);
    text.line(r) = std::string(kLineWidth, ' ');
    text.used = std::min(text.used + 1, kMaxLines);
    ShowAllLines(st, text);
}

// F7: a blank line in use taken out, the lines after it moved up.
void DeleteBlankLine(KinwardState& st, TextBuffer& text, int& r) {
    if (!IsBlank(text.line(r)) || r > text.used) return;
    if (r == text.used) {
        --text.used;
        if (r > 1) --r;
        return;
    }
    for (int n = r; n < text.used; ++n) text.line(n) = text.line(n + 1);
    text.line(text.used) = std::string(kLineWidth, ' ');
    --text.used;
    ShowAllLines(st, text);
}

// Step 6: line by line until F1.
void EditLines(KinwardState& st, TextBuffer& text) {
    int r = 1;
    for (;;) {
        const FieldExit key = st.editor.edit(r, 2, text.line(r));
        if (!IsBlank(text.line(r)) && r > text.used) text.used = r;
        switch (key) {
            case kExitPrevious: r = std::max(1, r - 1); break;
            case kExitF9: InsertLine(st, text, r); break;
            case kExitAbort: DeleteBlankLine(st, text, r); break;
            case kExitDone: return;
            default: r = std::min(kMaxLines, r + 1); break;
        }
    }
}

// Step 7: lines 1 to the last in use, without trailing blanks, each ended by CR LF.
void WriteBack(KinwardState& st, const std::string& hostPath, TextBuffer& text) {
    Screen& s = st.screen;
    s.blankRow(kRows, st.colours().reversed());
    s.at(kRows, 2, "Writing lines to file ", st.colours().reversed());
    std::string bytes;
    for (int n = 1; n <= text.used; ++n) bytes += RightTrimmed(text.line(n)) + "\r\n";
    if (const Status written = ReplaceWholeFile(hostPath, bytes); !written) {
        st.console.markUnfinished();
        StopWithMessage(st, "* * * THAT FILE COULD NOT BE WRITTEN * * *  PUSH ENTER ", written.reason());
    }
}

}  // namespace

void EditTextFile(KinwardState& st, const std::string& defaultName) {
    ShowInstructions(st);
    std::string name = FitField(defaultName, kFileNameWidth);
    st.editor.edit(3, 12, name);
    name = RightTrimmed(name);
    if (name.empty()) return;
    if (std::optional<std::string> file = LinkedTextFile(name)) name = std::move(*file);

    const ResolvedPath file = st.paths.resolve(name);
    if (!file.ok()) {
        st.screen.timedMessage(15, 6, "  THAT PATH DOES NOT EXIST ", st.colours().formText(), 4000);
        return;
    }
    TextBuffer text;
    if (!ReadIntoBuffer(st, file, text)) return;
    ShowAllLines(st, text);  // the blank lines after the text cover the instructions

    const std::uint8_t bar = st.colours().reversed();
    st.screen.blankRow(kRows, bar);
    st.screen.at(kRows, 2, name, bar);
    st.screen.at(kRows, 33, " F7=delete blank line  F9=insert line  F1=done", bar);
    const TextBuffer asRead = text;
    EditLines(st, text);
    // A file left as it was is not written: its line ends and blanks stay its own.
    if (text != asRead) WriteBack(st, file.hostPath, text);
}

}  // namespace kw
