#include "platform/terminal/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/write_all.h"

namespace kw {

namespace {

constexpr int kEscapeDelayMs = 25;
// How long a terminal asked to grow is given; emulators that honour the
// request do so within a few milliseconds.
constexpr int kGrowWaitMs = 400;
constexpr int kGrowPollMs = 20;
constexpr std::array<int, 6> kRestoreSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT};

// What the signal and exit handlers need. They are called by the system with
// no way to hand them an object, so this one piece of state has to be global.
struct HandlerState {
    std::atomic<TerminalConsole*> console{nullptr};
    std::array<struct sigaction, kRestoreSignals.size()> previous{};
    std::array<bool, kRestoreSignals.size()> installed{};
    bool atExitRegistered = false;
};
HandlerState handlers;

void RestoreLiveConsole() {
    if (TerminalConsole* c = handlers.console.exchange(nullptr)) c->restore();
}

void OnFatalSignal(int sig) {
    RestoreLiveConsole();
    // Pass the signal on to what handled it before (by default: end the
    // program, with a core dump for SIGSEGV and SIGABRT). It is blocked while
    // this handler runs and arrives as soon as it returns.
    for (std::size_t i = 0; i < kRestoreSignals.size(); ++i)
        if (kRestoreSignals[i] == sig) ::sigaction(sig, &handlers.previous[i], nullptr);
    ::raise(sig);
}

void InstallHandlers() {
    for (std::size_t i = 0; i < kRestoreSignals.size(); ++i) {
        struct sigaction current {};
        ::sigaction(kRestoreSignals[i], nullptr, &current);
        // A signal the user chose to ignore (nohup) stays ignored.
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = OnFatalSignal;
        sigemptyset(&ours.sa_mask);
        handlers.installed[i] = ::sigaction(kRestoreSignals[i], &ours, &handlers.previous[i]) == 0;
    }
    if (!handlers.atExitRegistered) handlers.atExitRegistered = std::atexit(RestoreLiveConsole) == 0;
}

void RemoveHandlers() {
    for (std::size_t i = 0; i < kRestoreSignals.size(); ++i)
        if (handlers.installed[i]) ::sigaction(kRestoreSignals[i], &handlers.previous[i], nullptr);
    handlers.installed = {};
}

// A terminfo string capability, empty when the terminal has none.
std::string Capability(const char* name) {
    const char* s = ::tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

// A terminfo string without its padding marks ("$<5>"), which are delays
// for slow terminals, not characters to send.
std::string WithoutPadding(std::string s) {
    for (std::size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
        const std::size_t end = s.find('>', at);
        if (end == std::string::npos) break;
        s.erase(at, end - at + 1);
    }
    return s;
}

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

TerminalConsole::TerminalConsole() {
    UseUtf8Locale();
    // Before the terminal library starts: it then leaves these signals to us.
    InstallHandlers();
    screen_ = ::newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        RemoveHandlers();
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")");
    }
    onScreen_ = true;
    ::raw();  // Ctrl-C, Ctrl-S and the like arrive as keys
    ::noecho();
    ::nonl();
    ::keypad(stdscr, TRUE);
    if (std::getenv("ESCDELAY") == nullptr) ::set_escdelay(kEscapeDelayMs);
    setUpColours();

    shapeFormat_ = Capability("Ss");
    shapeReset_ = Capability("Se");
    if (shapeReset_.empty() && !shapeFormat_.empty()) shapeReset_ = ::tiparm(shapeFormat_.c_str(), 0);

    handlers.console = this;
}

TerminalConsole::~TerminalConsole() {
    TerminalConsole* self = this;
    handlers.console.compare_exchange_strong(self, nullptr);
    restore();
    RemoveHandlers();
    ::delscreen(screen_);
}

