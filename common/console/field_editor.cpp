/*
 * Edits a fixed-width text field in place on the console: edit() loops reading keys, redraws the
 * field through show(), and hands each key either to an editing helper or, through exitFor(), to
 * an exit that ends the loop. A State built for each call refers to the caller's string and
 * carries the cursor position, insert mode, the copy Esc keeps for undo and the screen saved under
 * the character chart. Every editing step keeps the string at the field's width. On leaving, the
 * exit code and cursor column are left in the public members and the field is redrawn in the data
 * colour.
 */
#include "common/console/field_editor.h"

#include <algorithm>

#include "common/names_dates/fixed_text.h"

namespace kw {

// Per-call editing state: pos is the 1-based cursor position, where width + 1 means past the last
// character, and ended asks the loop to stop after a typed character.
struct FieldEditor::State {
    int row;
    int col;
    std::string& text;
    int width;
    int pos = 1;  // 1..width + 1
    bool insert = false;
    std::string undo;
    bool chartShowing = false;
    Page underChart;
    bool ended = false;
};

namespace {

bool AllBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// These scan codes map to slots 1 to 35, since callers subtract 15 from them.
bool IsAltSlotKey(Key k) { return k.isExtended() && k.scan >= 16 && k.scan <= 50; }

}  // namespace

std::optional<FieldExit> FieldEditor::exitFor(Key k) {
    if (k == keys::Enter) return kExitEnter;
    if (k == keys::Up || k == keys::ShiftTab) return kExitPrevious;
    if (k == keys::Tab || k == keys::Down) return kExitNext;
    if (k == keys::F1 || k == keys::CtrlF1 || k == keys::F10) return kExitDone;
    if (k == keys::F5) return kExitF5;
    if (k == keys::F9 || k == keys::PgDn) return kExitF9;
    if (k == keys::F7) return kExitAbort;
    if (k == keys::F8) return kExitSearch;
    // Ctrl-A and Ctrl-B are matched on the ASCII code alone, so any key carrying that code exits,
    // whatever its scan code.
    if (k.ascii == keys::CtrlA.ascii) return kExitCtrlA;
    if (k.ascii == keys::CtrlB.ascii) return kExitCtrlB;
    if (k == keys::F6) return kExitF6;
    return std::nullopt;
}

void FieldEditor::show(const State& s) {
    Page& p = console_.page();
    // The bottom row uses the form colour and other rows the editing colour; the cursor is held to
    // the last screen column when pos stands past a field that ends there.
    p.put(s.row, s.col, s.text, s.row == kRows ? colours.formText() : colours.editing());
    p.cursorRow = s.row;
    p.cursorCol = std::min(s.col + s.pos - 1, kColumns);
    p.cursorShape = s.insert ? CursorShape::Block : CursorShape::Normal;
}

void FieldEditor::typeCharacter(State& s, char c, bool replay) {
    if (s.pos > s.width) {
        console_.beep();
        return;
    }
    auto at = static_cast<std::size_t>(s.pos - 1);
    // Insert shifts the rest right and drops the last character, so it needs a blank there and
    // refuses at the last position: width 5, "AB   ", pos 2 and 'X' give "AXB  " at pos 3.
    // Replayed text always overwrites.
    if (s.insert && !replay) {
        if (s.text.back() != ' ' || s.pos == s.width) {
            console_.beep();
            return;
        }
        s.text.insert(at, 1, c);
        s.text.pop_back();
        ++s.pos;
        return;
    }
    s.text[at] = c;
    ++s.pos;
    // Only a typed character ends a one-character field; a replayed one does not.
    if (!replay && s.width == 1 && !oneCharNeedsEnter) s.ended = true;
}

void FieldEditor::backspace(State& s) {
    if (s.pos == 1) return;
    auto at = static_cast<std::size_t>(s.pos - 1);
    // With anything non-blank at or after the cursor, the rest shifts left and a blank pads the
    // end, so "ABC  " at pos 2 becomes "BC   " at pos 1; otherwise the character before the cursor
    // is just blanked.
    bool textFollows = at < s.text.size() && !AllBlank(s.text.substr(at));
    if (textFollows) {
        s.text.erase(at - 1, 1);
        s.text.push_back(' ');
    } else {
        s.text[at - 1] = ' ';
    }
    --s.pos;
}

void FieldEditor::recordAltKey(State& s) {
    Page& p = console_.page();
    std::uint8_t normal = s.row == kRows ? colours.formText() : colours.editing();
    // While the next key is read, the field is drawn with the attribute's top bit set; afterwards
    // it is redrawn in its normal colour.
    p.put(s.row, s.col, s.text, static_cast<std::uint8_t>(normal | 0x80));
    Key k = console_.readKey();
    p.put(s.row, s.col, s.text, normal);
    const int used = static_cast<int>(TrimmedLength(s.text));
    if (k == keys::AltEquals) {
        altKeys_.recordTemporary(s.text.substr(0, static_cast<std::size_t>(used)));
    } else if (IsAltSlotKey(k)) {
        // Blanks typed after the text belong to it when the cursor stands past them.
        int length = s.pos - 1 > used ? s.pos - 1 : used;
        // The text is kept for this run; the bell says the file did not take it.
        if (!altKeys_.record(k.scan - 15, s.text.substr(0, static_cast<std::size_t>(length)))) console_.beep();
    } else {
        // Any other key cancels recording with the bell.
        console_.beep();
    }
}

void FieldEditor::replayAltKey(State& s, const std::string& text) {
    // Replay stops with the bell at the field's end and drops the rest of the text.
    for (char c : text) {
        if (s.pos > s.width) {
            console_.beep();
            return;
        }
        typeCharacter(s, c, true);
    }
}

void FieldEditor::showChart(const State& s) {
    const int cursorColumn = s.col + s.pos - 1;
    display_.shadowOn(0x08, 2);
    // The chart goes to column 5 when the cursor is right of column 40, else to column 47, which
    // keeps it clear of the cursor.
    display_.drawImage(ImageId::CharacterChart, 1, cursorColumn > 40 ? 5 : 47);
    display_.shadowOff();
}

FieldExit FieldEditor::edit(int row, int col, std::string& text) {
    // An empty string becomes one blank, so the field has width 1 and pos 1 indexes a real
    // character.
    if (text.empty()) text.assign(1, ' ');
    State s{row, col, text, static_cast<int>(text.size()), 1, false, {}, false, {}, false};
    exitCode = kExitEnter;
    for (;;) {
        if (!s.chartShowing) show(s);
        Key k = console_.readKey();
        // While the chart shows, the field is not redrawn. The next key restores the screen
        // beneath the chart; Enter, Esc or Alt-F2 only dismiss it, and any other key is then
        // handled as usual.
        if (s.chartShowing) {
            display_.restoreScreen(s.underChart);
            s.chartShowing = false;
            if (k == keys::Enter || k == keys::Esc || k == keys::AltF2) continue;
        }
        // Codes from 31 up are typed as characters; smaller ones fall through to the named keys.
        if (k.ascii >= 31) {
            typeCharacter(s, static_cast<char>(k.ascii), false);
            if (s.ended) break;
            continue;
        }
        if (k == keys::Backspace) {
            backspace(s);
        } else if (k == keys::Del) {
            if (s.pos <= s.width) {
                s.text.erase(static_cast<std::size_t>(s.pos - 1), 1);
                s.text.push_back(' ');
            }
        } else if (k == keys::Esc) {
            // Esc blanks the field and keeps its text for undo; a second Esc on a field that is
            // still blank brings that text back. Either way the cursor goes home.
            if (!AllBlank(s.text) || s.undo.empty()) {
                s.undo = s.text;
                s.text.assign(static_cast<std::size_t>(s.width), ' ');
            } else {
                s.text = s.undo;
                s.undo.clear();
            }
            s.pos = 1;
        } else if (k == keys::Home) {
            s.pos = 1;
        } else if (k == keys::End) {
            int used = static_cast<int>(TrimmedLength(s.text));
            // End puts the cursor after the used text but never past the last position: with width
            // 5, used 3 gives pos 4 and used 5 gives pos 5.
            s.pos = used == 0 ? 1 : std::min(used + 1, s.width);
        } else if (k == keys::Left) {
            if (s.pos > 1) --s.pos;
        } else if (k == keys::Right) {
            if (s.pos <= s.width) ++s.pos;
        } else if (k == keys::Ins) {
            s.insert = !s.insert;
        } else if (k == keys::AltF2) {
            s.underChart = display_.saveScreen();
            showChart(s);
            s.chartShowing = true;
        } else if (k == keys::AltF10) {
            recordAltKey(s);
        } else if (k == keys::AltEquals) {
            replayAltKey(s, altKeys_.temporaryText());
        } else if (IsAltSlotKey(k)) {
            replayAltKey(s, altKeys_.text(k.scan - 15));
        } else if (const std::optional<FieldExit> code = exitFor(k)) {
            exitCode = *code;
            break;
        } else if (k == keys::Unmappable) {
            console_.beep();  // a character the field cannot hold
        }
    }
    // The cursor's screen column on leaving: col 26 and pos 4 give 29.
    column = col + s.pos - 1;
    Page& p = console_.page();
    p.cursorShape = CursorShape::Hidden;
    p.put(row, col, text, row == kRows ? colours.reversed() : colours.dataText());
    return exitCode;
}

}  // namespace kw
