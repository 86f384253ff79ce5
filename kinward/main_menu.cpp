#include "kinward/main_menu.h"

#include <cctype>

#include "common/console/output_channel.h"
#include "common/settings/options_screens.h"
#include "kinward/backup.h"
#include "kinward/help_screen.h"
#include "kinward/family_entry.h"
#include "kinward/menu_layout.h"
#include "kinward/print_strings.h"
#include "kinward/program_jump.h"
#include "kinward/reconstruct_index.h"
#include "kinward/startup.h"
#include "kinward/text_file_editor.h"

namespace kw {

namespace {

constexpr int kItemWidth = 23;

// What the menu key reader returns.
struct MenuKey {
    int code = 0;  // 7 Enter, 2 Down, 1 Up, 4 Left, 6 Right, 10 Home, 11 End, 3 F1, 0 a character
    char character = ' ';
};

void notice(KinwardState& st, std::string_view text) {
    st.screen.timedMessage(kRows, 1, text, st.colours().reversed(), 2000);
}

// Step 2 of each cycle: a background that clashes with the other colours
// sends the user to the options screen.
bool coloursAcceptable(KinwardState& st) {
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

void drawMenu(KinwardState& st) {
    const bool effects = st.options.screenEffects() == 1;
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

void showOutputPanel(KinwardState& st) {
    const std::uint8_t form = st.colours().formText();
    st.screen.at(22, 53, "Output will be sent to", form);
    st.console.page().fillRow(23, 53, 26, ' ', form);
    std::string_view name = st.output.menuName();
    st.screen.at(23, st.output.menuColumn(), name, form);
    st.screen.at(24, 51, "(Press F9 to change output)", form);
}

// The item's normal look: black on white, its letter (the last capital) in red.
void drawItem(KinwardState& st, MenuSpot spot, bool highlighted) {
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

MenuKey readMenuKey(KinwardState& st, MenuSpot spot) {
    for (;;) {
        drawItem(st, spot, true);
        showOutputPanel(st);
        st.console.page().cursorShape = CursorShape::Hidden;
        Key k = st.console.readKey();
        if (k == keys::F9) {
            st.output.cycle();
            continue;
        }
        MenuKey result;
        if (k == keys::Enter) result.code = 7;
        else if (k == keys::Tab || k == keys::Down) result.code = 2;
        else if (k == keys::Up || k == keys::ShiftTab) result.code = 1;
        else if (k == keys::Left) result.code = 4;
        else if (k == keys::Right) result.code = 6;
        else if (k == keys::Home) result.code = 10;
        else if (k == keys::End) result.code = 11;
        else if (k == keys::F1) result.code = 3;
        else if (k.isChar()) result.character = static_cast<char>(std::toupper(k.ascii));
        else continue;  // other extended keys are ignored
        drawItem(st, spot, false);
        return result;
    }
}

// Steps 6 and 7: keys until a choice is made; returns the chosen letter.
char readChoice(KinwardState& st) {
    MenuSpot spot{7, kLeftColumn};
    for (;;) {
        MenuKey key = readMenuKey(st, spot);
        switch (key.code) {
            case 1: case 2: case 4: case 6:
                spot = MoveHighlight(spot, key.code);
                continue;
            case 7: case 3:
                return LetterAt(spot);
            case 10: case 11:
                continue;
            default:
                break;
        }
        const bool onMenu = SpotOfLetter(key.character).row != 0;
        if (onMenu && st.options.oneCharNeedsEnter() == 1) {
            spot = SpotOfLetter(key.character);
            continue;
        }
        if (onMenu) return key.character;
        // With Enter needed for one-character choices a stray key does nothing.
        if (st.options.oneCharNeedsEnter() != 1) st.console.beep();
    }
}

// Step 8: the printer is tested before a printing choice.
void checkPrinter(KinwardState& st) {
    if (PrinterStatusReady(OutputDevice::printerReady(st.host, st.options.printerPort()))) return;
    st.screen.at(19, 23, "Be sure printer is ready - push Enter ", st.colours().formText());
    st.screen.color(st.colours().formText());
    st.screen.readLine();
    st.screen.blankRow(19, st.colours().formText());
}

void runOptions(KinwardState& st) {
    OptionsScreens(st.console, st.display, st.editor, st.host, st.options, st.programFile(kOptionsFileName));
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

void MainMenu(KinwardState& st) {
    bool reopen = false;
    for (;;) {
        if (reopen) st.reopenFilesOrSay();
        reopen = true;
        if (!coloursAcceptable(st)) {
            runOptions(st);
            continue;
        }
        drawMenu(st);
        const char choice = readChoice(st);
        if (std::string_view("CLDGTNWP").find(choice) != std::string_view::npos &&
            st.output.kind() == OutputDevice::Kind::Printer)
            checkPrinter(st);
        switch (choice) {
            case 'S':
                Stop(st);
            case 'A':
                RunFamilyEntry(st, FamilyHandover{FamilyHandover::To::Add});
                break;
            case 'M':
                RunFamilyEntry(st, FamilyHandover{FamilyHandover::To::Modify});
                break;
            case 'O':
                runOptions(st);
                break;
            case 'B':
                Backup(st);
                break;
            case 'H':
                Help(st);
                break;
            case 'E':
                EditTextFile(st, std::string(35, ' '));
                st.reopenFilesOrSay();
                break;
            case 'R':
                ReconstructIndex(st);
                break;
            case 'J':
                Jump(st);
                break;
            case 'P':
                PrintStrings(st);
                break;
            default:
                notice(st, " That choice is not available in this version.  ");
                break;
        }
        // Help leaves the files as they were; the editor's choice reopened them already.
        if (choice == 'H' || choice == 'E') reopen = false;
    }
}

}  // namespace kw
