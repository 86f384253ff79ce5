/*
 * Collects the entries an import logs and turns them into a readable report. add packs each entry
 * into large blocks as a fixed header (line, text length, kind) followed by its text, and counts
 * it per kind. EntryAt reads a header back as a view into its block. render sorts pointers to
 * those headers by line and writes every text through VisibleText, so bytes taken from a file put
 * no control characters on a terminal.
 */
#include "kwgedcom/gedcom_log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace kw {

// Groups digits in threes from the right, never straight after a minus sign: -1234567 gives
// -1,234,567, and -123 gets no comma after its sign.
std::string Thousands(long long n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// kKinds only counts the kinds, so it and any value outside the enum give ?.
std::string_view LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Cut: return "cut";
        case LogKind::Transliterated: return "transliterated";
        case LogKind::Dropped: return "dropped";
        case LogKind::Dangling: return "dangling";
        case LogKind::Skipped: return "skipped";
        case LogKind::Adjusted: return "adjusted";
        case LogKind::Added: return "added";
        case LogKind::kKinds: break;
    }
    return "?";
}

namespace {

// Writes form and then value as `digits` hex digits, most significant first: value 0x1B with 2
// digits gives \x1B.
void AppendEscape(std::string& out, std::string_view form, unsigned value, int digits) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += form;
    for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xF];
}

// The length of the UTF-8 sequence starting at s[i]; 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t n = 0;
    if (lead < 0x80) n = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    // Leads C0 and C1 (always overlong), bytes F5 and up, stray continuation bytes and a sequence
    // running past the end all stay 0.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (n == 3 && ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) >= 0xA0))) return 0;
    if (n == 4 && ((lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) >= 0x90))) return 0;
    return n;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = Utf8Length(utf8, i);
        // Bytes starting no valid sequence, C0 controls (tab and newline too) and DEL become \xNN
        // one byte at a time, so each byte of a broken sequence shows.
        if (n == 0 || c < 0x20 || c == 0x7F) {
            AppendEscape(out, "\\x", c, 2);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, which some terminals obey too.
            AppendEscape(out, "\\u", static_cast<unsigned char>(utf8[i + 1]), 4);
            i += 2;
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {

// An entry's header: its line, the length of its text, its kind.
constexpr std::size_t kLineBytes = sizeof(std::int32_t);
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);
// Nine bytes: line and length in host byte order, then the kind in one byte; the text follows with
// no terminator.
constexpr std::size_t kHeaderBytes = kLineBytes + kLengthBytes + 1;
// Blocks are reserved at this size; an entry never spans two blocks, and one larger than this gets
// a block of its own size.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::uint32_t TextLength(const char* header) {
    std::uint32_t length = 0;
    std::memcpy(&length, header + kLineBytes, kLengthBytes);
    return length;
}

}  // namespace

LogEntry GedcomLog::EntryAt(const char* header) {
    std::int32_t line = 0;
    std::memcpy(&line, header, kLineBytes);
    const auto kind = static_cast<LogKind>(static_cast<unsigned char>(header[kLineBytes + kLengthBytes]));
    return {line, kind, std::string_view(header + kHeaderBytes, TextLength(header))};
}

std::size_t GedcomLog::EntrySize(const char* header) { return kHeaderBytes + TextLength(header); }

void GedcomLog::add(int line, LogKind kind, std::string_view text) {
    const std::size_t size = kHeaderBytes + text.size();
    // A new block is started instead of the last one growing past its capacity, so the entries
    // already stored never move while more are added.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockBytes, size));
    }
    char header[kHeaderBytes];
    const auto line32 = static_cast<std::int32_t>(line);
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(header, &line32, kLineBytes);
    std::memcpy(header + kLineBytes, &length, kLengthBytes);
    header[kLineBytes + kLengthBytes] = static_cast<char>(kind);
    std::string& block = blocks_.back();
    block.append(header, kHeaderBytes);
    block.append(text);
    ++counts_[static_cast<std::size_t>(kind)];
}

void GedcomLog::append(GedcomLog&& other) {
    // An empty log takes the other's blocks whole; otherwise the other's entries are added in
    // their order after this log's own.
    if (total() == 0) {
        *this = std::move(other);
    } else {
        // Copied a block at a time, each given back once copied: the two
        // logs never hold more than a block of the same entries.
        for (std::string& block : other.blocks_) {
            Walk(block, [&](const char* at) {
                const LogEntry e = EntryAt(at);
                add(e.line, e.kind, e.text);
            });
            std::string().swap(block);
        }
    }
    // Leaves other empty, with zero counts, on both paths.
    other = {};
}

int GedcomLog::total() const { return std::accumulate(counts_.begin(), counts_.end(), 0); }

std::string GedcomLog::summary() const {
    std::string out;
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(LogKindName(static_cast<LogKind>(k))) + " " + std::to_string(counts_[k]);
    }
    // Kinds in enum order with zero counts left out, such as "cut 2, dropped 1"; "nothing" when no
    // entry was added.
    return out.empty() ? "nothing" : out;
}

std::string GedcomLog::render(std::string_view heading) const {
    std::vector<const char*> sorted;
    sorted.reserve(static_cast<std::size_t>(total()));
    for (const std::string& block : blocks_) Walk(block, [&](const char* at) { sorted.push_back(at); });
    // Stable, so entries of one line keep the order they were added in; lines of 0 or less sort
    // first and print as data.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const char* a, const char* b) { return EntryAt(a).line < EntryAt(b).line; });
    std::string out;
    // Each heading line goes through VisibleText on its own; a trailing newline adds no empty
    // line, and an empty heading writes nothing.
    for (std::size_t start = 0; start < heading.size();) {
        const std::size_t end = std::min(heading.find('\n', start), heading.size());
        out += VisibleText(heading.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    out += "Items: " + summary() + "\n\n";
    for (const char* at : sorted) {
        const LogEntry e = EntryAt(at);
        out += e.line > 0 ? "line " + std::to_string(e.line) : std::string("data");
        out += ": ";
        out += LogKindName(e.kind);
        out += ": ";
        out += VisibleText(e.text);
        out += '\n';
    }
    return out;
}

}  // namespace kw
