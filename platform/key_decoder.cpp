#include "platform/key_decoder.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace kw {

namespace {

// xterm modifier bits, as carried by "ESC [ 1 ; m X" (m = 1 + bits).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// Inside an escape sequence the rest normally follows at once; a little grace
// covers a sequence split over a slow connection.
constexpr int kSequenceGapMs = 20;
// Longest parameter text kept from a sequence; longer ones are unknown.
constexpr std::size_t kMaxParams = 16;

// A function or editing key with its modifiers, before it becomes a PC key.
struct Special {
    Key base;
    int mods = 0;
};

struct StandIn {
    int fn;
    int mods;
    Key key;
};
// Keys desktops take for themselves (F1 help, F10 menus, ALT-F2 run dialog,
// ALT-F10 maximise), reached with Shift or Ctrl on the same function key.
constexpr std::array<StandIn, 5> kStandIns = {{
    {1, kShift, keys::CtrlF1},
    {2, kShift, keys::AltF2},
    {2, kCtrl, keys::AltF2},
    {10, kShift, keys::AltF10},
    {10, kCtrl, keys::AltF10},
}};

struct CtrlCode {
    Key plain;
    std::uint8_t scan;
};
// Ctrl with an editing key, as the PC keyboard reports it.
constexpr std::array<CtrlCode, 6> kCtrlEditing = {{
    {keys::Left, 115},
    {keys::Right, 116},
    {keys::End, 117},
    {keys::PgDn, 118},
    {keys::Home, 119},
    {keys::PgUp, 132},
}};

std::optional<Key> FunctionKey(int n) {
    if (n >= 1 && n <= 10) return keys::F(n);
    return std::nullopt;  // F11 and up: the PC keyboard of these programs has none
}

std::optional<Key> ToPcKey(Special s) {
    const Key base = s.base;
    if (base == keys::ShiftTab || base == keys::Enter || base == keys::Backspace) return base;
    if (base.isExtended() && base.scan >= keys::F1.scan && base.scan <= keys::F10.scan) {
        const int n = base.scan - keys::F1.scan + 1;
        for (const StandIn& f : kStandIns)
            if (f.fn == n && f.mods == s.mods) return f.key;
        const auto offset = static_cast<std::uint8_t>(n - 1);
        switch (s.mods) {
            case 0: return base;
            case kShift: return Key{0, static_cast<std::uint8_t>(84 + offset)};
            case kCtrl: return Key{0, static_cast<std::uint8_t>(94 + offset)};
            case kAlt: return Key{0, static_cast<std::uint8_t>(104 + offset)};
            default: return std::nullopt;
        }
    }
    // Editing keys: Shift makes no difference on the PC; Ctrl has its own codes.
    if (s.mods == 0 || s.mods == kShift) return base;
    if (s.mods == kCtrl)
        for (const CtrlCode& c : kCtrlEditing)
            if (c.plain == base) return Key{0, c.scan};
    return std::nullopt;
}

std::optional<int> ParamNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct NamedKey {
    std::string_view name;
    Key key;
    int mods;
};
constexpr std::array<NamedKey, 29> kNamedKeys = {{
    {"KEY_UP", keys::Up, 0},
    {"KEY_DOWN", keys::Down, 0},
    {"KEY_LEFT", keys::Left, 0},
    {"KEY_RIGHT", keys::Right, 0},
    {"KEY_HOME", keys::Home, 0},
    {"KEY_END", keys::End, 0},
    {"KEY_PPAGE", keys::PgUp, 0},
    {"KEY_NPAGE", keys::PgDn, 0},
    {"KEY_IC", keys::Ins, 0},
    {"KEY_DC", keys::Del, 0},
    {"KEY_BTAB", keys::ShiftTab, 0},
    {"KEY_ENTER", keys::Enter, 0},
    {"KEY_BACKSPACE", keys::Backspace, 0},
    // The keypad's corners, and the VT220 names some descriptions give Home and End.
    {"KEY_A1", keys::Home, 0},
    {"KEY_A3", keys::PgUp, 0},
    {"KEY_C1", keys::End, 0},
    {"KEY_C3", keys::PgDn, 0},
    {"KEY_FIND", keys::Home, 0},
    {"KEY_SELECT", keys::End, 0},
    {"KEY_SR", keys::Up, kShift},
    {"KEY_SF", keys::Down, kShift},
    {"KEY_SLEFT", keys::Left, kShift},
    {"KEY_SRIGHT", keys::Right, kShift},
    {"KEY_SHOME", keys::Home, kShift},
    {"KEY_SEND", keys::End, kShift},
    {"KEY_SPREVIOUS", keys::PgUp, kShift},
    {"KEY_SNEXT", keys::PgDn, kShift},
    {"KEY_SIC", keys::Ins, kShift},
    {"KEY_SDC", keys::Del, kShift},
}};

struct ExtendedName {
    std::string_view prefix;
    Key key;
};
// Modified editing keys get names such as "kLFT5" (Ctrl-Left): the digit is
// 1 + the xterm modifier bits. Their key codes differ between terminals, so
// they are known by name.
constexpr std::array<ExtendedName, 10> kExtendedNames = {{
    {"kUP", keys::Up},
    {"kDN", keys::Down},
    {"kLFT", keys::Left},
    {"kRIT", keys::Right},
    {"kHOM", keys::Home},
    {"kEND", keys::End},
    {"kPRV", keys::PgUp},
    {"kNXT", keys::PgDn},
    {"kIC", keys::Ins},
    {"kDC", keys::Del},
}};

// Function keys with modifiers follow xterm's numbering in groups of twelve.
constexpr std::array<int, 6> kFunctionKeyGroups = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};

