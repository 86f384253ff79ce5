#include "kwgedcom/gedcom_lines.h"

#include <algorithm>
#include <span>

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
        // A plain loop: find_first_of looks each byte up in the set of two.
        std::size_t end = pos_;
        while (end < all_.size() && all_[end] != '\r' && all_[end] != '\n') ++end;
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

// A line the walk keeps: its parts, its number in the file and where it starts.
struct KeptLine {
    ParsedLine parts;
    int number = 0;
    std::size_t start = 0;
};

struct WalkEnd {
    int lines = 0;         // the number of the text's last line
    bool trailer = false;  // a TRLR record was kept
};

// The lines of a text as a tree takes them, each kept line handed to keep()
// in order. A damaged line is skipped together with the lines below it and
// noted in problems, when problems are asked for; lines after TRLR are
// passed over. A walk of a record's lines alone keeps what a walk of the
// whole text keeps of them: at a record's line every skip and open level
// ends.
template <class Keep>
WalkEnd WalkLines(std::string_view all, int firstLine, std::vector<GedcomProblem>* problems, Keep keep) {
    auto note = [problems](int line, std::string text) {
        if (problems) problems->push_back({line, std::move(text)});
    };
    std::size_t depth = 0;       // the levels open: a line can stand at most one below the last
    int skipBelow = -1;          // lines deeper than this belong to a skipped line
    int skippedRunLine = 0;      // first line of the run of lines skipped under it
    int skippedRun = 0;
    bool trailer = false;
    int afterTrailer = 0;

    auto endSkippedRun = [&]() {
        if (skippedRun > 0)
            note(skippedRunLine,
                 std::to_string(skippedRun) + (skippedRun == 1 ? " line" : " lines") + " below a skipped line skipped with it");
        skippedRun = 0;
        skipBelow = -1;
    };

    LineReader reader(all);
    std::string_view raw;
    while (reader.next(raw)) {
        const int lineNumber = firstLine - 1 + reader.number();
        if (SkipDelimiters(raw).empty()) continue;
        if (trailer) {
            ++afterTrailer;
            continue;
        }
        if (raw.size() > GedcomTree::kLongestLine) {
            endSkippedRun();
            note(lineNumber, "a line of " + std::to_string(raw.size()) + " characters is too long to be GEDCOM");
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
        if (p.problem.empty() && static_cast<std::size_t>(p.level) > depth)
            p.problem = "level " + std::to_string(p.level) + " where at most " + std::to_string(depth) + " can stand";
        if (!p.problem.empty()) {
            note(lineNumber, p.problem);
            if (p.level >= 0) {
                skipBelow = p.level;
                skippedRunLine = lineNumber + 1;
            }
            continue;
        }
        depth = static_cast<std::size_t>(p.level) + 1;
        if (p.level == 0 && p.tag == "TRLR") trailer = true;
        keep(KeptLine{std::move(p), lineNumber, reader.start()});
    }
    endSkippedRun();
    const int lastLine = firstLine - 1 + reader.number();
    if (afterTrailer > 0) note(lastLine, std::to_string(afterTrailer) + " lines after TRLR ignored");
    return {lastLine, trailer};
}

// A record's cross-reference or tag behind its length (two bytes: a line is
// at most kLongestLine long).
void AppendPiece(std::string& out, std::string_view piece) {
    out += static_cast<char>(piece.size() & 0xFF);
    out += static_cast<char>(piece.size() >> 8);
    out += piece;
}

std::string_view TakePiece(std::string_view& in) {
    const std::size_t length = static_cast<unsigned char>(in[0]) | static_cast<std::size_t>(static_cast<unsigned char>(in[1])) << 8;
    const std::string_view piece = in.substr(2, length);
    in.remove_prefix(2 + length);
    return piece;
}

// The problem a text ending without its TRLR has.
GedcomProblem CutShort(int lastLine) { return {lastLine, "the file ends without TRLR: it may have been cut short"}; }

}  // namespace

GedcomTree GedcomTree::parse(std::string text) { return build(std::move(text), 1, true); }

GedcomTree GedcomTree::build(std::string text, int firstLine, bool noteProblems) {
    GedcomTree tree;
    tree.text_ = std::move(text);
    // The open structure at each level: below the deepest, each is the last
    // child so far of the one above it.
    std::vector<int> open;
    const WalkEnd end =
        WalkLines(tree.text_, firstLine, noteProblems ? &tree.problems_ : nullptr, [&tree, &open](const KeptLine& kept) {
            const int index = static_cast<int>(tree.nodes_.size());
            const auto level = static_cast<std::size_t>(kept.parts.level);
            const char* line = tree.text_.data() + kept.start;
            auto at = [line](std::string_view part) { return static_cast<std::uint16_t>(part.data() - line); };
            auto length = [](std::string_view part) { return static_cast<std::uint16_t>(part.size()); };
            const ParsedLine& p = kept.parts;
            tree.nodes_.push_back({.start = static_cast<std::uint32_t>(kept.start),
                                   .line = kept.number,
                                   .xrefAt = p.xref.empty() ? std::uint16_t{0} : at(p.xref),
                                   .xrefLength = length(p.xref),
                                   .tagAt = at(p.tag),
                                   .tagLength = length(p.tag),
                                   .valueAt = p.value.empty() ? std::uint16_t{0} : at(p.value),
                                   .valueLength = length(p.value),
                                   .level = static_cast<std::uint8_t>(level)});
            // Records are listed in records_, not linked.
            if (level > 0 && open.size() > level) tree.nodes_[static_cast<std::size_t>(open[level])].nextSibling = index;
            open.resize(level);
            if (level == 0) tree.records_.push_back(index);
            open.push_back(index);
        });
    tree.lineCount_ = end.lines;
    if (noteProblems && !end.trailer) tree.problems_.push_back(CutShort(end.lines));
    return tree;
}

