#pragma once
// Keys as the PC keyboard BIOS reports them: an ASCII code and a scan code.
// Extended keys (function keys, arrows, ALT combinations) have ASCII code 0.
#include <cstdint>

namespace kw {

struct Key {
    std::uint8_t ascii = 0;
    std::uint8_t scan = 0;

    constexpr bool isExtended() const { return ascii == 0; }
    // A typed character (code 31 or above) or a control character.
    constexpr bool isChar() const { return ascii != 0; }
    friend constexpr bool operator==(Key, Key) = default;
};

namespace keys {
constexpr Key Enter{13, 28};
constexpr Key Tab{9, 15};
constexpr Key ShiftTab{0, 15};
constexpr Key Esc{27, 1};
constexpr Key Backspace{8, 14};
constexpr Key CtrlA{1, 30};
constexpr Key CtrlB{2, 48};
constexpr Key CtrlC{3, 46};
constexpr Key Up{0, 72};
constexpr Key Down{0, 80};
constexpr Key Left{0, 75};
constexpr Key Right{0, 77};
constexpr Key Home{0, 71};
constexpr Key End{0, 79};
constexpr Key PgUp{0, 73};
constexpr Key PgDn{0, 81};
constexpr Key Ins{0, 82};
constexpr Key Del{0, 83};
constexpr Key CtrlF1{0, 94};
constexpr Key AltF2{0, 105};
constexpr Key AltF10{0, 113};
constexpr Key AltEquals{0, 131};
// A character typed that the code page does not have (an em dash, an emoji):
// no PC key stands for it, so it arrives as this, to be refused.
constexpr Key Unmappable{0, 255};

// F1 to F10 have scan codes 59 to 68.
constexpr Key F(int n) { return Key{0, static_cast<std::uint8_t>(58 + n)}; }
constexpr Key F1 = F(1), F2 = F(2), F5 = F(5), F6 = F(6), F7 = F(7), F8 = F(8), F9 = F(9), F10 = F(10);

// A plain typed character; the scan code is not looked at for these.
constexpr Key Char(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }

// The scan code of ALT + a letter, digit row or punctuation key, 0 when none.
constexpr std::uint8_t AltScanFor(char c) {
    // Scan codes 16 to 50 along the three letter rows of the keyboard.
    constexpr const char* rows = "qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm";
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (int i = 0; i < 35; ++i)
        if (rows[i] != '\0' && rows[i] == c) return static_cast<std::uint8_t>(16 + i);
    return 0;
}
constexpr Key Alt(char c) { return Key{0, AltScanFor(c)}; }
}  // namespace keys

}  // namespace kw
