/*
 * Opens a descendant report's output and asks for its starting person, checking the printer before
 * a printer output is opened. Each pass of the person question opens the output afresh, so a name
 * search that picks nobody starts over with a new output. Every other ending returns the output
 * that pass opened, with person 0 when the report should not run.
 */
#include "kwreport/report_start.h"

#include "common/program/person_selection.h"
#include "kwreport/report_text.h"

namespace kw {

namespace {
constexpr int kPersonRow = 2;
constexpr int kPersonColumn = 25;
constexpr int kNameWidth = 40;
}  // namespace

void WaitForPrinter(const KwReportContext& st) {
    if (PrinterStatusReady(OutputDevice::printerReady(st.host, st.options.printerPort()))) return;
    const std::uint8_t colour = st.colours().formText();
    st.screen.at(20, 24, "Be sure printer is ready - push Enter ", colour);
    while (st.console.readKey() != keys::Enter) {
    }
    st.console.page().fillRow(20, 24, kColumns - 23, ' ', colour);
}

ReportOutput OpenKwReportOutput(const KwReportContext& st) {
    if (st.output.kind() == OutputDevice::Kind::Printer) WaitForPrinter(st);
    return OpenReportOutput(st, PageLengths{});
}

StartingPerson AskDescendantsOf(const KwReportContext& st) {
    for (;;) {
        StartingPerson start{OpenKwReportOutput(st), 0};
        if (!start.output.ok()) return start;
        Screen& s = st.screen;
        const std::uint8_t colour = st.colours().formText();
        s.clear(colour);
        s.at(kPersonRow, 1, std::string(st.output.actionWord()) + " Descendants of: ", colour);
        std::string typed(kNameWidth, ' ');
        st.editor.edit(kPersonRow, kPersonColumn, typed);
        // Emptied before the answer is checked, so a refused or empty answer also leaves the index
        // empty.
        st.pageIndex.clear();
        const std::string text = Trimmed(typed);
        if (text.empty()) return start;
        int n = AnswerNumber(text);
        // A typed name reads as 0, so "Smith" goes to the picker, while a two-character "ab" or a
        // typed 0 falls through as an invalid number.
        if (n == 0 && text.size() > 2) {
            n = st.picker(PickerStyle::Report).pick(text);
            if (n == 0) continue;
        }
        if (n < 1 || n > st.next.person - 1) {
            st.screen.at(kPersonRow + 2, 35, "INVALID NUMBER", colour);
            st.console.pause(2000);
            return start;
        }
        const PersonRecord person = st.files.readPerson(n);
        s.at(kPersonRow, kPersonColumn, person.name, st.colours().dataText());
        if (person.spouses[0].none()) {
            s.at(kPersonRow + 1, 1, "This person has no spouse or children to print", colour);
            st.console.pause(4000);
            return start;
        }
        start.person = n;
        return start;
    }
}

}  // namespace kw