void TerminalConsole::setUpColours() {
    const char* noColour = std::getenv("NO_COLOR");
    const bool wantColours = ::has_colors() && !(noColour && *noColour);
    if (wantColours) ::start_color();
    depth_ = ChooseColourDepth(wantColours, COLORS, COLOR_PAIRS,
                               noColour ? std::optional<std::string_view>(noColour) : std::nullopt);
    const int count = depth_ == ColourDepth::Sixteen ? 16 : 8;
    if (depth_ == ColourDepth::Eight) ::assume_default_colors(COLOR_BLACK, COLOR_BLACK);  // pair 0
    if (depth_ == ColourDepth::Mono) return;
    for (int bg = 0; bg < count; ++bg)
        for (int fg = 0; fg < count; ++fg)
            if (int pair = ColourPair(fg, bg, depth_); pair != 0)
                ::init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
}

void TerminalConsole::restore() {
    if (!onScreen_.exchange(false)) return;
    ::endwin();
    // Nothing is left to tell when the terminal will not take it.
    static_cast<void>(WriteAll(STDOUT_FILENO, shapeReset_));
}

void TerminalConsole::suspend(std::string_view firstLine) {
    restore();
    // Not the screen the user had before this program: what comes next
    // starts on a clean one, under the line it is given.
    std::string out = WithoutPadding(Capability("clear"));
    if (!firstLine.empty()) out += cp437::ToUtf8(firstLine) + "\r\n";
    // Nothing is left to tell when the terminal will not take it.
    static_cast<void>(WriteAll(STDOUT_FILENO, out));
}

void TerminalConsole::resume() {
    if (onScreen_.exchange(true)) return;
    ::clearok(curscr, TRUE);
    wrefresh(stdscr);
    shownValid_ = false;
    cursorKnown_ = false;
    present();
}

void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
    wchar_t glyph = static_cast<wchar_t>(cp437::ToUnicode(cell.ch));
    if (::wcwidth(glyph) != 1) glyph = L'?';  // a wide glyph would push the row apart
    const wchar_t text[2] = {glyph, L'\0'};
    const CellStyle style = CellStyleOf(cell.attr, depth_);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    cchar_t cc{};
    ::setcchar(&cc, text, attrs, static_cast<short>(style.pair), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move on) but is drawn.
    mvwadd_wch(stdscr, origin_->row + row - 1, origin_->col + col - 1, &cc);
}

void TerminalConsole::present() {
    if (!onScreen_) return;
    auto origin = PageOrigin(LINES, COLS);
    if (!origin && !growAsked_) origin = askToGrow();
    if (!origin) {
        drawTooSmall();
        return;
    }
    growAsked_ = false;
    if (origin != origin_) {
        werase(stdscr);
        origin_ = origin;
        shownValid_ = false;
    }
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            if (!shownValid_ || shown_.at(r, c) != page_.at(r, c)) drawCell(r, c, page_.at(r, c));
    shown_ = page_;
    shownValid_ = true;
    placeCursor();
}

void TerminalConsole::placeCursor() {
    const bool visible = page_.cursorShape != CursorShape::Hidden && Page::inside(page_.cursorRow, page_.cursorCol);
    if (visible) ::wmove(stdscr, origin_->row + page_.cursorRow - 1, origin_->col + page_.cursorCol - 1);
    ::wnoutrefresh(stdscr);
    ::doupdate();
    showCursor(visible ? std::optional<CursorShape>(page_.cursorShape) : std::nullopt);
}

void TerminalConsole::showCursor(std::optional<CursorShape> shape) {
    if (cursorKnown_ && shape == cursorShown_) return;
    cursorShown_ = shape;
    cursorKnown_ = true;
    if (!shape) {
        ::curs_set(0);
        return;
    }
    const bool block = *shape == CursorShape::Block;
    if (shapeFormat_.empty()) {
        ::curs_set(block ? 2 : 1);  // the terminal's "very visible" cursor, the nearest it has
        return;
    }
    ::curs_set(1);
    // DECSCUSR: 2 steady block, 4 steady underline.
    ::putp(::tiparm(shapeFormat_.c_str(), block ? 2 : 4));
    std::fflush(stdout);
}

