#pragma once
// Keys written down as a readable text, for a run of a program without a
// terminal (the --keys option):
//
//   # the birthday list of everyone, to a disk file
//   {F9}{F9}{F9}          three presses of F9
//   n{Enter}              text is typed as it stands
//   {Down 3}              a key with a count is pressed that many times
//
// Text is typed character by character, spaces included; characters beyond
// ASCII are typed as their code page 437 character. Line breaks are not keys,
// so a script can be laid out freely. A line whose first character is # is a
// comment. Keys are named in braces, case-blind: {Enter} {Esc} {Tab}
// {Shift-Tab} {Backspace} {Space} {Up} {Down} {Left} {Right} {Home} {End}
// {PgUp} {PgDn} {Ins} {Del} {F1} ... {F10}, with Shift-, Ctrl- or Alt- before
// a function or editing key ({Ctrl-F1} {Alt-F2} {Ctrl-Left}), Alt- before a
// letter, digit, - or = ({Alt-A}; Alt-1 ... Alt-0 are F1 ... F10 as on the
// terminal), Ctrl- before a letter ({Ctrl-C}). {{ types a brace, {#} a #.
// Modified keys mean what the terminal makes of them, stand-ins included.
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace kw {

// One key of a script and the line of the text it was written on.
struct NotedKey {
    Key key;
    int line = 0;
};

struct KeyNotation {
    std::vector<NotedKey> keys;
    // Empty when the whole text was read; else "line N: what is wrong", and
    // keys is empty.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads a whole script (UTF-8 text).
KeyNotation ReadKeyNotation(std::string_view text);

}  // namespace kw
