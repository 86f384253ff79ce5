/*
 * Edits a person's message lines on the lower form and saves them through the data file set.
 * Existing lines are read by their stored message numbers, and empty slots show as blank lines.
 * The editor walks the lines with the 1-based position p. F5 opens the text-file editor on the
 * linked file, after which the files are reopened. Saving repeats until it succeeds or the user
 * declines a retry, then pauses one second.
 */
#include "kinward/message_lines.h"

#include "common/console/prompt_line.h"
#include "kinward/family_form.h"
#include "kinward/text_file_editor.h"

namespace kw {

namespace {

constexpr int kLines = static_cast<int>(PersonRecord::kMessageSlots);
constexpr std::size_t kFileNameWidth = 35;

// Checks the lines from 0-based index p on, that is, every line after the 1-based line p.
bool LaterLinesBlank(const std::array<std::string, PersonRecord::kMessageSlots>& lines, int p) {
    for (int i = p; i < kLines; ++i)
        if (!IsBlank(lines[static_cast<std::size_t>(i)])) return false;
    return true;
}

void OpenLinkedFile(KinwardState& st, const std::array<std::string, PersonRecord::kMessageSlots>& lines) {
    const Page saved = st.display.saveScreen();
    EditTextFile(st, LinkedTextFileName(lines));
    st.display.restoreScreen(saved);
    // The editor borrows the name index's file; the set is opened again.
    static_cast<void>(st.reopenFilesOrSay());  // a failure has been shown
}

}  // namespace

// The first line that LinkedTextFile accepts wins; its name is fitted to 35 characters.
std::string LinkedTextFileName(const std::array<std::string, PersonRecord::kMessageSlots>& lines) {
    for (const std::string& line : lines)
        if (const std::optional<std::string> file = LinkedTextFile(line)) return FitField(*file, kFileNameWidth);
    return std::string(kFileNameWidth, ' ');
}

FileResult EditMessageLines(KinwardState& st, PersonRecord& person, MessageLinesMode mode) {
    const int firstRow = mode == MessageLinesMode::AddFamily ? 18 : 17;
    if (mode == MessageLinesMode::AddFamily) st.screen.at(17, 12, "Message lines for", st.colours().formText());
    PromptLine(st.screen, st.editor, st.colours().reversed())
        .show("Push \x18 or \x19 to change lines,  F5 to edit text file,  F1 if done with messages.");

    std::array<std::string, PersonRecord::kMessageSlots> lines;
    for (int i = 0; i < kLines; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const int n = person.messages[slot].value();
        // A slot value of 0 means no line, shown as blanks of the message width.
        lines[slot] = n == 0 ? std::string(MessageRecord::kTextWidth, ' ') : st.files.readMessage(n).text;
        st.screen.at(firstRow + i, 2, lines[slot], st.colours().dataText());
    }

    int p = 1;
    for (;;) {
        std::string& line = lines[static_cast<std::size_t>(p - 1)];
        const FieldExit code = st.editor.edit(firstRow + p - 1, 2, line);
        const bool movesOn = code != kExitPrevious && code != kExitDone && code != kExitF5;
        if (IsBlank(line) && movesOn && (p == kLines || LaterLinesBlank(lines, p))) break;
        if (code == kExitPrevious) {
            p = std::max(1, p - 1);
        } else if (code == kExitDone) {
            break;
        } else if (code == kExitF5) {
            OpenLinkedFile(st, lines);
        } else if (++p > kLines) {
            break;
        }
    }

    // The lines reach the disk before the person who links them is written.
    FileResult result;
    for (;;) {
        result = st.files.saveMessageLines(person, lines);
        if (result.beep) st.console.beep();
        // A flush failure is folded into the save's status, so a retry covers both.
        result.status.update(st.files.flush());
        if (result.ok() || !TryAgainAfter(st, result.status.reason())) break;
    }
    st.console.pause(1000);
    return result;
}

}  // namespace kw
