#pragma once
// Terminal input to PC keys.
//
// The terminal library hands over input one unit at a time: a typed character
// (control characters included) or a key it recognised from the terminal's
// description, named as the library names it ("KEY_F(25)", "KEY_HOME",
// "kLFT5"). Everything it did not recognise arrives as plain characters, so
// escape sequences unknown to the terminal description are parsed here
// (xterm style: ESC [ params final, ESC O final) and unknown ones are
// discarded whole.
//
// ALT arrives as ESC followed by the key. Right after an ESC one look at what
// is already queued tells ALT+key from a lone Esc: the terminal library has
// waited its short escape delay before handing the ESC over.
//
// Keys terminals or desktops often keep for themselves have stand-ins:
//   ALT+1 ... ALT+9, ALT+0   F1 ... F9, F10 (as in Midnight Commander)
//   Shift-F1                 Ctrl-F1
//   Shift-F2 or Ctrl-F2      ALT-F2 (the character chart)
//   Shift-F10 or Ctrl-F10    ALT-F10 (record an ALT-key text)
// ESC followed at once by a function key (what some terminals send for
// ALT+function key) is ALT with that key.
#include <deque>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace kw {

// One unit of terminal input: a typed character, or a recognised key by name.
struct TermInput {
    char32_t ch = 0;
    std::string keyName;  // not empty for a recognised key

    static TermInput character(char32_t c) { return TermInput{c, {}}; }
    static TermInput named(std::string name) { return TermInput{0, std::move(name)}; }
    bool isNamed() const { return !keyName.empty(); }
};

class TermInputSource {
public:
    virtual ~TermInputSource() = default;
    // The next unit, waiting up to timeoutMs (-1: as long as it takes, 0: only
    // what is already queued). May come back empty before the time is up
    // (after a window resize, say); callers ask again.
    virtual std::optional<TermInput> read(int timeoutMs) = 0;
};

class KeyDecoder {
public:
    // The next key, waiting up to timeoutMs for the first unit. Empty when
    // nothing came or what came is no PC key (an unknown sequence, a
    // character the code page lacks).
    std::optional<Key> next(TermInputSource& in, int timeoutMs);

private:
    std::optional<TermInput> take(TermInputSource& in, int timeoutMs);
    std::optional<Key> afterEscape(TermInputSource& in);
    // The rest of an ESC [ or ESC O sequence; extraMods come from an ESC before it.
    std::optional<Key> sequence(TermInputSource& in, char introducer, int extraMods);

    // Units read ahead that belong to the next key.
    std::deque<TermInput> pending_;
};

// The software Caps Lock: typed letters change case when it is on.
Key WithCapsLock(Key k, bool capsLock);

}  // namespace kw
