/*
 * Feeds scripted terminal input to KeyDecoder and checks the PC-style keys that come out, each an
 * ASCII byte plus a scan code. ScriptedInput stands in for the terminal library: it queues
 * characters decoded from UTF-8, named keys and gaps, and records the time limit of every read.
 * decodeAll drains one script through one decoder, and expectDecoded runs a table of such scripts.
 * The tests cover typed characters, code page mapping, ESC alone or as ALT, escape sequences,
 * library key names, waiting and Caps Lock.
 */
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace kw {
// Lets googletest print a Key as {ascii,scan} in failure messages. It sits in namespace kw so that
// argument-dependent lookup finds it.
void PrintTo(const Key& k, std::ostream* os) { *os << "{" << int(k.ascii) << "," << int(k.scan) << "}"; }
}  // namespace kw

using namespace kw;

namespace {

// Terminal input as the terminal library hands it over. A gap is a moment
// with nothing queued: a read with a time limit finds nothing there, a read
// without one waits past it.
class ScriptedInput : public TermInputSource {
public:
    // Decodes UTF-8 by hand: the lead byte gives the length and its own payload bits, and each
    // following byte adds six bits. For é, bytes C3 A9: n is 2, cp starts at 3, and (3 << 6) |
    // 0x29 gives 0xE9. Each code point is queued as one unit, and the input is taken as
    // well-formed.
    ScriptedInput& text(std::string_view utf8) {
        for (std::size_t i = 0; i < utf8.size();) {
            auto b = static_cast<unsigned char>(utf8[i]);
            std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
            char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            units_.push_back(TermInput::character(cp));
            i += n;
        }
        return *this;
    }
    ScriptedInput& key(std::string name) {
        units_.push_back(TermInput::named(std::move(name)));
        return *this;
    }
    // A gap is queued as an empty unit.
    ScriptedInput& gap() {
        units_.push_back(std::nullopt);
        return *this;
    }

    // Every call records its time limit first. A gap comes back as nothing only to a read with a
    // limit of 0 or more; a read with a negative limit skips it and takes the next unit. An empty
    // queue gives nothing.
    std::optional<TermInput> read(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        while (!units_.empty()) {
            auto u = units_.front();
            units_.pop_front();
            if (u || timeoutMs >= 0) return u;
        }
        return std::nullopt;
    }
    bool done() const { return units_.empty(); }

    // Time limits in the order the reads were made, checked by WaitsOnlyForTheFirstUnit.
    std::vector<int> timeouts;

private:
    std::deque<std::optional<TermInput>> units_;
};

ScriptedInput bytes(std::string_view s) { return ScriptedInput().text(s); }
ScriptedInput named(std::string name) { return ScriptedInput().key(std::move(name)); }

// The script is taken by value, so each case is consumed in a copy. Reads here have no time limit,
// so every gap is skipped.
std::vector<Key> decodeAll(ScriptedInput input) {
    KeyDecoder decoder;
    std::vector<Key> out;
    while (!input.done())
        if (auto k = decoder.next(input, -1)) out.push_back(*k);
    // Units the decoder read ahead (a few at most) still come out.
    for (int i = 0; i < 8; ++i)
        if (auto k = decoder.next(input, -1)) out.push_back(*k);
    return out;
}

struct Case {
    const char* what;
    ScriptedInput input;
    std::vector<Key> expected;
};

void expectDecoded(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.input), c.expected) << c.what;
}

// A key with no character and only a scan code, for keys that the tests name by number.
constexpr Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

}  // namespace

