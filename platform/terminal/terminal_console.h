#pragma once
// The console on a real terminal (ncursesw): the page is mirrored on the
// screen, centred when the terminal is larger than 80 x 25 (a smaller one is
// asked to grow, and told how to when it does not), and terminal input is
// decoded into PC keys. The terminal is put back as it was when
// the console goes away, when the program exits, and on a fatal signal.
#include <atomic>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/terminal_mapping.h"

struct screen;  // the terminal library's SCREEN

namespace kw {

class TerminalConsole : public Console, private TermInputSource {
public:
    // Takes over the terminal on standard input and output. Throws
    // std::runtime_error when it cannot (no terminal, unknown TERM).
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void present() override;
    // Throws std::runtime_error when the terminal's input has gone away.
    Key readKey() override;
    // Shows the page first, so a long-running routine that polls stays visible.
    std::optional<Key> pollKey() override;
    bool pause(int ms) override;
    std::optional<Key> pauseForKey(int ms) override;
    bool takeIfNext(Key wanted, int ms) override;
    void delay(int ms) override;
    void beep() override;
    void tone(int hz, int ms) override;
    bool monochrome() const override { return depth_ == ColourDepth::Mono; }
    void suspend(std::string_view firstLine) override;
    void resume() override;

    // Gives the terminal back (normal screen, modes, cursor). Safe to call
    // more than once, and from a signal handler.
    void restore();

private:
    std::optional<TermInput> read(int timeoutMs) override;
    void setUpColours();
    void drawCell(int row, int col, const Cell& cell);
    // Asks a terminal smaller than the page to grow and waits a moment for
    // it; where the page goes when it did.
    std::optional<ScreenOrigin> askToGrow();
    void drawTooSmall();
    void placeCursor();
    void showCursor(std::optional<CursorShape> shape);
    // Keys typed while the page cannot be shown are refused.
    std::optional<Key> accepted(std::optional<Key> k);
    // The next key: one looked at and left by takeIfNext, else one decoded
    // within timeoutMs (-1: no limit).
    std::optional<Key> nextKey(int timeoutMs);
    // The next key, waiting at most ms milliseconds for it.
    std::optional<Key> keyWithin(int ms);

    screen* screen_ = nullptr;
    KeyDecoder decoder_;
    std::optional<Key> lookedAt_;  // a key takeIfNext left for the next read
    ColourDepth depth_ = ColourDepth::Mono;
    // What the terminal shows now, so only changed cells are drawn.
    Page shown_;
    bool shownValid_ = false;
    std::optional<ScreenOrigin> origin_;
    // The terminal was asked to grow since it was last large enough: asked
    // once, so a terminal that ignores the request is not asked again and again.
    bool growAsked_ = false;
    // Empty optional: hidden. Unknown after a resume, hence the flag.
    std::optional<CursorShape> cursorShown_;
    bool cursorKnown_ = false;
    std::string shapeFormat_;  // terminfo Ss, empty when the terminal has none
    std::string shapeReset_;   // gives the user's own cursor shape back
    // True while the terminal library owns the terminal.
    std::atomic<bool> onScreen_{false};
};

}  // namespace kw