std::optional<Special> FromKeyName(std::string_view name) {
    if (name.starts_with("KEY_F(") && name.ends_with(")")) {
        auto n = ParamNumber(name.substr(6, name.size() - 7));
        if (!n || *n < 1 || *n > 12 * static_cast<int>(kFunctionKeyGroups.size())) return std::nullopt;
        auto key = FunctionKey((*n - 1) % 12 + 1);
        if (!key) return std::nullopt;
        return Special{*key, kFunctionKeyGroups[static_cast<std::size_t>((*n - 1) / 12)]};
    }
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return Special{k.key, k.mods};
    for (const ExtendedName& k : kExtendedNames) {
        if (!name.starts_with(k.prefix)) continue;
        std::string_view digits = name.substr(k.prefix.size());
        if (digits.empty()) return Special{k.key, kShift};
        auto code = ParamNumber(digits);
        if (code && *code >= 2 && *code <= 16) return Special{k.key, *code - 1};
    }
    return std::nullopt;
}

// Modifiers from the second parameter of a sequence ("1;5" is Ctrl).
std::optional<int> ModifiersOf(const std::vector<int>& params) {
    if (params.size() < 2) return 0;
    if (params[1] < 1 || params[1] > 16) return std::nullopt;
    return params[1] - 1;
}

std::optional<std::vector<int>> SplitParams(std::string_view text) {
    std::vector<int> out;
    while (true) {
        std::size_t semi = text.find(';');
        std::string_view part = text.substr(0, semi);
        if (part.empty()) {
            out.push_back(1);  // an omitted parameter is 1
        } else {
            auto n = ParamNumber(part);
            if (!n) return std::nullopt;  // private markers ('<', '?') and the like
            out.push_back(*n);
        }
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return out;
}

// Final bytes shared by ESC [ and ESC O.
std::optional<Key> CursorKeyFor(char final) {
    switch (final) {
        case 'A': return keys::Up;
        case 'B': return keys::Down;
        case 'C': return keys::Right;
        case 'D': return keys::Left;
        case 'H': return keys::Home;
        case 'F': return keys::End;
        case 'P': return keys::F(1);
        case 'Q': return keys::F(2);
        case 'R': return keys::F(3);
        case 'S': return keys::F(4);
        default: return std::nullopt;
    }
}

// "ESC [ n ~" keys, by n.
std::optional<Key> TildeKeyFor(int n) {
    switch (n) {
        case 1: case 7: return keys::Home;
        case 2: return keys::Ins;
        case 3: return keys::Del;
        case 4: case 8: return keys::End;
        case 5: return keys::PgUp;
        case 6: return keys::PgDn;
        case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10);
        case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11);
        default: return std::nullopt;
    }
}

// The PC key for a sequence's final byte with its parameters (the second
// one carries the modifiers); extraMods come from an ESC ahead of it.
std::optional<Key> FromSequence(std::string_view paramText, char final, bool csi, int extraMods) {
    auto params = SplitParams(paramText);
    if (!params) return std::nullopt;
    // Older terminals put the modifier alone after ESC O: ESC O 5 P is Ctrl-F1.
    if (!csi && params->size() == 1 && !paramText.empty()) params->insert(params->begin(), 1);
    auto mods = ModifiersOf(*params);
    if (!mods) return std::nullopt;
    std::optional<Key> base;
    if (csi && final == '~') base = TildeKeyFor(params->front());
    else if (csi && final == 'Z') base = keys::ShiftTab;
    else base = CursorKeyFor(final);
    if (!base) return std::nullopt;
    return ToPcKey(Special{*base, *mods | extraMods});
}

std::optional<Key> FromSs3(std::string_view paramText, char final, int extraMods) {
    // The numeric keypad in application mode sends its characters this way.
    constexpr std::string_view keypadFinals = "pqrstuvwxyjklmnoX";
    constexpr std::string_view keypadChars = "0123456789*+,-./=";
    if (paramText.empty() && extraMods == 0) {
        if (final == 'M') return keys::Enter;
        if (auto at = keypadFinals.find(final); at != std::string_view::npos) return keys::Char(keypadChars[at]);
    }
    return FromSequence(paramText, final, false, extraMods);
}

