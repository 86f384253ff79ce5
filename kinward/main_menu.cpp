#include "kinward/main_menu.h"

#include <cctype>
#include <iterator>

#include "common/console/output_channel.h"
#include "kinward/backup.h"
#include "kinward/help_screen.h"
#include "kinward/family_entry.h"
#include "kinward/menu_layout.h"
#include "kinward/print_strings.h"
#include "kinward/program_jump.h"
#include "kinward/reconstruct_index.h"
#include "kinward/reports/ancestor_chart.h"
#include "kinward/reports/group_sheets.h"
#include "kinward/reports/ahnentafel.h"
#include "kinward/reports/name_lists.h"
#include "kinward/reports/word_search.h"
#include "kinward/reports/descendant_report.h"
#include "kinward/reports/tree_chart.h"
#include "kinward/startup.h"
#include "kinward/text_file_editor.h"

namespace kw {

namespace {

constexpr int kItemWidth = 23;

// What the menu key reader returns.
struct MenuKey {
    enum class Kind { Character, Move, Choose, Ignored } kind = Kind::Ignored;
    MenuMove move = MenuMove::Down;  // for Move
    char character = ' ';            // for Character, in capitals
};

// Step 2 of each cycle: a background that clashes with the other colours
// sends the user to the options screen.
bool ColoursAcceptable(KinwardState& st) {
    const Colours& c = st.colours();
    if (ColoursValid(c.form, c.background, c.data)) return true;
    st.console.beep();
    Screen& s = st.screen;
    s.clear();
    s.color(kGreyOnBlack);
    s.newLine();
    s.printLine("INVALID COLOR CHOISES ");
    s.printLine("Background color may not equal form or data color.");
    s.printLine("Background color may not be 8 more nor 8 less than form or data color.");
    s.printLine("If you do not have color, try 7 15 0 on option screen 1");
    st.console.pause(3000);
    s.print("Push Enter ");
    s.readLine();
    return false;
}

void DrawMenu(KinwardState& st) {
    const bool effects = st.options.screenEffects();
    if (effects && st.firstMenu)
        st.display.showImage(ImageId::MainMenu, true, Display::Transition::CurtainOpening, 330);
    else
        st.display.showImage(ImageId::MainMenu, effects, Display::Transition::Dissolve, 170);
    if (effects) st.firstMenu = false;
    const std::uint8_t form = st.colours().formText();
    if (st.dataPath.size() > 3) st.screen.at(20, 4, st.dataPath, form);
    const int counts[] = {st.next.person - 1, st.next.marriage - 1, st.next.message - 1, st.next.location - 1};
    const std::string_view words[] = {"names in file ", "marriages     ", "message lines ", "locations     "};
    for (int i = 0; i < 4; ++i)
        st.screen.at(21 + i, 3, " " + std::to_string(counts[i]) + " " + std::string(words[i]), form);
    // The free-space warning of old DOS versions never shows: the version reported is 5.00.
}

void ShowOutputPanel(KinwardState& st) {
    const std::uint8_t form = st.colours().formText();
    st.screen.at(22, 53, "Output will be sent to", form);
    st.console.page().fillRow(23, 53, 26, ' ', form);
    std::string_view name = st.output.menuName();
    st.screen.at(23, st.output.menuColumn(), name, form);
    st.screen.at(24, 51, "(Press F9 to change output)", form);
}

// The item's normal look: black on white, its letter (the last capital) in red.
void DrawItem(KinwardState& st, MenuSpot spot, bool highlighted) {
    Page& page = st.console.page();
    const std::string text = page.text(spot.row, spot.col, kItemWidth);
    if (highlighted) {
        // White (7) on black: the reverse of the black-on-white items.
        page.put(spot.row, spot.col, text, kGreyOnBlack);
        return;
    }
    page.put(spot.row, spot.col, text, attr(0, 7));
    auto letter = text.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (letter != std::string::npos && st.colours().background != 0)
        page.at(spot.row, spot.col + static_cast<int>(letter)).attr = attr(4, 7);
}

MenuKey ReadMenuKey(KinwardState& st, MenuSpot spot) {
    for (;;) {
        DrawItem(st, spot, true);
        ShowOutputPanel(st);
        st.console.page().cursorShape = CursorShape::Hidden;
        Key k = st.console.readKey();
        if (k == keys::F9) {
            st.output.cycle();
            continue;
        }
        using Kind = MenuKey::Kind;
        MenuKey result;
        if (k == keys::Enter || k == keys::F1) result.kind = Kind::Choose;
        else if (k == keys::Tab || k == keys::Down) result = {Kind::Move, MenuMove::Down};
        else if (k == keys::Up || k == keys::ShiftTab) result = {Kind::Move, MenuMove::Up};
        else if (k == keys::Left) result = {Kind::Move, MenuMove::Left};
        else if (k == keys::Right) result = {Kind::Move, MenuMove::Right};
        else if (k == keys::Home || k == keys::End) result.kind = Kind::Ignored;
        else if (k.isChar()) result = {Kind::Character, MenuMove::Down, static_cast<char>(std::toupper(k.ascii))};
        else continue;  // other extended keys are ignored
        DrawItem(st, spot, false);
        return result;
    }
}

// Steps 6 and 7: keys until a choice is made; returns the chosen letter.
char ReadChoice(KinwardState& st) {
    MenuSpot spot{7, kLeftColumn};
    for (;;) {
        const MenuKey key = ReadMenuKey(st, spot);
        switch (key.kind) {
            case MenuKey::Kind::Move:
                spot = MoveHighlight(spot, key.move);
                continue;
            case MenuKey::Kind::Choose:
                return LetterAt(spot);
            case MenuKey::Kind::Ignored:
                continue;
            case MenuKey::Kind::Character:
                break;
        }
        const bool onMenu = SpotOfLetter(key.character).row != 0;
        if (onMenu && st.options.oneCharNeedsEnter()) {
            spot = SpotOfLetter(key.character);
            continue;
        }
        if (onMenu) return key.character;
        // With Enter needed for one-character choices a stray key does nothing.
        if (!st.options.oneCharNeedsEnter()) st.console.beep();
    }
}

// Step 8: the printer is tested before a printing choice.
void CheckPrinter(KinwardState& st) {
    if (PrinterStatusReady(OutputDevice::printerReady(st.host, st.options.printerPort()))) return;
    st.screen.at(19, 23, "Be sure printer is ready - push Enter ", st.colours().formText());
    st.screen.color(st.colours().formText());
    st.screen.readLine();
    st.screen.blankRow(19, st.colours().formText());
}

void RunOptions(KinwardState& st) {
    static_cast<void>(st.editOptions());  // a failure has been shown
    EnsureOptionsFile(st);
    // A data path that is not there sends the user back to the title.
    if (!Initialise(st)) StartUp(st);
}

}  // namespace

void Stop(KinwardState& st) {
    st.files.close();
    st.display.useProgramPalette(false);
    st.display.showImage(ImageId::Closing, true, Display::Transition::ClosingCurtains, 200);
    st.console.pause(st.console.monochrome() ? 6000 : 2000);
    Page& page = st.console.page();
    page.cursorRow = 24;
    page.cursorCol = 1;
    page.cursorShape = CursorShape::Normal;
    throw ProgramEnd{0};
}

namespace {

void AddFromMenu(KinwardState& st) { RunFamilyEntry(st, FamilyHandover{FamilyHandover::To::Add}); }
void ModifyFromMenu(KinwardState& st) { RunFamilyEntry(st, FamilyHandover{FamilyHandover::To::Modify}); }
void EditTextFileFromMenu(KinwardState& st) { EditTextFile(st, std::string(35, ' ')); }

// One choice of the main menu: its letter, its routine (or its report, which is
// given only the report context), whether it prints (the printer is tested
// first when output goes to it), and whether the data files are opened afresh
// after it.
struct MenuChoice {
    char letter;
    void (*run)(KinwardState&);
    void (*report)(const KinwardReportContext&);
    bool prints;
    bool reopensFiles;
};

// Every choice of the main menu; a report arrives as its row's report.
// Help leaves the files as they were.
constexpr MenuChoice kChoices[] = {
    {'A', AddFromMenu, nullptr, false, true},
    {'M', ModifyFromMenu, nullptr, false, true},
    {'B', Backup, nullptr, false, true},
    {'O', RunOptions, nullptr, false, true},
    {'H', Help, nullptr, false, false},
    {'E', EditTextFileFromMenu, nullptr, false, true},
    {'R', ReconstructIndex, nullptr, false, true},
    {'J', Jump, nullptr, false, true},
    {'S', Stop, nullptr, false, true},
    {'C', nullptr, AncestorChart, true, true},
    {'L', nullptr, Ahnentafel, true, true},
    {'D', nullptr, DescendantReport, true, true},
    {'G', nullptr, GroupSheets, true, true},
    {'T', nullptr, TreeChart, true, true},
    {'N', nullptr, NameLists, true, true},
    {'W', nullptr, WordSearch, true, true},
    {'P', PrintStrings, nullptr, true, true},
};

// The rows stand in the order of the menu's places.
constexpr bool InMenuOrder() {
    if (std::size(kChoices) != kMenuLetters.size()) return false;
    for (std::size_t i = 0; i < kMenuLetters.size(); ++i)
        if (kChoices[i].letter != kMenuLetters[i]) return false;
    return true;
}
static_assert(InMenuOrder(), "one row per menu letter, in the menu's order");

const MenuChoice& ChoiceOf(char letter) { return kChoices[kMenuLetters.find(letter)]; }

}  // namespace

void MainMenu(KinwardState& st) {
    bool reopen = false;
    for (;;) {
        if (reopen) static_cast<void>(st.reopenFilesOrSay());  // a failure has been shown
        reopen = true;
        if (!ColoursAcceptable(st)) {
            RunOptions(st);
            continue;
        }
        DrawMenu(st);
        // The menu gives only letters it shows.
        const MenuChoice& choice = ChoiceOf(ReadChoice(st));
        if (choice.prints && st.output.kind() == OutputDevice::Kind::Printer) CheckPrinter(st);
        if (choice.report)
            choice.report(ReportContextOf(st));
        else
            choice.run(st);
        reopen = choice.reopensFiles;
    }
}

}  // namespace kw