// Control bytes map to the named control keys. DEL and Ctrl-H both give Backspace, and Enter comes
// from carriage return, while line feed gives a key of its own.
TEST(KeyDecoder, TypedCharactersAndControlKeys) {
    expectDecoded({
        {"letters", bytes("aZ 9~"), {keys::Char('a'), keys::Char('Z'), keys::Char(' '), keys::Char('9'), keys::Char('~')}},
        {"Enter is carriage return", bytes("\r"), {keys::Enter}},
        {"Tab", bytes("\t"), {keys::Tab}},
        {"Backspace as DEL", bytes("\x7f"), {keys::Backspace}},
        {"Backspace as Ctrl-H", bytes("\x08"), {keys::Backspace}},
        {"Ctrl-A", bytes("\x01"), {keys::CtrlA}},
        {"Ctrl-B", bytes("\x02"), {keys::CtrlB}},
        {"Ctrl-C", bytes("\x03"), {keys::CtrlC}},
        {"Ctrl-Z", bytes("\x1a"), {Key{26, 44}}},
        {"Ctrl-J", bytes("\n"), {Key{10, 36}}},
        {"Ctrl-@", ScriptedInput().text(std::string_view("\0", 1)), {Key{0, 3}}},
    });
}

// Each character outside ASCII becomes its one code page byte. A character with no byte, or whose
// byte falls in the control range, becomes a single Unmappable key and leaves its neighbours
// intact.
TEST(KeyDecoder, NonAsciiCharactersBecomeTheirCodePageByte) {
    expectDecoded({
        {"e acute", bytes("é"), {Key{0x82, 0}}},
        {"n tilde", bytes("ñ"), {Key{0xA4, 0}}},
        {"y diaeresis", bytes("ÿ"), {Key{0x98, 0}}},
        {"light shade", bytes("░"), {Key{0xB0, 0}}},
        {"house", bytes("⌂"), {Key{0x7F, 0}}},
        // Characters the code page lacks arrive as one key each, to be refused.
        {"euro: not in the code page", bytes("€x"), {keys::Unmappable, keys::Char('x')}},
        {"em dash", bytes("a—b"), {keys::Char('a'), keys::Unmappable, keys::Char('b')}},
        {"emoji beyond 16 bits", bytes("\xF0\x9F\x98\x80"), {keys::Unmappable}},
        // The smiley is byte 1 on the PC, which would read as Ctrl-A.
        {"control-range glyph", bytes("☺"), {keys::Unmappable}},
    });
}

// A gap after ESC, or the end of input, leaves a lone Esc. ESC before a control byte, such as
// another ESC or a carriage return, gives two keys. ESC, a gap, then a named F2 stays Esc and F2,
// unlike the same without the gap in KeysTheTerminalLibraryRecognised.
TEST(KeyDecoder, EscAloneOrBeforeAControlKey) {
    expectDecoded({
        {"lone Esc", bytes("\x1b").gap().text("a"), {keys::Esc, keys::Char('a')}},
        {"Esc at the end of input", bytes("\x1b"), {keys::Esc}},
        {"Esc twice quickly", bytes("\x1b\x1b").gap(), {keys::Esc, keys::Esc}},
        {"Esc then Enter quickly", bytes("\x1b\r"), {keys::Esc, keys::Enter}},
        {"Esc then a function key later", bytes("\x1b").gap().key("KEY_F(2)"), {keys::Esc, keys::F2}},
    });
}

TEST(KeyDecoder, AltWithEveryKeyOfTheLetterRows) {
    // Scan codes 16 to 50, in keyboard order; 28 and 29 (Enter, Ctrl) and 42 (left Shift) have no character.
    const std::string rows = "qwertyuiop[]asdfghjkl;'`\\zxcvbnm";
    const std::vector<int> scans = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33,
                                    34, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50};
    // The two tables must line up one to one.
    ASSERT_EQ(rows.size(), scans.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A gap after each: ESC [ and ESC O with nothing behind are ALT keys, not sequences.
        EXPECT_EQ(decodeAll(bytes(std::string("\x1b") + rows[i]).gap()), std::vector<Key>{ext(scans[i])}) << rows[i];
        // A letter's upper-case form must give the same ALT key. For punctuation toupper changes
        // nothing, so that check is skipped.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(rows[i])));
        if (upper != rows[i]) {
            EXPECT_EQ(decodeAll(bytes(std::string("\x1b") + upper).gap()), std::vector<Key>{ext(scans[i])}) << upper;
        }
    }
}