std::optional<ScreenOrigin> TerminalConsole::askToGrow() {
    growAsked_ = true;
    std::fflush(stdout);  // what the terminal library has sent goes first
    if (!WriteAll(STDOUT_FILENO, GrowRequest(LINES, COLS))) return std::nullopt;
    for (int waited = 0; waited < kGrowWaitMs; waited += kGrowPollMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kGrowPollMs));
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
        if (auto origin = PageOrigin(size.ws_row, size.ws_col)) {
            ::resizeterm(size.ws_row, size.ws_col);
            return origin;
        }
    }
    return std::nullopt;
}

void TerminalConsole::drawTooSmall() {
    origin_.reset();
    shownValid_ = false;
    werase(stdscr);
    const char* tmux = std::getenv("TMUX");
    const std::vector<std::string> message = TooSmallMessage(LINES, COLS, tmux != nullptr && *tmux != '\0');
    for (std::size_t i = 0; i < message.size() && static_cast<int>(i) < LINES; ++i)
        mvwaddnstr(stdscr, static_cast<int>(i), 0, message[i].c_str(), COLS);
    ::wnoutrefresh(stdscr);
    ::doupdate();
    showCursor(std::nullopt);
}

std::optional<TermInput> TerminalConsole::read(int timeoutMs) {
    ::wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    errno = 0;
    const int r = ::wget_wch(stdscr, &ch);
    if (r == ERR) {
        // A wait with no time limit ends only on input or a signal; anything
        // else means the terminal is gone and waiting again would spin.
        if (timeoutMs < 0 && errno != EINTR) throw std::runtime_error("the terminal has gone away");
        return std::nullopt;
    }
    if (r == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            origin_.reset();  // forces a full redraw at the new place
            present();
            return std::nullopt;
        }
        const char* name = ::keyname(static_cast<int>(ch));
        if (name == nullptr) return std::nullopt;
        return TermInput::named(name);
    }
    return TermInput::character(static_cast<char32_t>(ch));
}

std::optional<Key> TerminalConsole::accepted(std::optional<Key> k) {
    if (!k) return std::nullopt;
    // Ctrl-C reaches the program as a key (the terminal is raw); it still
    // interrupts, as at any terminal program. Every record is written whole,
    // so the files stay as the last completed write left them.
    if (k->ascii == keys::CtrlC.ascii) ::raise(SIGINT);
    if (!origin_) {
        ::beep();
        return std::nullopt;
    }
    return WithCapsLock(*k, capsLock);
}

std::optional<Key> TerminalConsole::nextKey(int timeoutMs) {
    if (lookedAt_) return std::exchange(lookedAt_, std::nullopt);
    return accepted(decoder_.next(*this, timeoutMs));
}

Key TerminalConsole::readKey() {
    present();
    while (true)
        if (auto k = nextKey(-1)) return *k;
}

std::optional<Key> TerminalConsole::pollKey() {
    present();
    return nextKey(0);
}

std::optional<Key> TerminalConsole::keyWithin(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (auto k = nextKey(static_cast<int>(std::max<long long>(left, 0)))) return k;
        if (Clock::now() >= deadline) return std::nullopt;
    }
}

bool TerminalConsole::pause(int ms) {
    present();
    return keyWithin(ms).has_value();
}

std::optional<Key> TerminalConsole::pauseForKey(int ms) {
    present();
    return keyWithin(ms);
}

bool TerminalConsole::takeIfNext(Key wanted, int ms) {
    present();
    const std::optional<Key> k = keyWithin(ms);
    if (!k) return false;
    if (*k == wanted) return true;
    lookedAt_ = k;
    return false;
}

void TerminalConsole::delay(int ms) {
    present();  // so each step of a transition is seen
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TerminalConsole::beep() {
    ::beep();
}

void TerminalConsole::tone(int, int ms) {
    ::beep();
    // The PC's tone holds the program for its length.
    delay(ms);
}

}  // namespace kw
