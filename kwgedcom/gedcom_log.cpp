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

void GedcomLog::add(int line, LogKind kind, std::string text) {
    ++counts_[static_cast<std::size_t>(kind)];
    entries_.push_back({line, kind, std::move(text)});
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
    std::string out(heading);
    out += "Items: " + summary() + "\n\n";
    for (const LogEntry* e : sorted) {
        out += e->line > 0 ? "line " + std::to_string(e->line) : std::string("data");
        out += ": ";
        out += LogKindName(e->kind);
        out += ": ";
        out += e->text;
        out += '\n';
    }
    return out;
}

}  // namespace kw