GedcomFile GedcomFile::scan(std::string text) {
    GedcomFile file;
    file.text_ = std::move(text);
    file.textSize_ = file.text_.size();
    const WalkEnd end = WalkLines(file.text_, 1, &file.problems_, [&file](const KeptLine& kept) {
        if (kept.parts.level != 0) return;
        file.records_.push_back({static_cast<std::uint32_t>(kept.start), static_cast<std::int32_t>(kept.number),
                                 static_cast<std::uint32_t>(file.heads_.size())});
        AppendPiece(file.heads_, kept.parts.xref);
        AppendPiece(file.heads_, kept.parts.tag);
    });
    file.lineCount_ = end.lines;
    if (!end.trailer) file.problems_.push_back(CutShort(end.lines));
    file.records_.shrink_to_fit();
    file.heads_.shrink_to_fit();
    return file;
}

bool GedcomFile::readAgainFrom(RecordFile file, std::uint64_t skip) {
    // Compared a block at a time: the file must hold the text as it is
    // now, and its identity then tells whether that stays so.
    const FileIdentity identity = file.identity();
    if (!identity.changeTimeKept || file.size() != skip + textSize_) return false;
    std::string block(std::size_t{65536}, '\0');
    for (std::size_t at = 0; at < textSize_; at += block.size()) {
        const std::size_t want = std::min(block.size(), textSize_ - at);
        if (file.readInto(skip + at, std::span<char>(block.data(), want)) != want ||
            std::string_view(block.data(), want) != std::string_view(text_).substr(at, want))
            return false;
    }
    if (!(file.identity() == identity)) return false;
    file_ = std::move(file);
    skip_ = skip;
    identity_ = identity;
    std::string().swap(text_);
    return true;
}

bool GedcomFile::unchanged() const { return !file_.isOpen() || (!changed_ && file_.identity() == identity_); }

std::string_view GedcomFile::text(std::size_t from, std::size_t to) const {
    if (!file_.isOpen()) return std::string_view(text_).substr(from, to - from);
    auto holds = [from, to](const Window& w) { return from >= w.start && to <= w.start + w.bytes.size(); };
    if (!holds(windows_[lastWindow_])) {
        lastWindow_ = 1 - lastWindow_;
        Window& w = windows_[lastWindow_];
        if (!holds(w)) {
            constexpr std::size_t kWindow = 65536;
            w.bytes.resize(std::max(kWindow, to - from));
            w.bytes.resize(file_.readInto(skip_ + from, w.bytes));
            w.start = from;
        }
    }
    const Window& w = windows_[lastWindow_];
    const std::string_view bytes = std::string_view(w.bytes).substr(from - w.start, to - from);
    if (bytes.size() < to - from) changed_ = true;
    return bytes;
}

GedcomNode GedcomFile::head(std::size_t record) const {
    const Record& r = records_[record];
    std::string_view pieces = std::string_view(heads_).substr(r.head);
    GedcomNode n;
    n.line = r.line;
    n.xref = TakePiece(pieces);
    n.tag = TakePiece(pieces);
    return n;
}

GedcomTree GedcomFile::tree(std::size_t record) const {
    const Record& r = records_[record];
    const std::size_t end = record + 1 < records_.size() ? records_[record + 1].start : textSize_;
    GedcomTree tree = GedcomTree::build(std::string(text(r.start, end)), r.line, false);
    if (tree.size() > 0 && tree.node(0).level == 0 && tree.node(0).line == r.line) return tree;
    // The file read again no longer has the record there. What is read of
    // it is not used (the file is not unchanged); until then the record is
    // its own line, as the scan saw it.
    changed_ = true;
    const GedcomNode n = head(record);
    return GedcomTree::build("0 " + (n.xref.empty() ? std::string() : "@" + std::string(n.xref) + "@ ") + std::string(n.tag),
                             r.line, false);
}

std::vector<int> GedcomFile::linesAt(const std::vector<std::size_t>& offsets) const {
    std::vector<int> lines;
    lines.reserve(offsets.size());
    LineReader reader(text(0, textSize_));
    std::string_view raw;
    int line = 0;  // the lines that start at or before the offset
    bool pending = reader.next(raw);  // a line read and not yet counted
    for (const std::size_t offset : offsets) {
        for (; pending && reader.start() <= offset; pending = reader.next(raw)) line = reader.number();
        lines.push_back(line);
    }
    return lines;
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
    const std::string_view line = std::string_view(text_).substr(stored.start);
    GedcomNode n;
    n.level = stored.level;
    n.line = stored.line;
    n.xref = line.substr(stored.xrefAt, stored.xrefLength);
    n.tag = line.substr(stored.tagAt, stored.tagLength);
    n.value = line.substr(stored.valueAt, stored.valueLength);
    const std::size_t next = static_cast<std::size_t>(i) + 1;
    if (next < nodes_.size() && nodes_[next].level == stored.level + 1) n.firstChild = i + 1;
    n.nextSibling = stored.nextSibling;
    return n;
}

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
