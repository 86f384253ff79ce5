#pragma once
// How the text page meets a real terminal, kept apart from the terminal
// library so it can be checked without one: PC colours to terminal colours,
// attributes on a display without colours, where the page sits on the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class ColourDepth {
    Mono,     // no colours, or the user asked for none (NO_COLOR)
    Eight,    // eight colours: bright foregrounds become bold
    Sixteen,  // sixteen colours or more
};

// What the terminal offers and the user asked for. noColour is the NO_COLOR
// setting; set and not empty means no colours.
ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs,
                              std::optional<std::string_view> noColour);

// A PC colour (0..15) as a terminal colour number: red and blue change places.
int TerminalColour(int pcColour);

// The colour pair number that draws terminal colours fg on bg; 0 on a mono
// display. Sixteen colours use 1 + fg + 16 x bg. Eight colours use fg + 8 x bg
// so that terminals with only 64 pairs fit: pair 0 (black on black) is then
// the terminal's default pair, set to black on black.
int ColourPair(int fg, int bg, ColourDepth depth);

struct CellStyle {
    int pair = 0;  // a ColourPair number, 0 for none
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
// The look of a PC attribute (background x 16 + foreground, bit 7 blink).
// Without colours, a grey background is reverse video and intensity is bold.
CellStyle CellStyleOf(std::uint8_t pcAttribute, ColourDepth depth);

// Terminal position (0-based) of the page's top-left cell: the page is
// centred on a larger terminal. Empty when the terminal is too small.
struct ScreenOrigin {
    int row = 0;
    int col = 0;
    friend bool operator==(const ScreenOrigin&, const ScreenOrigin&) = default;
};
std::optional<ScreenOrigin> PageOrigin(int terminalRows, int terminalColumns);

// The xterm window-size control (CSI 8 ; rows ; columns t), which most
// terminal emulators honour: asks a terminal smaller than the page to grow to
// it, keeping a side that is already large enough as it is.
std::string GrowRequest(int terminalRows, int terminalColumns);

// What a terminal too small for the page shows, line by line: the size it
// needs, the size it has and how to make the window larger (inside tmux, how
// to give the pane the whole window).
std::vector<std::string> TooSmallMessage(int terminalRows, int terminalColumns, bool inTmux);

}  // namespace kw