// ALT with a digit gives a function key, with ALT-0 giving F10. ALT with a character that has no
// ALT code drops the pair, and the next key follows. ESC O followed by a gap is ALT-O, not the
// start of a sequence.
TEST(KeyDecoder, AltDigitsAndOtherAltKeys) {
    expectDecoded({
        {"ALT-1 is F1", bytes("\x1b" "1"), {keys::F1}},
        {"ALT-5 is F5", bytes("\x1b" "5"), {keys::F5}},
        {"ALT-9 is F9", bytes("\x1b" "9"), {keys::F9}},
        {"ALT-0 is F10", bytes("\x1b" "0"), {keys::F10}},
        {"ALT-=", bytes("\x1b="), {keys::AltEquals}},
        {"ALT--", bytes("\x1b-"), {ext(130)}},
        {"ALT with a key that has no ALT code", bytes("\x1b!x"), {keys::Char('x')}},
        {"ALT-O then a key later", bytes("\x1bO").gap().text("x"), {keys::Alt('o'), keys::Char('x')}},
    });
}

// Modifier parameters decide the key. ;2 (Shift) is dropped and the plain key kept, ;5 (Ctrl)
// gives separate keys, and ;3 (ALT) with an arrow gives nothing, so only the x follows. Keypad
// keys in application mode give Enter or their characters.
TEST(KeyDecoder, EditingKeysFromEscapeSequences) {
    expectDecoded({
        {"arrows", bytes("\x1b[A\x1b[B\x1b[C\x1b[D"), {keys::Up, keys::Down, keys::Right, keys::Left}},
        {"arrows, application mode", bytes("\x1bOA\x1bOD"), {keys::Up, keys::Left}},
        {"Home End", bytes("\x1b[H\x1b[F\x1bOH\x1bOF"), {keys::Home, keys::End, keys::Home, keys::End}},
        {"Home End as VT220 keys", bytes("\x1b[1~\x1b[4~\x1b[7~\x1b[8~"), {keys::Home, keys::End, keys::Home, keys::End}},
        {"Ins Del PgUp PgDn", bytes("\x1b[2~\x1b[3~\x1b[5~\x1b[6~"), {keys::Ins, keys::Del, keys::PgUp, keys::PgDn}},
        {"Shift-TAB", bytes("\x1b[Z"), {keys::ShiftTab}},
        {"Shift with an arrow", bytes("\x1b[1;2A"), {keys::Up}},
        {"Ctrl-Left Ctrl-Right", bytes("\x1b[1;5D\x1b[1;5C"), {ext(115), ext(116)}},
        {"Ctrl-Home Ctrl-End", bytes("\x1b[1;5H\x1b[1;5F"), {ext(119), ext(117)}},
        {"Ctrl-PgUp Ctrl-PgDn", bytes("\x1b[5;5~\x1b[6;5~"), {ext(132), ext(118)}},
        {"ALT with an arrow: no PC key", bytes("\x1b[1;3Ax"), {keys::Char('x')}},
        {"keypad Enter", bytes("\x1bOM"), {keys::Enter}},
        {"keypad digits, application mode", bytes("\x1bOp\x1bOy\x1bOk\x1bOn"), {keys::Char('0'), keys::Char('9'), keys::Char('+'), keys::Char('.')}},
    });
}

