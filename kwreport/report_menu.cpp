#include "kwreport/report_menu.h"

#include <array>
#include <cctype>

#include "kwreport/cards.h"
#include "kwreport/indented_report.h"
#include "kwreport/register_report.h"
#include "kwreport/sorted_index.h"
#include "kwreport/startup.h"

namespace kw {

namespace {

constexpr int kChoiceRow = 15;
constexpr int kChoiceColumn = 50;

// The report the menu runs for a choice (given only the report context), and
// whether the data files are opened again after it.
struct MenuChoice {
    char letter;
    void (*run)(const KwReportContext&);
    bool reopenFiles;
};

constexpr std::array<MenuChoice, 4> kChoices{{
    {'R', RegisterReport, true},
    {'I', IndentedReport, true},
    {'3', ThreeByFiveCards, false},
    {'P', SortedIndexFromMenu, true},
}};

// Steps 1 to 3: the fixed text and the record counts.
void DrawMenu(KwReportState& st) {
    st.display.drawImage(ImageId::ReportMenu);
    const std::uint8_t form = st.colours().formText();
    const int counts[] = {st.next.person - 1, st.next.marriage - 1, st.next.message - 1, st.next.location - 1};
    const std::string_view words[] = {"names in file", "marriages", "message lines", "locations"};
    for (int i = 0; i < 4; ++i) st.screen.at(21 + i, 3, " " + std::to_string(counts[i]) + " " + std::string(words[i]), form);
}

// Step 4: where the output goes.
void ShowOutputPanel(KwReportState& st) {
    const std::uint8_t form = st.colours().formText();
    st.screen.at(22, 53, "Output will be sent to", form);
    st.console.page().fillRow(23, 50, 30, ' ', form);
    st.screen.at(23, st.output.menuColumn(), st.output.menuName(), form);
    st.screen.at(24, 51, "(Press F9 to change output)", form);
}

// Step 5: a one-character field until a known choice is typed.
char ReadChoice(KwReportState& st) {
    for (;;) {
        ShowOutputPanel(st);
        std::string answer = " ";
        if (st.editor.edit(kChoiceRow, kChoiceColumn, answer) == kExitF9) {
            st.output.cycle();
            continue;
        }
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
        if (c == 'S' || c == 'O') return c;
        for (const MenuChoice& choice : kChoices)
            if (choice.letter == c) return c;
        st.console.beep();
    }
}

void RunOptions(KwReportState& st) {
    // The file is read again first: the screens show what is on disk.
    if (OptionsResult loaded = LoadOptions(st.programFile(kOptionsFileName)); loaded.ok()) st.options = loaded.options;
    static_cast<void>(st.editOptions());  // a failure has been shown
    LoadAndOpen(st);
}

}  // namespace

void StopReports(KwReportState& st) {
    Page& page = st.console.page();
    page.cursorRow = kRows;
    page.cursorCol = 1;
    st.files.close();
    st.display.useProgramPalette(false);
    st.display.drawOffscreen(true);
    st.display.drawImage(ImageId::ReportClosing);
    st.display.drawOffscreen(false);
    st.display.transition(Display::Transition::ClosingCurtains, 200);
    st.console.pause(st.console.monochrome() ? 6000 : 2000);
    st.colours() = Colours{7, 0, 7};
    page.cursorRow = 24;
    page.cursorCol = 1;
    page.cursorShape = CursorShape::Normal;
    throw ProgramEnd{0};
}

void ReportMenu(KwReportState& st) {
    for (;;) {
        DrawMenu(st);
        const char letter = ReadChoice(st);
        if (letter == 'S') StopReports(st);
        if (letter == 'O') {
            RunOptions(st);
            continue;
        }
        for (const MenuChoice& choice : kChoices) {
            if (choice.letter != letter) continue;
            choice.run(ReportContextOf(st));
            if (choice.reopenFiles) static_cast<void>(st.reopenFilesOrSay());  // a failure has been shown
        }
    }
}

}  // namespace kw
