#pragma once
// The line grammar of GEDCOM, read and written:
//
//   line     := level [delim xref] delim tag [delim value] terminator
//   level    := one or two digits; a line's level is at most its parent's + 1
//   xref     := "@" name "@"     (a record's own name, on level 0)
//   value    := any text; a pointer is a whole value "@" name "@"; "@@" in
//               text stands for one "@"
//   terminator := CR, LF, CR LF or LF CR
//
// Long text goes on in CONT (a new line of the text) and CONC (the same
// line) lines one level below.
//
// The reader builds the tree of structures and is forgiving: a damaged line
// (no level, no tag, a level that jumps, a line too long to be GEDCOM) is
// skipped together with the lines below it, with a problem naming its line,
// and everything else is kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"

namespace kw {

// One line of the tree, as node() gives it: views into the tree's text.
struct GedcomNode {
    int level = 0;
    int line = 0;               // line number in the file, from 1
    std::string_view xref;      // "I1" for "@I1@"; empty when the line has none
    std::string_view tag;       // as written
    std::string_view value;     // as written after the one blank following the tag
    int firstChild = -1;        // indexes into GedcomTree::nodes
    int nextSibling = -1;
};

struct GedcomProblem {
    int line = 0;
    std::string text;
};

class GedcomTree {
public:
    // Lines longer than this are not GEDCOM (which allows 255 characters).
    static constexpr std::size_t kLongestLine = 65535;

    // Parses UTF-8 text; the tree keeps its own copy.
    static GedcomTree parse(std::string text);

    int size() const { return static_cast<int>(nodes_.size()); }
    GedcomNode node(int i) const;
    // The level-0 records, in file order.
    const std::vector<int>& records() const { return records_; }
    const std::vector<GedcomProblem>& problems() const { return problems_; }
    int lineCount() const { return lineCount_; }

    // The structures directly below node i, in order.
    std::vector<int> children(int i) const;
    // The first structure below node i with this tag; -1 when there is none.
    int child(int i, std::string_view tag) const;
    // The value of node i with its CONT and CONC lines joined ("\n" for CONT)
    // and "@@" turned into "@".
    std::string text(int i) const;

private:
    friend class GedcomFile;
    // Builds the tree of text whose first line is line firstLine of its
    // file; problems are noted only when asked for.
    static GedcomTree build(std::string text, int firstLine, bool noteProblems);

    // A line as the tree keeps it: where it starts, and where its parts
    // stand from there (a line is at most kLongestLine long). The lines
    // stand in file order, so a line's first child, when it has one, is the
    // next line, one level deeper.
    struct StoredNode {
        std::uint32_t start = 0;
        std::int32_t line = 0;
        std::int32_t nextSibling = -1;
        std::uint16_t xrefAt = 0, xrefLength = 0;
        std::uint16_t tagAt = 0, tagLength = 0;
        std::uint16_t valueAt = 0, valueLength = 0;
        std::uint8_t level = 0;
    };

    std::string text_;
    std::vector<StoredNode> nodes_;
    std::vector<int> records_;
    std::vector<GedcomProblem> problems_;
    int lineCount_ = 0;
};

// A whole file as an import reads it: where each record's lines stand in
// its text, from one pass that keeps no line, and each record's own tag and
// cross-reference. A record's tree is built when the record is read and let
// go after it, so that a large file is never held as a tree of all its
// lines; and once the text is known to be the very bytes of a file, the
// text is let go too, and a record's lines are read from the file again.
class GedcomFile {
public:
    // Where a level-0 record's lines start in the text, and its line number.
    struct Record {
        std::uint32_t start = 0;
        std::int32_t line = 0;
        std::uint32_t head = 0;  // where its tag and cross-reference stand in heads_
    };

    static GedcomFile scan(std::string text);

    // Lets the text go when `file`, from byte `skip` on, holds exactly the
    // text and its file system keeps change times that tell when it changes:
    // a record's lines are then read from it when they are wanted. False,
    // with the text kept, when it does not.
    bool readAgainFrom(RecordFile file, std::uint64_t skip);
    // Whether the file read again is still as it was: its size and change
    // time, and every record found where the scan saw it. Always true while
    // the text is held. A record read from a changed file may be its own
    // line alone.
    bool unchanged() const;

    const std::vector<Record>& records() const { return records_; }
    // The record's own line: its number, tag and cross-reference (no value,
    // no children).
    GedcomNode head(std::size_t record) const;
    // The tree of the record's lines, from its own line to the next
    // record's: the lines a tree of the whole text would hold below it.
    GedcomTree tree(std::size_t record) const;
    const std::vector<GedcomProblem>& problems() const { return problems_; }
    int lineCount() const { return lineCount_; }
    // The lines holding bytes of the text, given by rising offsets: one
    // pass over the text.
    std::vector<int> linesAt(const std::vector<std::size_t>& offsets) const;

private:
    // Bytes from..to of the text, from wherever it is held; valid until the
    // next call. Fewer when the file read again has become shorter.
    std::string_view text(std::size_t from, std::size_t to) const;

    std::string text_;
    std::size_t textSize_ = 0;
    RecordFile file_;  // open once the text is let go
    std::uint64_t skip_ = 0;
    FileIdentity identity_;
    // The last two blocks read from the file: records are mostly read in
    // file order, so most come from the block last read without a read of
    // their own, and a NOTE record read between two persons takes the other
    // block instead of moving the persons' one.
    struct Window {
        std::string bytes;
        std::size_t start = 0;
    };
    mutable std::array<Window, 2> windows_;
    mutable std::size_t lastWindow_ = 0;
    mutable bool changed_ = false;  // a record was not where the scan saw it
    std::vector<Record> records_;
    std::string heads_;  // each record's cross-reference and tag, each behind its length
    std::vector<GedcomProblem> problems_;
    int lineCount_ = 0;
};

// What one pass over the lines tells without building the tree: enough to
// refuse a file that is not GEDCOM, that was cut short or that holds too
// many persons before memory goes to it.
struct GedcomOutline {
    bool startsWithHead = false;  // the first record is a HEAD
    int trailerLine = 0;          // the line of the TRLR; 0 when there is none
    int lines = 0;
    int persons = 0;   // INDI records
    int families = 0;  // FAM records
    // Spouses the families do not name, counted as the import adds them: a
    // family with a spouse or a child and no HUSB, or no WIFE, needs one each.
    int missingSpouses = 0;
};
GedcomOutline OutlineGedcom(std::string_view text);

// A value that is a pointer: "@I1@" gives "I1"; anything else gives empty.
std::string_view PointerName(std::string_view value);

// "@@" as "@".
std::string UnescapeAt(std::string_view value);

// Writes lines in the grammar above, LF after each.
class GedcomWriter {
public:
    // Values longer than this are continued in CONC lines.
    static constexpr std::size_t kLongestValue = 200;

    // One line; a text value has each "@" doubled.
    void line(int level, std::string_view tag, std::string_view value = {});
    void record(std::string_view xref, std::string_view tag);
    void pointer(int level, std::string_view tag, std::string_view name);
    // A text of several lines ("\n" between them): the first on this line,
    // the rest in CONT lines, long ones continued in CONC lines.
    void text(int level, std::string_view tag, std::string_view text);
    const std::string& output() const { return out_; }

private:
    void raw(int level, std::string_view tag, std::string_view value);
    std::string out_;
};

}  // namespace kw
