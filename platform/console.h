#pragma once
// The console: the visible text page, the keyboard, the bell and the clock.
// Every timed pause goes through here, so a headless console can run a whole
// program in no real time.
#include <optional>
#include <string_view>

#include "platform/keys.h"
#include "platform/page.h"

namespace kw {

class Console {
public:
    virtual ~Console() = default;

    // The visible page. Routines write into it; the backend shows it.
    Page& page() { return page_; }
    const Page& page() const { return page_; }

    // Shows the page as it stands now (the terminal redraws what changed).
    virtual void present() = 0;
    // Waits for one key, showing the page first.
    virtual Key readKey() = 0;
    // A key if one is waiting, without waiting.
    virtual std::optional<Key> pollKey() = 0;
    // Pauses up to ms milliseconds; a key pressed meanwhile ends the pause
    // and is consumed. Returns true when a key ended it.
    virtual bool pause(int ms) = 0;
    // The same pause, telling which key ended it (none when the time ran out).
    virtual std::optional<Key> pauseForKey(int ms) = 0;
    // Waits up to ms milliseconds for a key: when one comes and it is
    // `wanted` it is taken and the answer is true; any other key is left to
    // be read next.
    virtual bool takeIfNext(Key wanted, int ms) = 0;
    // A short uninterruptible delay between the steps of a screen transition.
    virtual void delay(int ms) = 0;
    virtual void beep() = 0;
    // The PC speaker's tone; here a bell as well.
    virtual void tone(int hz, int ms) = 0;
    // True on a display without colours (the monochrome adapter's place).
    virtual bool monochrome() const = 0;
    // Hands the terminal back to the user (for a shell or another program):
    // its screen cleared, firstLine (code page text; may be empty) on the top
    // row and the cursor on the next. resume() takes the terminal again.
    virtual void suspend(std::string_view firstLine) { static_cast<void>(firstLine); }
    virtual void resume() {}

    // A message the program shows on its message rows: a refusal, a notice,
    // a failure (code-page text). Nobody watches the screen of a run from a
    // script of keys; such a run passes its messages on.
    virtual void message(std::string_view text) { static_cast<void>(text); }
    // Something the user asked for did not finish: a report, a list, a save.
    void markUnfinished() { unfinished_ = true; }
    bool unfinished() const { return unfinished_; }

    // Software Caps Lock: when on, typed letters arrive with their case inverted.
    bool capsLock = false;

protected:
    Page page_;

private:
    bool unfinished_ = false;
};

}  // namespace kw
