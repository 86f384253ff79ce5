/*
 * Pieces that the ancestor charts and the group sheets share: whether the output can overprint,
 * the pause between sheets, the interruption trailer, and the person prompt. AskPerson edits a
 * blank field and passes the text to ReadPersonAnswer, which decides between a number, asking
 * again, and ending the run.
 */
#include "kinward/reports/sheet_output.h"

#include "common/program/person_selection.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

bool CanOverprint(const Options& options, DeviceKind device) {
    // A disk file without codes is left out whatever the printer options say.
    return device != DeviceKind::DiskWithoutCodes && (options.crWithoutLf() || options.canBackspace());
}

PagePause NextSheetOrQuit(const KinwardReportContext& st) {
    PagePause pause = InsertNextPageOrQuit(st.colours().formText());
    pause.dropTypedKey = true;
    return pause;
}

void WriteInterruption(ReportWriter& out) {
    // Only a paper layout gets the trailer; a screen is left as it stands.
    if (!out.layout().paper) return;
    out.endLine();
    out.line(" - Printout interrupted -");
    out.formFeed();
}

PersonAnswer ReadPersonAnswer(const KinwardReportContext& st, std::string_view answer, const std::function<void()>& beforePicker) {
    const std::string typed(answer.substr(0, TrimmedLength(answer)));
    if (typed.empty()) return {};
    const int number = LenientNumber(std::string_view(typed).substr(0, 5));
    // An answer of 1 or 2 characters is returned as the number read, even when that is 0, so the
    // picker is never called for it.
    if (number != 0 || typed.size() <= 2) return {PersonAnswer::Kind::Number, number};
    // Runs only when the picker is about to search, never for a number.
    if (beforePicker) beforePicker();
    const int picked = st.picker().pick(typed);
    // The picker's 0 means nobody was chosen, so the prompt is asked again rather than ending the
    // run.
    if (picked == 0) return {PersonAnswer::Kind::AskAgain, 0};
    return {PersonAnswer::Kind::Number, picked};
}

PersonAnswer AskPerson(const KinwardReportContext& st, int row, int col, int width, const std::function<void()>& beforePicker) {
    std::string typed(static_cast<std::size_t>(width), ' ');
    st.editor.edit(row, col, typed);
    return ReadPersonAnswer(st, typed, beforePicker);
}

}  // namespace kw
