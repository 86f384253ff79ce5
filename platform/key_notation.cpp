/*
 * Turns a key script written as text into PC keys, each tagged with its line number.
 * ReadKeyNotation splits the text into lines, drops a trailing carriage return, and hands each
 * line to ReadLine. The first line that cannot be read empties the keys and sets the error to
 * "line N: reason". Within a line, UTF-8 characters become typed keys, "{{" is one brace, and text
 * in braces names a key with optional modifier prefixes and a count, as in "{ctrl-left 3}".
 */
#include "platform/key_notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "platform/key_decoder.h"

namespace kw {

namespace {

// A count above this is a slip of the finger, not a key press wanted.
constexpr int kMostPresses = 10000;

// Names are compared with lowered text, so "PgUp" and "PGUP" both match "pgup".
struct KeyName {
    std::string_view name;  // lower case
    Key key;
    bool modifiable;  // Shift, Ctrl or Alt may come before it
};
// "{#}" types a # where a bare # at the start of a line would make the line a comment.
constexpr std::array<KeyName, 16> kKeyNames = {{
    {"enter", keys::Enter, false},
    {"esc", keys::Esc, false},
    {"tab", keys::Tab, false},
    {"backspace", keys::Backspace, false},
    {"space", keys::Char(' '), false},
    {"up", keys::Up, true},
    {"down", keys::Down, true},
    {"left", keys::Left, true},
    {"right", keys::Right, true},
    {"home", keys::Home, true},
    {"end", keys::End, true},
    {"pgup", keys::PgUp, true},
    {"pgdn", keys::PgDn, true},
    {"ins", keys::Ins, true},
    {"del", keys::Del, true},
    {"#", keys::Char('#'), false},
}};

struct Modifier {
    std::string_view prefix;
    int bit;
};
constexpr std::array<Modifier, 3> kModifiers = {{
    {"shift-", key_modifiers::kShift},
    {"ctrl-", key_modifiers::kCtrl},
    {"alt-", key_modifiers::kAlt},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is given an unsigned char value, since a negative char would be outside its range.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// F1 to F10.
std::optional<Key> FunctionKeyNamed(std::string_view name) {
    if (name.size() < 2 || name[0] != 'f') return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // "f10" gives 10; "f0", "f11" and "f1x" give nothing.
    if (ec != std::errc{} || end != name.data() + name.size() || n < 1 || n > 10) return std::nullopt;
    return keys::F(n);
}

// A single character after Alt- or Ctrl-: ALT with a letter, digit, - or =;
// Ctrl with a letter.
std::optional<Key> ModifiedCharacter(char c, int mods) {
    if (mods == key_modifiers::kAlt) return AltKeyFor(static_cast<unsigned char>(c));
    // Ctrl with a letter is that letter's control code, 'c' giving 3, read as if typed.
    if (mods == key_modifiers::kCtrl && c >= 'a' && c <= 'z') return TypedCharacterKey(static_cast<char32_t>(c - 'a' + 1));
    return std::nullopt;
}

// The key a name in braces stands for (without its count); empty when none.
std::optional<Key> NamedKey(std::string_view written) {
    std::string name = Lower(written);
    int mods = 0;
    // Prefixes are stripped until none is left, so "ctrl-shift-up" and "shift-ctrl-up" agree; a
    // repeated prefix stays in the name and matches nothing. Text must follow a prefix, so "alt-"
    // alone stays as it is.
    for (bool more = true; more;) {
        more = false;
        for (const Modifier& m : kModifiers)
            if (name.size() > m.prefix.size() && name.starts_with(m.prefix) && (mods & m.bit) == 0) {
                mods |= m.bit;
                name.erase(0, m.prefix.size());
                more = true;
            }
    }
    // "{alt--}" reaches here with '-' and gives AltKeyFor's key; "{a}" has no modifier and fails,
    // as no key is named "a".
    if (mods != 0 && name.size() == 1) return ModifiedCharacter(name[0], mods);
    if (auto f = FunctionKeyNamed(name)) return mods == 0 ? f : ModifiedKey(*f, mods);
    for (const KeyName& k : kKeyNames) {
        if (k.name != name) continue;
        if (mods == 0) return k.key;
        // Shift-Tab is the only modifier accepted with tab.
        if (k.key == keys::Tab && mods == key_modifiers::kShift) return keys::ShiftTab;
        if (k.modifiable) return ModifiedKey(k.key, mods);
        // Names such as enter and esc take no modifier.
        return std::nullopt;
    }
    return std::nullopt;
}

// One UTF-8 character from text at i (moved past it); empty when the bytes
// there are not UTF-8.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& i) {
    // The caller keeps i below text.size().
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n;
    char32_t cp;
    char32_t least;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + n > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms such as C0 80 (0 is below least), surrogates, and values past
    // U+10FFFF.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += n;
    return cp;
}

std::string Quoted(std::string_view text) { return "{" + std::string(text) + "}"; }

// Reads one line of a script into keys; the reason when it cannot.
std::optional<std::string> ReadLine(std::string_view line, int number, std::vector<NotedKey>& keys) {
    if (line.starts_with('#')) return std::nullopt;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '{') {
            if (line.substr(i).starts_with("{{")) {
                keys.push_back({keys::Char('{'), number});
                i += 2;
                continue;
            }
            // The first } ends the name, so no name can hold a brace.
            const std::size_t close = line.find('}', i);
            if (close == std::string_view::npos) return "a { without its } (a brace is typed as {{)";
            const std::string_view inside = line.substr(i + 1, close - i - 1);
            std::string_view name = inside;
            int presses = 1;
            // The count follows the last space: "{ctrl-left 3}" gives "ctrl-left" three times, and
            // "{Tab}" gives one press.
            if (const std::size_t space = inside.rfind(' '); space != std::string_view::npos) {
                name = inside.substr(0, space);
                const std::string_view count = inside.substr(space + 1);
                auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), presses);
                // from_chars rejects "3x", an empty count and a leading '+', and the range check
                // rejects 0 and anything above kMostPresses.
                if (ec != std::errc{} || end != count.data() + count.size() || presses < 1 || presses > kMostPresses)
                    return "the count in " + Quoted(inside) + " must be a number from 1 to " + std::to_string(kMostPresses);
            }
            const std::optional<Key> key = NamedKey(name);
            if (!key) return Quoted(inside) + " is no key of the PC keyboard";
            keys.insert(keys.end(), static_cast<std::size_t>(presses), NotedKey{*key, number});
            i = close + 1;
            continue;
        }
        // at keeps the start, so an error can quote the whole multi-byte character.
        const std::size_t at = i;
        const std::optional<char32_t> c = NextCharacter(line, i);
        if (!c) return std::string("the text is not UTF-8");
        if (*c < 0x20 || *c == 0x7F) {
            // Tab gets its own hint, since a tab typed into the text is most likely meant as the
            // key.
            if (*c == '\t') return std::string("a tab character (the Tab key is written {Tab})");
            return "a control character (code " + std::to_string(static_cast<int>(*c)) + ")";
        }
        // A character the code page lacks would reach the program as a key it refuses.
        const std::optional<Key> key = TypedCharacterKey(*c);
        if (!key || *key == keys::Unmappable)
            return "\"" + std::string(line.substr(at, i - at)) + "\" is not in the PC character set";
        keys.push_back({*key, number});
    }
    return std::nullopt;
}

}  // namespace

KeyNotation ReadKeyNotation(std::string_view text) {
    KeyNotation result;
    // Lines are counted from 1.
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and text ending in "\n" gives no empty line
        // after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto problem = ReadLine(line, number, result.keys)) {
            // The keys are cleared, so a caller gets either every key or none.
            result.keys.clear();
            result.error = "line " + std::to_string(number) + ": " + *problem;
            return result;
        }
    }
    return result;
}

}  // namespace kw
