/*
 * Maps PC text attributes to terminal colour pairs and styles, and places the page on a terminal,
 * using no terminal library calls. ChooseColourDepth picks the depth once; CellStyleOf then uses
 * TerminalColour and ColourPair for each cell at that depth. PageOrigin, GrowRequest and
 * TooSmallMessage cover a terminal that fits, one asked to grow, and one that stays too small.
 */
#include "platform/terminal_mapping.h"

#include <algorithm>
#include <array>

#include "platform/page.h"

namespace kw {

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs,
                              std::optional<std::string_view> noColour) {
    // A set, non-empty NO_COLOR wins over anything the terminal offers; an empty one is ignored.
    if (noColour && !noColour->empty()) return ColourDepth::Mono;
    if (!hasColours) return ColourDepth::Mono;
    // The largest pair number in use must exist (see ColourPair).
    if (colours >= 16 && colourPairs > ColourPair(15, 15, ColourDepth::Sixteen)) return ColourDepth::Sixteen;
    // ColourPair(7, 7, Eight) is 7 + 56 = 63, so eight colours need at least 64 pairs; likewise
    // sixteen need more than 1 + 15 + 240 = 256.
    if (colours >= 8 && colourPairs > ColourPair(7, 7, ColourDepth::Eight)) return ColourDepth::Eight;
    return ColourDepth::Mono;
}

int TerminalColour(int pcColour) {
    // Swaps bits 0 and 2 and keeps the intensity bit: PC 12 gives kSwap[4] + 8 = 9.
    constexpr std::array<int, 8> kSwap = {0, 4, 2, 6, 1, 5, 3, 7};
    return kSwap[static_cast<std::size_t>(pcColour & 7)] + (pcColour & 8);
}

int ColourPair(int fg, int bg, ColourDepth depth) {
    switch (depth) {
        // The leading 1 keeps pair 0 out of use at sixteen colours: fg 11 on bg 4 gives 1 + 11 +
        // 64 = 76.
        case ColourDepth::Sixteen: return 1 + (fg & 15) + 16 * (bg & 15);
        case ColourDepth::Eight: return (fg & 7) + 8 * (bg & 7);
        case ColourDepth::Mono: break;
    }
    return 0;
}

CellStyle CellStyleOf(std::uint8_t pcAttribute, ColourDepth depth) {
    const int fg = pcAttribute & 15;
    // Only bits 4 to 6 are background, since bit 7 is blink: 0x9E has background 1 and foreground
    // 14.
    const int bg = (pcAttribute >> 4) & 7;
    CellStyle s;
    s.blink = (pcAttribute & 0x80) != 0;
    switch (depth) {
        case ColourDepth::Sixteen:
            // Attribute 0x1E gives TerminalColour 11 on 4, so pair 76.
            s.pair = ColourPair(TerminalColour(fg), TerminalColour(bg), depth);
            break;
        case ColourDepth::Eight:
            s.pair = ColourPair(TerminalColour(fg), TerminalColour(bg), depth);
            // Eight-colour pairs drop bit 3 of the colour, so intensity returns as bold.
            s.bold = (fg & 8) != 0;
            break;
        case ColourDepth::Mono:
            s.reverse = (pcAttribute & 0x70) == 0x70;
            s.bold = (fg & 8) != 0;
            break;
    }
    return s;
}

std::optional<ScreenOrigin> PageOrigin(int terminalRows, int terminalColumns) {
    if (terminalRows < kRows || terminalColumns < kColumns) return std::nullopt;
    // Odd slack rounds down, leaving the extra row or column below and right: 30 rows by 100
    // columns gives row 2, column 10.
    return ScreenOrigin{(terminalRows - kRows) / 2, (terminalColumns - kColumns) / 2};
}

std::string GrowRequest(int terminalRows, int terminalColumns) {
    // With 20 rows and 100 columns this asks for 25 rows and keeps 100 columns.
    return "\x1b[8;" + std::to_string(std::max(terminalRows, kRows)) + ";" +
           std::to_string(std::max(terminalColumns, kColumns)) + "t";
}

std::vector<std::string> TooSmallMessage(int terminalRows, int terminalColumns, bool inTmux) {
    std::vector<std::string> lines = {
        "This window is too small.",
        "Please make it at least",
        std::to_string(kColumns) + " columns by " + std::to_string(kRows) + " rows (now " +
            std::to_string(terminalColumns) + " x " + std::to_string(terminalRows) + "):",
        "drag a corner of the window, or set",
        "the size in the terminal's preferences.",
    };
    if (inTmux) lines.push_back("In tmux, Ctrl-B z zooms this pane.");
    return lines;
}

}  // namespace kw
