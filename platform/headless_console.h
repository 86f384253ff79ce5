#pragma once
// A console for tests: keys come from a script, time is virtual.
//
// Script entries are delivered in order. A plain key is taken only by a
// blocking read; a key marked "during a pause" (KeyScript::interrupt) is also
// taken by a timed pause or a poll, ending it early. When a blocking read
// finds the script empty, ScriptEnded is thrown so a test never hangs.
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/console.h"

namespace kw {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script ended") {}
};

class KeyScript {
public:
    KeyScript& press(Key k) { entries_.push_back({k, false}); return *this; }
    KeyScript& press(Key k, int times) { for (int i = 0; i < times; ++i) press(k); return *this; }
    // Each character typed as a plain key.
    KeyScript& type(std::string_view text) {
        for (char c : text) press(keys::Char(c));
        return *this;
    }
    // Text then Enter.
    KeyScript& line(std::string_view text) { return type(text).press(keys::Enter); }
    // A key pressed while a pause or a running report is waiting.
    KeyScript& interrupt(Key k) { entries_.push_back({k, true}); return *this; }

    struct Entry {
        Key key;
        bool async;
    };
    std::deque<Entry>& entries() { return entries_; }

private:
    std::deque<Entry> entries_;
};

class HeadlessConsole : public Console {
public:
    explicit HeadlessConsole(KeyScript script = {}, bool mono = false)
        : script_(std::move(script)), mono_(mono) {}

    void present() override { ++presents_; }
    Key readKey() override;
    std::optional<Key> pollKey() override;
    bool pause(int ms) override;
    // Goes through pause(), so a console that watches pauses sees this one too.
    std::optional<Key> pauseForKey(int ms) override;
    // A key waiting in the script counts as typed at once.
    bool takeIfNext(Key wanted, int ms) override;
    void delay(int ms) override { clockMs_ += ms; }
    void beep() override { ++beeps_; }
    void tone(int, int ms) override { ++tones_; clockMs_ += ms; }
    bool monochrome() const override { return mono_; }

    KeyScript& script() { return script_; }
    std::int64_t clockMs() const { return clockMs_; }
    int beeps() const { return beeps_; }
    int tones() const { return tones_; }
    // Keys still unread: a test can check its script was used up.
    std::size_t keysLeft() { return script_.entries().size(); }
    // Keys taken from the script so far.
    std::size_t keysRead() const { return keysRead_; }

private:
    KeyScript script_;
    bool mono_;
    std::int64_t clockMs_ = 0;
    int beeps_ = 0;
    int tones_ = 0;
    int presents_ = 0;
    std::size_t keysRead_ = 0;
    std::optional<Key> pausedBy_;  // the key that ended the last pause
};

}  // namespace kw
