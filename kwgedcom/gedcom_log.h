#pragma once
// What an import or export could not carry over as it was: every entry has
// the GEDCOM line it concerns (0 when it concerns the data files), its kind
// and a sentence. The log file lists them; the terminal shows the count of
// each kind.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class LogKind {
    Cut,             // text longer than its field, or more than a record holds
    Transliterated,  // characters code page 437 lacks, written as the nearest ones
    Dropped,         // a structure with no place in the data files
    Dangling,        // a pointer to a record that does not exist
    Skipped,         // a damaged line or record passed over
    Adjusted,        // a value changed to keep the links sound (a sex, a spouse's place)
    Added,           // a record the file does not hold (an unknown spouse)
    kKinds
};

// A count as the terminal and the log write it: 18,020.
std::string Thousands(long long n);

// The word the log file uses for a kind ("cut", "dropped" ...).
std::string_view LogKindName(LogKind kind);

// Text as the log file shows it: control characters (which a terminal would
// obey when the log is listed), bytes that are not UTF-8, and line breaks
// inside an entry written out visibly, as \x1B or \u009B.
std::string VisibleText(std::string_view utf8);

// One entry as the log hands it out; the text is a view of the log's own
// storage, valid while the log is neither changed nor gone.
struct LogEntry {
    int line = 0;
    LogKind kind = LogKind::Dropped;
    std::string_view text;  // UTF-8
};

// A large import logs an entry for nearly every line it drops, so the entries
// are kept packed: each is a small header and its text, one after another in
// blocks of a fixed size (a longer text gets a block of its own). Growing adds
// a block and never copies what is there.
class GedcomLog {
public:
    void add(int line, LogKind kind, std::string_view text);
    // The entries of another log after these; the other is left empty.
    void append(GedcomLog&& other);
    int count(LogKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    int total() const;
    // Visits the entries in the order they were added.
    template <class F>
    void forEach(F visit) const {
        for (const std::string& block : blocks_) Walk(block, [&](const char* at) { visit(EntryAt(at)); });
    }
    // The counts of the kinds that occurred: "cut 3, dropped 12".
    std::string summary() const;
    // The heading lines, then one line per entry in the order of the file's
    // lines, all of it as VisibleText.
    std::string render(std::string_view heading) const;

private:
    static LogEntry EntryAt(const char* header);
    static std::size_t EntrySize(const char* header);
    template <class F>
    static void Walk(const std::string& block, F visit) {
        for (std::size_t at = 0; at < block.size(); at += EntrySize(block.data() + at)) visit(block.data() + at);
    }

    std::vector<std::string> blocks_;  // each filled up to the room it was given, never beyond
    std::array<int, static_cast<std::size_t>(LogKind::kKinds)> counts_{};
};

}  // namespace kw
