/*
 * Plays a KeyScript as console input on a virtual clock. readKey takes any next entry or throws
 * ScriptEnded; pollKey and pause take only async entries, and a pause adds its ms only when no key
 * ends it.
 */
#include "platform/headless_console.h"

namespace kw {

Key HeadlessConsole::readKey() {
    present();
    auto& q = script_.entries();
    if (q.empty()) throw ScriptEnded();
    Key k = q.front().key;
    q.pop_front();
    ++keysRead_;
    return k;
}

std::optional<Key> HeadlessConsole::pollKey() {
    auto& q = script_.entries();
    if (q.empty() || !q.front().async) return std::nullopt;
    Key k = q.front().key;
    q.pop_front();
    ++keysRead_;
    return k;
}

bool HeadlessConsole::pause(int ms) {
    present();
    pausedBy_ = pollKey();
    if (pausedBy_) return true;
    clockMs_ += ms;
    return false;
}

std::optional<Key> HeadlessConsole::pauseForKey(int ms) {
    pausedBy_.reset();
    if (!pause(ms)) return std::nullopt;
    return pausedBy_;
}

bool HeadlessConsole::takeIfNext(Key wanted, int ms) {
    present();
    auto& q = script_.entries();
    if (q.empty()) {
        clockMs_ += ms;
        return false;
    }
    // A different key stays queued, and the clock does not move.
    if (q.front().key != wanted) return false;
    q.pop_front();
    return true;
}

}  // namespace kw
