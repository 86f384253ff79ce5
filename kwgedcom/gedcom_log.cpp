#include "kwgedcom/gedcom_log.h"

#include <algorithm>

namespace kw {

std::string Thousands(long long n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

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

void GedcomLog::add(int line, LogKind kind, std::string text) {
    ++counts_[static_cast<std::size_t>(kind)];
    entries_.push_back({line, kind, std::move(text)});
}

void GedcomLog::append(GedcomLog&& other) {
    // Taken whole when this log is empty: a second list of a large file's
    // entries would stand beside the first for a moment.
    if (entries_.empty()) {
        entries_ = std::move(other.entries_);
        counts_ = other.counts_;
    } else {
        entries_.reserve(entries_.size() + other.entries_.size());
        for (LogEntry& e : other.entries_) add(e.line, e.kind, std::move(e.text));
    }
    other = {};
}

std::string GedcomLog::summary() const {
    std::string out;
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        if (counts_[k] == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::string(LogKindName(static_cast<LogKind>(k))) + " " + std::to_string(counts_[k]);
    }
    return out.empty() ? "nothing" : out;
}

std::string GedcomLog::render(std::string_view heading) const {
    std::vector<const LogEntry*> sorted;
    sorted.reserve(entries_.size());
    for (const LogEntry& e : entries_) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const LogEntry* a, const LogEntry* b) { return a->line < b->line; });
    std::string out;
    for (std::size_t start = 0; start < heading.size();) {
        const std::size_t end = std::min(heading.find('\n', start), heading.size());
        out += VisibleText(heading.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    out += "Items: " + summary() + "\n\n";
    for (const LogEntry* e : sorted) {
        out += e->line > 0 ? "line " + std::to_string(e->line) : std::string("data");
        out += ": ";
        out += LogKindName(e->kind);
        out += ": ";
        out += VisibleText(e->text);
        out += '\n';
    }
    return out;
}

}  // namespace kw
