#pragma once
// The one-line field editor every form types through: a fixed-width field
// at a row and column, edited in place, left by a key whose exit code tells
// the caller what the user wants next. It also records and replays the
// ALT-key texts and shows the character chart.
#include <optional>
#include <string>

#include "common/console/alt_keys.h"
#include "common/console/colours.h"
#include "common/console/display.h"
#include "platform/console.h"

namespace kw {

// Exit codes, as the callers test them.
enum FieldExit : int {
    kExitEnter = 0,     // Enter
    kExitPrevious = 1,  // Up arrow, Shift-TAB
    kExitNext = 2,      // TAB, Down arrow
    kExitDone = 3,      // F1, Ctrl-F1, F10
    kExitF5 = 4,
    kExitF9 = 5,        // F9, PgDn
    kExitAbort = 6,     // F7
    kExitSearch = 7,    // F8
    kExitCtrlA = 8,
    kExitCtrlB = 9,
    kExitF6 = 10,
};

class FieldEditor {
public:
    FieldEditor(Console& console, Display& display, AltKeys& altKeys)
        : console_(console), display_(display), altKeys_(altKeys) {}

    // Edits text in place; its length is the field width. Returns the exit
    // code, also left in exitCode; column holds the cursor's column.
    FieldExit edit(int row, int col, std::string& text);

    Colours colours;
    // The "Push Enter if 1 char" option: false lets a one-character field end
    // as soon as its character is typed.
    bool oneCharNeedsEnter = false;

    FieldExit exitCode = kExitEnter;
    int column = 0;

private:
    struct State;
    // The exit a key makes; none for a key that edits.
    static std::optional<FieldExit> exitFor(Key k);
    void show(const State& s);
    void typeCharacter(State& s, char c, bool replay);
    void backspace(State& s);
    void recordAltKey(State& s);
    void replayAltKey(State& s, const std::string& text);
    void showChart(const State& s);

    Console& console_;
    Display& display_;
    AltKeys& altKeys_;
};

}  // namespace kw