std::optional<Key> FromChar(char32_t c) {
    switch (c) {
        case 0: return Key{0, 3};  // Ctrl-@
        case 8: case 127: return keys::Backspace;
        case 9: return keys::Tab;
        case 10: return Key{10, 36};  // Ctrl-J; Enter arrives as 13 with nonl()
        case 13: return keys::Enter;
        case 28: return Key{28, 43};
        case 29: return Key{29, 27};
        case 30: return Key{30, 7};
        case 31: return Key{31, 12};
        default: break;
    }
    if (c >= 1 && c <= 26)
        return Key{static_cast<std::uint8_t>(c), keys::AltScanFor(static_cast<char>('a' + c - 1))};
    if (c >= 32 && c < 127) return keys::Char(static_cast<char>(c));
    // A code page byte below 127 would read as a control key: only 127 and up.
    auto byte = cp437::FromUnicode(c);
    if (byte && *byte >= 127) return Key{*byte, 0};
    return keys::Unmappable;
}

// ALT with a typed character; the PC gives nothing for keys without an ALT code.
std::optional<Key> AltKeyFor(char32_t c) {
    if (c >= '1' && c <= '9') return keys::F(static_cast<int>(c - '0'));
    if (c == '0') return keys::F10;
    if (c == '=') return keys::AltEquals;
    if (c == '-') return Key{0, 130};
    if (c < 128) {
        std::uint8_t scan = keys::AltScanFor(static_cast<char>(c));
        if (scan != 0) return Key{0, scan};
    }
    return std::nullopt;
}

}  // namespace

std::optional<TermInput> KeyDecoder::take(TermInputSource& in, int timeoutMs) {
    if (!pending_.empty()) {
        TermInput u = std::move(pending_.front());
        pending_.pop_front();
        return u;
    }
    return in.read(timeoutMs);
}

std::optional<Key> KeyDecoder::next(TermInputSource& in, int timeoutMs) {
    auto u = take(in, timeoutMs);
    if (!u) return std::nullopt;
    if (u->isNamed()) {
        auto s = FromKeyName(u->keyName);
        return s ? ToPcKey(*s) : std::nullopt;
    }
    if (u->ch == 27) return afterEscape(in);
    return FromChar(u->ch);
}

std::optional<Key> KeyDecoder::afterEscape(TermInputSource& in) {
    auto u = take(in, 0);
    if (!u) return keys::Esc;  // nothing queued behind it: the Esc key itself
    if (u->isNamed()) {
        auto s = FromKeyName(u->keyName);
        if (!s) return std::nullopt;
        s->mods |= kAlt;
        return ToPcKey(*s);
    }
    const char32_t c = u->ch;
    if (c == 27) {
        // ESC ESC [ ... is how some terminals (rxvt) send ALT with a function key.
        auto intro = take(in, 0);
        auto more = intro ? take(in, 0) : std::nullopt;
        if (intro && more && !intro->isNamed() && (intro->ch == '[' || intro->ch == 'O')) {
            pending_.push_front(std::move(*more));
            return sequence(in, static_cast<char>(intro->ch), kAlt);
        }
        if (more) pending_.push_front(std::move(*more));
        if (intro) pending_.push_front(std::move(*intro));
    }
    // Esc typed quickly before a control key (Esc, Enter, Tab...): both count.
    if (c < 32 || c == 127) {
        pending_.push_front(std::move(*u));
        return keys::Esc;
    }
    if (c == '[' || c == 'O') {
        auto more = take(in, 0);
        if (!more) return AltKeyFor(c);
        pending_.push_front(std::move(*more));
        return sequence(in, static_cast<char>(c), 0);
    }
    return AltKeyFor(c);
}

std::optional<Key> KeyDecoder::sequence(TermInputSource& in, char introducer, int extraMods) {
    std::string params;
    bool overlong = false;
    while (true) {
        auto u = take(in, kSequenceGapMs);
        if (!u) return std::nullopt;  // broken off: drop what came
        if (u->isNamed() || u->ch < 0x20 || u->ch > 0x7E) {
            // Something else began: the sequence was cut short.
            pending_.push_front(std::move(*u));
            return std::nullopt;
        }
        const char c = static_cast<char>(u->ch);
        if (introducer == '[' && params.empty() && c == '[' && !overlong) {
            // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
            auto f = take(in, kSequenceGapMs);
            if (f && !f->isNamed() && f->ch >= 'A' && f->ch <= 'E')
                return ToPcKey(Special{keys::F(static_cast<int>(f->ch - 'A') + 1), extraMods});
            return std::nullopt;
        }
        if (c >= 0x40) {
            if (overlong) return std::nullopt;
            return introducer == '[' ? FromSequence(params, c, true, extraMods) : FromSs3(params, c, extraMods);
        }
        if (params.size() < kMaxParams) params.push_back(c);
        else overlong = true;
    }
}

Key WithCapsLock(Key k, bool capsLock) {
    if (!capsLock) return k;
    if (k.ascii >= 'a' && k.ascii <= 'z') k.ascii = static_cast<std::uint8_t>(k.ascii - 'a' + 'A');
    else if (k.ascii >= 'A' && k.ascii <= 'Z') k.ascii = static_cast<std::uint8_t>(k.ascii - 'A' + 'a');
    return k;
}

}  // namespace kw
