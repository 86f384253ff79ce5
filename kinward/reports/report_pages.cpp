/*
 * Helpers that the lists call around their output: opening the output and giving the reason it
 * failed, the page-end pauses, reading the person prompt, and checking for Esc between lines.
 */
#include "kinward/reports/report_pages.h"

#include "common/names_dates/fixed_text.h"
#include "common/program/person_selection.h"
#include "common/reports/page_pause.h"
#include "kinward/reports/kinward_report_context.h"

namespace kw {

ReportOutput OpenMenuOutput(const ReportContext& st, const PageLengths& pages) { return OpenReportOutput(st, pages); }

Status OutputNotOpened(const ReportOutput& output) {
    return Status::failure(output.channel ? output.channel->error() : "the output was not opened");
}

PageEnd ListPageEnd(const KinwardReportContext& st) {
    return {ContinueOrQuit(st.colours().formText()),
            InsertNextPage(st.colours().formText(),
                           {.answer = PagePause::Answer::Enter, .afterwards = PagePause::Afterwards::BlankRow})};
}

int ReportPerson(const KinwardReportContext& st, const std::string& typed) {
    const int n = LenientNumber(typed.substr(0, 5));
    // A nonzero number, or an answer of at most 2 trimmed characters, is returned as read, so a
    // blank answer gives 0 without the picker.
    if (n != 0 || TrimmedLength(typed) <= 2) return n;
    const int picked = st.picker().pick(typed);
    // The picker's 0 becomes -1, so callers can tell "nobody picked" from a typed 0.
    return picked == 0 ? kNobodyPicked : picked;
}

bool EscWaiting(Console& console) {
    const std::optional<Key> key = console.pollKey();
    return key && *key == keys::Esc;
}

}  // namespace kw
