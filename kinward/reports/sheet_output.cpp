#include "kinward/reports/sheet_output.h"

#include "common/program/person_selection.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {
constexpr int kOverprintBackspaces = 200;
}  // namespace

bool CanOverprint(const Options& options, DeviceKind device) {
    return device != DeviceKind::DiskWithoutCodes && (options.crWithoutLf() || options.canBackspace());
}

bool CanBackspace(const Options& options, DeviceKind device) {
    return device != DeviceKind::DiskWithoutCodes && options.canBackspace();
}

std::string OverprintReturn(const Options& options) {
    return options.crWithoutLf() ? std::string("\r") : std::string(kOverprintBackspaces, '\b');
}

bool PauseForNextPage(KinwardState& st) {
    Page& page = st.console.page();
    const int row = page.cursorRow, col = page.cursorCol;
    st.console.pollKey();
    st.screen.at(23, 22, "Insert next page and push Enter (or Esc to quit)", st.colours().formText());
    const Key k = st.console.readKey();
    page.fillRow(23, 22, 50, ' ', st.colours().formText());
    page.cursorRow = row;
    page.cursorCol = col;
    return k != keys::Esc;
}

void WriteInterruption(KinwardState& st, ReportWriter& out) {
    if (st.output.kind() != DeviceKind::Printer) return;
    out.endLine();
    out.line(" - Printout interrupted -");
    out.formFeed();
}

PersonAnswer ReadPersonAnswer(KinwardState& st, std::string_view answer, const std::function<void()>& beforePicker) {
    const std::string typed(answer.substr(0, TrimmedLength(answer)));
    if (typed.empty()) return {};
    const int number = LenientNumber(std::string_view(typed).substr(0, 5));
    if (number != 0 || typed.size() <= 2) return {PersonAnswer::Kind::Number, number};
    if (beforePicker) beforePicker();
    const int picked = PersonPicker(st).pick(typed);
    if (picked == 0) return {PersonAnswer::Kind::AskAgain, 0};
    return {PersonAnswer::Kind::Number, picked};
}

PersonAnswer AskPerson(KinwardState& st, int row, int col, int width, const std::function<void()>& beforePicker) {
    std::string typed(static_cast<std::size_t>(width), ' ');
    st.editor.edit(row, col, typed);
    return ReadPersonAnswer(st, typed, beforePicker);
}

}  // namespace kw
