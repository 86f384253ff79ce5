#include "kinward/reports/report_pages.h"

#include "common/names_dates/fixed_text.h"
#include "common/program/person_selection.h"
#include "kinward/kinward_state.h"

namespace kw {

ReportOutput OpenMenuOutput(ProgramState& st, const PageLengths& pages) { return OpenReportOutput(st, pages); }

Status OutputNotOpened(const ReportOutput& output) {
    return Status::failure(output.channel ? output.channel->error() : "the output was not opened");
}

bool ScreenPagePause(KinwardState& st) {
    Page& page = st.console.page();
    const int row = page.cursorRow;
    const int col = page.cursorCol;
    const std::uint8_t form = st.colours().formText();
    page.put(kRows, 40, "Push Enter to continue or ESC to quit ", form);
    const Key key = st.console.readKey();
    if (key == keys::Esc) return false;
    page.fillRow(kRows, 39, 40, ' ', form);
    page.cursorRow = row;
    page.cursorCol = col;
    return true;
}

void WaitForNextSheet(KinwardState& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.blankRow(kRows, form);
    s.at(kRows, 1, "Insert next page and push <enter> ", form);
    WaitForEnter(st.console);
    s.blankRow(kRows, form);
}

void WaitForEnter(Console& console) {
    while (console.readKey() != keys::Enter) {
    }
}

int ReportPerson(KinwardState& st, const std::string& typed) {
    const int n = LenientNumber(typed.substr(0, 5));
    if (n != 0 || TrimmedLength(typed) <= 2) return n;
    const int picked = PersonPicker(st).pick(typed);
    return picked == 0 ? kNobodyPicked : picked;
}

bool EscWaiting(Console& console) {
    const std::optional<Key> key = console.pollKey();
    return key && *key == keys::Esc;
}

}  // namespace kw
