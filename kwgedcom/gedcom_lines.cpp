#include "kwgedcom/gedcom_lines.h"

#include <algorithm>

namespace kw {

namespace {

bool IsDelimiter(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsTagCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_';
}

struct ParsedLine {
    int level = -1;
    std::string_view xref;
    std::string_view tag;
    std::string_view value;
    std::string problem;  // why the line cannot be used
};

std::string_view SkipDelimiters(std::string_view s) {
    while (!s.empty() && IsDelimiter(s.front())) s.remove_prefix(1);
    return s;
}

ParsedLine ParseLine(std::string_view s) {
    ParsedLine p;
    s = SkipDelimiters(s);
    std::size_t digits = 0;
    while (digits < s.size() && IsDigit(s[digits])) ++digits;
    if (digits == 0 || digits > 2) {
        p.problem = digits == 0 ? "no level number" : "a level number of more than two digits";
        return p;
    }
    p.level = (s[0] - '0') * (digits == 2 ? 10 : 1) + (digits == 2 ? s[1] - '0' : 0);
    s.remove_prefix(digits);
    if (s.empty() || !IsDelimiter(s.front())) {
        p.problem = s.empty() ? "a level number and nothing else" : "no blank after the level number";
        return p;
    }
    s = SkipDelimiters(s);
    if (!s.empty() && s.front() == '@') {
        const std::size_t close = s.find('@', 1);
        if (close == std::string_view::npos || close == 1) {
            p.problem = "a cross-reference without its closing @";
            return p;
        }
        p.xref = s.substr(1, close - 1);
        s.remove_prefix(close + 1);
        if (s.empty() || !IsDelimiter(s.front())) {
            p.problem = s.empty() ? "a cross-reference without a tag" : "no blank after the cross-reference";
            return p;
        }
        s = SkipDelimiters(s);
    }
    std::size_t tagEnd = 0;
    while (tagEnd < s.size() && IsTagCharacter(s[tagEnd])) ++tagEnd;
    if (tagEnd == 0) {
        p.problem = "no tag";
        return p;
    }
    if (tagEnd < s.size() && !IsDelimiter(s[tagEnd])) {
        p.problem = "a tag with a character that is not a letter, digit or _";
        return p;
    }
    p.tag = s.substr(0, tagEnd);
    if (tagEnd < s.size()) p.value = s.substr(tagEnd + 1);
    return p;
}

// The lines of a text one after another, each without its terminator.
class LineReader {
public:
    explicit LineReader(std::string_view all) : all_(all) {}
    // False at the end of the text.
    bool next(std::string_view& raw) {
        if (pos_ >= all_.size()) return false;
        start_ = pos_;
        std::size_t end = all_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = all_.size();
        raw = all_.substr(pos_, end - pos_);
        ++number_;
        pos_ = end;
        if (pos_ < all_.size()) {
            // CR LF and LF CR end one line each.
            const bool pair = pos_ + 1 < all_.size() && all_[pos_] != all_[pos_ + 1] &&
                              (all_[pos_ + 1] == '\r' || all_[pos_ + 1] == '\n');
            pos_ += pair ? 2 : 1;
        }
        return true;
    }
    int number() const { return number_; }
    std::size_t start() const { return start_; }

private:
    std::string_view all_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;
    int number_ = 0;
};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

bool ContinuesUtf8(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How much of s goes on one line: all of it when it is short enough, else a
// piece that ends between two characters that are not blanks (some readers
// trim the blanks at the ends of a line) and splits no UTF-8 sequence.
std::size_t PieceLength(std::string_view s) {
    constexpr std::size_t longest = GedcomWriter::kLongestValue;
    if (s.size() <= longest) return s.size();
    std::size_t cut = longest;
    while (cut > 1 && (s[cut - 1] == ' ' || s[cut] == ' ' || ContinuesUtf8(s[cut]))) --cut;
    if (cut > 1) return cut;
    for (cut = longest; cut > 1 && ContinuesUtf8(s[cut]); --cut) {
    }
    return cut;
}

}  // namespace

GedcomTree GedcomTree::parse(std::string text) {
    GedcomTree tree;
    tree.text_ = std::move(text);
    const std::string_view all = tree.text_;
    // As many as there are lines, counted first: a vector grown by doubling
    // would hold up to twice the room for a moment.
    std::size_t lines = 0;
    LineReader counter(all);
    for (std::string_view line; counter.next(line);) ++lines;
    tree.nodes_.reserve(lines);
    tree.lineStarts_.reserve(lines);

    // The open structure at each level: below the deepest, each is the last
    // child so far of the one above it.
    std::vector<int> open;
    int skipBelow = -1;          // lines deeper than this belong to a skipped line
    int skippedRunLine = 0;      // first line of the run of lines skipped under it
    int skippedRun = 0;
    bool trailer = false;
    int afterTrailer = 0;

    auto endSkippedRun = [&]() {
        if (skippedRun > 0)
            tree.problems_.push_back({skippedRunLine, std::to_string(skippedRun) +
                                                          (skippedRun == 1 ? " line" : " lines") +
                                                          " below a skipped line skipped with it"});
        skippedRun = 0;
        skipBelow = -1;
    };

    LineReader reader(all);
    std::string_view raw;
    while (reader.next(raw)) {
        const int lineNumber = reader.number();
        tree.lineStarts_.push_back(static_cast<std::uint32_t>(reader.start()));

        if (SkipDelimiters(raw).empty()) continue;
        if (trailer) {
            ++afterTrailer;
            continue;
        }
        if (raw.size() > kLongestLine) {
            endSkippedRun();
            tree.problems_.push_back({lineNumber, "a line of " + std::to_string(raw.size()) +
                                                      " characters is too long to be GEDCOM"});
            // Its level, when it has one, tells which lines below go with it.
            const ParsedLine head = ParseLine(raw.substr(0, 8));
            if (head.level >= 0) {
                skipBelow = head.level;
                skippedRunLine = lineNumber + 1;
            }
            continue;
        }
        ParsedLine p = ParseLine(raw);
        if (skipBelow >= 0) {
            if (p.level > skipBelow) {
                ++skippedRun;
                continue;
            }
            endSkippedRun();
        }
        if (p.problem.empty() && p.level > static_cast<int>(open.size()))
            p.problem = "level " + std::to_string(p.level) + " where at most " + std::to_string(open.size()) +
                        " can stand";
        if (!p.problem.empty()) {
            tree.problems_.push_back({lineNumber, p.problem});
            if (p.level >= 0) {
                skipBelow = p.level;
                skippedRunLine = lineNumber + 1;
            }
            continue;
        }

        const int index = static_cast<int>(tree.nodes_.size());
        tree.nodes_.push_back({.line = lineNumber,
                               .tagEnd = static_cast<std::uint16_t>(p.tag.data() + p.tag.size() - raw.data()),
                               .level = static_cast<std::uint8_t>(p.level)});
        const auto level = static_cast<std::size_t>(p.level);
        // Records are listed in records_, not linked.
        if (level > 0 && open.size() > level) tree.nodes_[static_cast<std::size_t>(open[level])].nextSibling = index;
        open.resize(level);
        if (p.level == 0) {
            tree.records_.push_back(index);
            if (p.tag == "TRLR") trailer = true;
        }
        open.push_back(index);
    }
    endSkippedRun();
    const int lineNumber = reader.number();
    tree.lineCount_ = lineNumber;
    if (afterTrailer > 0)
        tree.problems_.push_back({lineNumber, std::to_string(afterTrailer) + " lines after TRLR ignored"});
    if (!trailer)
        tree.problems_.push_back({lineNumber, "the file ends without TRLR: it may have been cut short"});
    return tree;
}

GedcomOutline OutlineGedcom(std::string_view text) {
    GedcomOutline outline;
    LineReader reader(text);
    std::string_view raw;
    bool inFamily = false, husband = false, wife = false, child = false;
    auto endFamily = [&] {
        if (inFamily && (husband || wife || child)) outline.missingSpouses += (husband ? 0 : 1) + (wife ? 0 : 1);
        inFamily = husband = wife = child = false;
    };
    bool first = true;
    while (reader.next(raw)) {
        if (outline.trailerLine > 0 || raw.size() > GedcomTree::kLongestLine) continue;
        const std::string_view start = SkipDelimiters(raw);
        if (start.empty() || (start.front() != '0' && start.front() != '1')) continue;
        const ParsedLine p = ParseLine(raw);
        if (!p.problem.empty()) continue;
        if (p.level == 1) {
            husband = husband || p.tag == "HUSB";
            wife = wife || p.tag == "WIFE";
            child = child || p.tag == "CHIL";
            continue;
        }
        if (p.level != 0) continue;
        endFamily();
        if (first) outline.startsWithHead = p.tag == "HEAD";
        first = false;
        if (p.tag == "INDI") ++outline.persons;
        if (p.tag == "FAM") {
            ++outline.families;
            inFamily = true;
        }
        if (p.tag == "TRLR") outline.trailerLine = reader.number();
    }
    endFamily();
    outline.lines = reader.number();
    return outline;
}

GedcomNode GedcomTree::node(int i) const {
    const StoredNode& stored = nodes_[static_cast<std::size_t>(i)];
    const std::size_t line = static_cast<std::size_t>(stored.line);
    const std::size_t start = lineStarts_[line - 1];
    // The line ends before its terminator, which ends where the next line starts.
    std::size_t end = line < lineStarts_.size() ? lineStarts_[line] : text_.size();
    const auto isEnd = [&](std::size_t at) { return text_[at] == '\r' || text_[at] == '\n'; };
    if (end > start && isEnd(end - 1)) {
        --end;
        if (end > start && isEnd(end - 1) && text_[end - 1] != text_[end]) --end;
    }
    const std::string_view all = std::string_view(text_).substr(start, end - start);
    std::size_t tagStart = stored.tagEnd;
    while (tagStart > 0 && IsTagCharacter(all[tagStart - 1])) --tagStart;
    std::size_t before = tagStart;
    while (before > 0 && IsDelimiter(all[before - 1])) --before;
    GedcomNode n;
    n.level = stored.level;
    n.line = stored.line;
    if (before > 0 && all[before - 1] == '@') {
        const std::size_t open = all.rfind('@', before - 2);
        n.xref = all.substr(open + 1, before - 2 - open);
    }
    n.tag = all.substr(tagStart, stored.tagEnd - tagStart);
    if (stored.tagEnd < all.size()) n.value = all.substr(stored.tagEnd + 1u);
    const std::size_t next = static_cast<std::size_t>(i) + 1;
    if (next < nodes_.size() && nodes_[next].level == stored.level + 1) n.firstChild = i + 1;
    n.nextSibling = stored.nextSibling;
    return n;
}

int GedcomTree::lineAt(std::size_t offset) const {
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(it - lineStarts_.begin());
}

// A node's parts are found again from its line at each node(): each step
// takes them once.
std::vector<int> GedcomTree::children(int i) const {
    std::vector<int> out;
    for (int c = node(i).firstChild; c >= 0; c = nodes_[static_cast<std::size_t>(c)].nextSibling) out.push_back(c);
    return out;
}

int GedcomTree::child(int i, std::string_view tag) const {
    for (int c = node(i).firstChild; c >= 0;) {
        const GedcomNode n = node(c);
        if (n.tag == tag) return c;
        c = n.nextSibling;
    }
    return -1;
}

std::string GedcomTree::text(int i) const {
    const GedcomNode head = node(i);
    std::string out(head.value);
    for (int c = head.firstChild; c >= 0;) {
        const GedcomNode n = node(c);
        if (n.tag == "CONT") {
            out += '\n';
            out += n.value;
        } else if (n.tag == "CONC") {
            out += n.value;
        }
        c = n.nextSibling;
    }
    return UnescapeAt(out);
}

std::string_view PointerName(std::string_view value) {
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return {};
    const std::string_view name = value.substr(1, value.size() - 2);
    if (name.find('@') != std::string_view::npos || name.find(' ') != std::string_view::npos) return {};
    return name;
}

std::string UnescapeAt(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out.push_back(value[i]);
        if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
    }
    return out;
}

void GedcomWriter::raw(int level, std::string_view tag, std::string_view value) {
    AppendNumber(out_, level);
    out_ += ' ';
    out_ += tag;
    if (!value.empty()) {
        out_ += ' ';
        out_ += value;
    }
    out_ += '\n';
}

void GedcomWriter::line(int level, std::string_view tag, std::string_view value) {
    std::string escaped;
    for (char c : value) {
        escaped += c;
        if (c == '@') escaped += '@';
    }
    raw(level, tag, escaped);
}

void GedcomWriter::record(std::string_view xref, std::string_view tag) {
    out_ += "0 @";
    out_ += xref;
    out_ += "@ ";
    out_ += tag;
    out_ += '\n';
}

void GedcomWriter::pointer(int level, std::string_view tag, std::string_view name) {
    std::string value = "@";
    value += name;
    value += '@';
    raw(level, tag, value);
}

void GedcomWriter::text(int level, std::string_view tag, std::string_view text) {
    bool first = true;
    for (;;) {
        const std::size_t newline = text.find('\n');
        std::string_view lineText = text.substr(0, newline);
        std::size_t n = PieceLength(lineText);
        line(first ? level : level + 1, first ? tag : "CONT", lineText.substr(0, n));
        first = false;
        for (lineText.remove_prefix(n); !lineText.empty(); lineText.remove_prefix(n)) {
            n = PieceLength(lineText);
            line(level + 1, "CONC", lineText.substr(0, n));
        }
        if (newline == std::string_view::npos) return;
        text.remove_prefix(newline + 1);
    }
}

}  // namespace kw