// Each form of F1 to F10 is covered. A modifier parameter picks the Shift, Ctrl or ALT variant, an
// ESC in front of a sequence makes it ALT, and Ctrl-Shift gives no key at all.
TEST(KeyDecoder, FunctionKeysFromEscapeSequences) {
    expectDecoded({
        {"F1-F4, application mode", bytes("\x1bOP\x1bOQ\x1bOR\x1bOS"), {keys::F(1), keys::F(2), keys::F(3), keys::F(4)}},
        {"F1-F5, VT220", bytes("\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"), {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
        {"F6-F10", bytes("\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"), {keys::F(6), keys::F(7), keys::F(8), keys::F(9), keys::F(10)}},
        {"F1-F5, Linux console", bytes("\x1b[[A\x1b[[E"), {keys::F(1), keys::F(5)}},
        {"Ctrl-F1", bytes("\x1b[1;5P"), {keys::CtrlF1}},
        {"Ctrl-F1, older form", bytes("\x1bO5P"), {keys::CtrlF1}},
        {"ALT-F2", bytes("\x1b[1;3Q"), {keys::AltF2}},
        {"ALT-F10", bytes("\x1b[21;3~"), {keys::AltF10}},
        {"ALT-F1", bytes("\x1b[1;3P"), {ext(104)}},
        {"Shift-F5 Ctrl-F5 ALT-F5", bytes("\x1b[15;2~\x1b[15;5~\x1b[15;3~"), {ext(88), ext(98), ext(108)}},
        {"ESC before a function key is ALT", bytes("\x1b\x1b[21~"), {keys::AltF10}},
        {"ESC before ESC O P is ALT-F1", bytes("\x1b\x1bOP"), {ext(104)}},
        {"Ctrl-Shift-F1: no PC key", bytes("\x1b[1;6P"), {}},
    });
}

TEST(KeyDecoder, StandInsForKeysTheDesktopTakes) {
    expectDecoded({
        {"Shift-F1 for Ctrl-F1", bytes("\x1b[1;2P"), {keys::CtrlF1}},
        {"Shift-F2 for ALT-F2", bytes("\x1b[1;2Q"), {keys::AltF2}},
        {"Ctrl-F2 for ALT-F2", bytes("\x1b[1;5Q"), {keys::AltF2}},
        {"Shift-F10 for ALT-F10", bytes("\x1b[21;2~"), {keys::AltF10}},
        {"Ctrl-F10 for ALT-F10", bytes("\x1b[21;5~"), {keys::AltF10}},
        {"by name: Shift-F1", named("KEY_F(13)"), {keys::CtrlF1}},
        {"by name: Shift-F2", named("KEY_F(14)"), {keys::AltF2}},
        {"by name: Ctrl-F2", named("KEY_F(26)"), {keys::AltF2}},
        {"by name: Shift-F10", named("KEY_F(22)"), {keys::AltF10}},
        {"by name: Ctrl-F10", named("KEY_F(34)"), {keys::AltF10}},
    });
}

// An unknown sequence is dropped whole, parameters and final character included, and decoding
// resumes after it. The same holds for 40 parameter digits and for a sequence broken off by a gap.
// When a new ESC cuts a sequence short, that ESC starts a key of its own.
TEST(KeyDecoder, UnknownSequencesAreDiscardedWhole) {
    expectDecoded({
        {"F12", bytes("\x1b[24~x"), {keys::Char('x')}},
        {"bracketed paste mark", bytes("\x1b[200~a"), {keys::Char('a')}},
        {"mouse report", bytes("\x1b[<0;12;5Mz"), {keys::Char('z')}},
        {"private reply", bytes("\x1b[?1;2cq"), {keys::Char('q')}},
        {"keypad 5", bytes("\x1b[Ey"), {keys::Char('y')}},
        {"unknown ESC O", bytes("\x1bOZw\x1bO2~v"), {keys::Char('w'), keys::Char('v')}},
        {"unknown Linux console key", bytes("\x1b[[Zb"), {keys::Char('b')}},
        {"bad modifier", bytes("\x1b[1;99Ac"), {keys::Char('c')}},
        {"very long", bytes("\x1b[" + std::string(40, '1') + "~a"), {keys::Char('a')}},
        {"broken off", bytes("\x1b[1;").gap().text("a"), {keys::Char('a')}},
        {"cut short by another ESC", bytes("\x1b[1\x1bq"), {keys::Alt('q')}},
    });
}

// Named keys from the terminal library map to PC keys. Keypad corners and VT220 Find and Select
// become editing keys, KEY_F numbers past 10 give modified function keys or nothing, and an ESC
// queued just before a named F2 or F10 makes it ALT.
TEST(KeyDecoder, KeysTheTerminalLibraryRecognised) {
    expectDecoded({
        {"arrows", ScriptedInput().key("KEY_UP").key("KEY_DOWN").key("KEY_LEFT").key("KEY_RIGHT"), {keys::Up, keys::Down, keys::Left, keys::Right}},
        {"editing keys", ScriptedInput().key("KEY_HOME").key("KEY_END").key("KEY_PPAGE").key("KEY_NPAGE").key("KEY_IC").key("KEY_DC"),
         {keys::Home, keys::End, keys::PgUp, keys::PgDn, keys::Ins, keys::Del}},
        {"VT220 Find and Select", ScriptedInput().key("KEY_FIND").key("KEY_SELECT"), {keys::Home, keys::End}},
        {"keypad corners", ScriptedInput().key("KEY_A1").key("KEY_C3"), {keys::Home, keys::PgDn}},
        {"Shift-TAB", named("KEY_BTAB"), {keys::ShiftTab}},
        {"keypad Enter", named("KEY_ENTER"), {keys::Enter}},
        {"Backspace", named("KEY_BACKSPACE"), {keys::Backspace}},
        {"F1 F10", ScriptedInput().key("KEY_F(1)").key("KEY_F(10)"), {keys::F1, keys::F10}},
        {"F11: none", named("KEY_F(11)"), {}},
        {"Ctrl-F1", named("KEY_F(25)"), {keys::CtrlF1}},
        {"ALT-F2", named("KEY_F(50)"), {keys::AltF2}},
        {"ALT-F10", named("KEY_F(58)"), {keys::AltF10}},
        {"Shift-F3 Ctrl-F3 ALT-F3", ScriptedInput().key("KEY_F(15)").key("KEY_F(27)").key("KEY_F(51)"), {ext(86), ext(96), ext(106)}},
        {"Ctrl-Shift-F1: none", named("KEY_F(37)"), {}},
        {"out of range", named("KEY_F(99)"), {}},
        {"Ctrl-arrows by name", ScriptedInput().key("kLFT5").key("kRIT5"), {ext(115), ext(116)}},
        {"Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn by name", ScriptedInput().key("kHOM5").key("kEND5").key("kPRV5").key("kNXT5"),
         {ext(119), ext(117), ext(132), ext(118)}},
        {"Shift-Up by name", named("kUP2"), {keys::Up}},
        {"Shift-Left", named("KEY_SLEFT"), {keys::Left}},
        {"ALT-Del: none", named("kDC3"), {}},
        {"unknown", named("KEY_MOUSE"), {}},
        {"ESC before a recognised F2 is ALT-F2", ScriptedInput().text("\x1b").key("KEY_F(2)"), {keys::AltF2}},
        {"ESC before a recognised F10 is ALT-F10", ScriptedInput().text("\x1b").key("KEY_F(10)"), {keys::AltF10}},
    });
}

// Only the first read uses the caller's limit. The 500 finds ESC, then a single read with limit 0
// meets the gap, so the ESC is returned alone. The next call decodes the queued ESC [ A as Up, and
// a call on the empty script gives nothing.
TEST(KeyDecoder, WaitsOnlyForTheFirstUnit) {
    KeyDecoder decoder;
    ScriptedInput in = bytes("\x1b").gap().text("\x1b[A");
    EXPECT_EQ(decoder.next(in, 500), keys::Esc);
    // The terminal library already waited its escape delay: no second wait.
    EXPECT_EQ(in.timeouts, (std::vector<int>{500, 0}));
    EXPECT_EQ(decoder.next(in, -1), keys::Up);
    EXPECT_FALSE(decoder.next(in, 0).has_value());
}

// Caps Lock flips only ASCII letters typed as characters. A PC byte, a control key and an ALT key
// come back as they were.
TEST(KeyDecoder, CapsLockInvertsTheCaseOfTypedLetters) {
    EXPECT_EQ(WithCapsLock(keys::Char('a'), true), keys::Char('A'));
    EXPECT_EQ(WithCapsLock(keys::Char('Q'), true), keys::Char('q'));
    EXPECT_EQ(WithCapsLock(keys::Char('a'), false), keys::Char('a'));
    EXPECT_EQ(WithCapsLock(keys::Char('1'), true), keys::Char('1'));
    EXPECT_EQ(WithCapsLock(Key{0x82, 0}, true), (Key{0x82, 0}));
    EXPECT_EQ(WithCapsLock(keys::CtrlA, true), keys::CtrlA);
    EXPECT_EQ(WithCapsLock(keys::Alt('a'), true), keys::Alt('a'));
}
