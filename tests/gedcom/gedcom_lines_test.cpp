#include <gtest/gtest.h>

#include <random>

#include "kwgedcom/gedcom_lines.h"
#include "platform/record_file.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// The tags of the tree in file order, each behind its level: "0 HEAD 1 CHAR".
std::string Shape(const GedcomTree& tree) {
    std::string out;
    for (int i = 0; i < tree.size(); ++i)
        out += (out.empty() ? "" : " ") + std::to_string(tree.node(i).level) + std::string(tree.node(i).tag);
    return out;
}

std::string Problems(const std::vector<GedcomProblem>& problems) {
    std::string out;
    for (const GedcomProblem& p : problems) out += std::to_string(p.line) + ":" + p.text + "|";
    return out;
}

std::string Problems(const GedcomTree& tree) { return Problems(tree.problems()); }

// Every node of a tree whole: level, line, cross-reference, tag, value, and
// which nodes are its first child and next sibling (as distances).
std::string Nodes(const GedcomTree& tree) {
    std::string out;
    for (int i = 0; i < tree.size(); ++i) {
        const GedcomNode n = tree.node(i);
        out += std::to_string(n.level) + " " + std::to_string(n.line) + " @" + std::string(n.xref) + "@ " +
               std::string(n.tag) + " [" + std::string(n.value) + "] " +
               std::to_string(n.firstChild < 0 ? -1 : n.firstChild - i) + " " +
               std::to_string(n.nextSibling < 0 ? -1 : n.nextSibling - i) + "\n";
    }
    return out;
}

// The nodes of a scanned file as its records' trees give them one after another.
std::string NodesByRecord(const GedcomFile& file) {
    std::string out;
    for (std::size_t r = 0; r < file.records().size(); ++r) {
        const GedcomTree tree = file.tree(r);
        EXPECT_EQ(tree.node(0).line, file.head(r).line);
        EXPECT_EQ(tree.node(0).tag, file.head(r).tag);
        EXPECT_EQ(tree.node(0).xref, file.head(r).xref);
        out += Nodes(tree);
    }
    return out;
}

struct DamageCase {
    std::string text;
    std::string shape;     // what is kept
    std::string problems;  // line:text of each problem, in order
};

TEST(GedcomLines, DamagedLinesAreSkippedWithTheLinesBelowThemAndNamed) {
    const std::vector<DamageCase> cases = {
        {"0 HEAD\n1 CHAR ASCII\n0 TRLR\n", "0HEAD 1CHAR 0TRLR", ""},
        // A line cut after its level.
        {"0 @I1@ INDI\n1\n1 NAME A /B/\n0 TRLR\n", "0INDI 1NAME 0TRLR", "2:a level number and nothing else|"},
        // A line without a level, and one whose tag is not a tag.
        {"0 @I1@ INDI\nNAME A\n1 NA*ME B\n1 SEX M\n0 TRLR\n", "0INDI 1SEX 0TRLR",
         "2:no level number|3:a tag with a character that is not a letter, digit or _|"},
        // A missing level: the line and the lines below it go.
        {"0 @I1@ INDI\n2 DATE 1900\n3 TIME 12:00\n3 X\n1 NAME A\n0 TRLR\n", "0INDI 1NAME 0TRLR",
         "2:level 2 where at most 1 can stand|3:2 lines below a skipped line skipped with it|"},
        // A cross-reference that does not close.
        {"0 @I1 INDI\n1 NAME A\n0 TRLR\n", "0TRLR",
         "1:a cross-reference without its closing @|2:1 line below a skipped line skipped with it|"},
        // Lines before the first record.
        {"1 NAME A\n0 HEAD\n0 TRLR\n", "0HEAD 0TRLR", "1:level 1 where at most 0 can stand|"},
        // A file cut short, and one going on after its end.
        {"0 HEAD\n0 @I1@ INDI\n1 NAME A", "0HEAD 0INDI 1NAME", "3:the file ends without TRLR: it may have been cut short|"},
        {"0 HEAD\n0 TRLR\n0 @I1@ INDI\n", "0HEAD 0TRLR", "3:1 lines after TRLR ignored|"},
        // Blank lines and indented lines are no damage.
        {"0 HEAD\n\n   1 CHAR ASCII\n\t0 TRLR\n", "0HEAD 1CHAR 0TRLR", ""},
    };
    for (const DamageCase& c : cases) {
        const GedcomTree tree = GedcomTree::parse(c.text);
        EXPECT_EQ(Shape(tree), c.shape) << c.text;
        EXPECT_EQ(Problems(tree), c.problems) << c.text;
        // Read a record at a time, the file gives the same lines and problems.
        const GedcomFile file = GedcomFile::scan(c.text);
        EXPECT_EQ(NodesByRecord(file), Nodes(tree)) << c.text;
        EXPECT_EQ(Problems(file.problems()), c.problems) << c.text;
        EXPECT_EQ(file.lineCount(), tree.lineCount()) << c.text;
    }
}

// A scanned file's text let go once the file is known to hold it: its
// records and lines read from the file are the ones the text gave, and a
// change made to the file afterwards is seen.
TEST(GedcomLines, AFileHoldingTheTextIsReadAgainInsteadOfTheText) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string text = "0 HEAD\r\n\n0 @I1@ INDI\n1 NAME A\r0 @N1@ NOTE x\n1 CONT y\n0 TRLR\n";
    // Offsets of the text, and the line holding each.
    const std::vector<std::size_t> offsets = {0, 7, 8, 9, 25, 29, 30, 44, 52, 53, 59};
    const std::vector<int> lines = {1, 1, 2, 3, 4, 4, 5, 6, 6, 7, 7};
    kwtest::TempDir dir;
    const std::string path = dir.file("in.ged");
    kwtest::writeFile(path, mark + text);

    GedcomFile file = GedcomFile::scan(text);
    const std::string whole = NodesByRecord(file);
    EXPECT_EQ(whole, Nodes(GedcomTree::parse(text)));
    EXPECT_EQ(file.linesAt(offsets), lines);

    RecordFile other;
    kwtest::writeFile(dir.file("other.ged"), mark + std::string(text.size(), 'x'));
    ASSERT_TRUE(other.open(dir.file("other.ged"), RecordFile::Mode::ReadOnly));
    EXPECT_FALSE(file.readAgainFrom(std::move(other), 3)) << "a file with other bytes of the same length";
    RecordFile shorter;
    ASSERT_TRUE(shorter.open(path, RecordFile::Mode::ReadOnly));
    EXPECT_FALSE(file.readAgainFrom(std::move(shorter), 4)) << "the text from the wrong byte on";
    EXPECT_EQ(NodesByRecord(file), whole);

    RecordFile same;
    ASSERT_TRUE(same.open(path, RecordFile::Mode::ReadOnly));
    if (!same.identity().changeTimeKept) GTEST_SKIP() << "the file system does not keep change times";
    ASSERT_TRUE(file.readAgainFrom(std::move(same), 3));
    EXPECT_EQ(NodesByRecord(file), whole);
    EXPECT_EQ(file.linesAt(offsets), lines);
    EXPECT_TRUE(file.unchanged());
    kwtest::writeFile(path, mark + text + "\n");
    EXPECT_FALSE(file.unchanged());

    // Records before, across and after a record longer than the blocks the
    // file is read in.
    std::string large = "0 HEAD\n";
    for (int i = 1; i <= 3000; ++i) large += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P /Q/\n";
    large += "0 @N1@ NOTE start\n";
    for (int i = 0; i < 3000; ++i) large += "1 CONT line " + std::to_string(i) + " of a long note\n";
    for (int i = 3001; i <= 6000; ++i) large += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P /Q/\n";
    large += "0 TRLR\n";
    kwtest::writeFile(path, large);
    GedcomFile again = GedcomFile::scan(large);
    const std::string held = NodesByRecord(again);
    RecordFile largeFile;
    ASSERT_TRUE(largeFile.open(path, RecordFile::Mode::ReadOnly));
    ASSERT_TRUE(again.readAgainFrom(std::move(largeFile), 0));
    EXPECT_EQ(NodesByRecord(again), held);
    const GedcomTree note = again.tree(3001);
    ASSERT_EQ(note.size(), 3001);
    EXPECT_EQ(note.node(0).tag, "NOTE");
    EXPECT_EQ(note.node(3000).value, "line 2999 of a long note");
}

TEST(GedcomLines, EveryKindOfLineEndCountsOneLine) {
    for (const std::string end : {"\n", "\r\n", "\r", "\n\r"}) {
        const GedcomTree tree = GedcomTree::parse("0 HEAD" + end + "0 @I1@ INDI" + end + "1 NAME A" + end + "0 TRLR" + end);
        ASSERT_EQ(tree.size(), 4);
        EXPECT_EQ(tree.node(2).line, 3) << "line end " << static_cast<int>(end[0]);
        EXPECT_EQ(tree.node(2).value, "A");
        EXPECT_TRUE(tree.problems().empty());
    }
}

TEST(GedcomLines, AHugeLineIsSkippedAndTheFileGoesOn) {
    const std::string huge = "1 NOTE " + std::string(10 * 1024 * 1024, 'x');
    const GedcomTree tree = GedcomTree::parse("0 @I1@ INDI\n" + huge + "\n2 CONT more\n1 NAME A /B/\n0 TRLR\n");
    EXPECT_EQ(Shape(tree), "0INDI 1NAME 0TRLR");
    ASSERT_EQ(tree.problems().size(), 2u);
    EXPECT_EQ(tree.problems()[0].line, 2);
    EXPECT_NE(tree.problems()[0].text.find("too long"), std::string::npos);

    // A whole file on one line, with no line end at all.
    const GedcomTree one = GedcomTree::parse(std::string(10 * 1024 * 1024, 'y'));
    EXPECT_TRUE(one.records().empty());
    EXPECT_FALSE(one.problems().empty());
}

TEST(GedcomLines, TextJoinsItsContinuationsAndPointersAreWholeValues) {
    const GedcomTree tree = GedcomTree::parse(
        "0 @N1@ NOTE First li\n1 CONC ne\n1 CONT second  \n1 CONT\n1 CONT mail@@home\n0 @I1@ INDI\n1 FAMS @F1@\n"
        "1 FAMC @F 2@\n1 NOTE @@not a pointer@@\n0 TRLR\n");
    EXPECT_EQ(tree.text(0), "First line\nsecond  \n\nmail@home");
    EXPECT_EQ(tree.node(0).xref, "N1");
    EXPECT_EQ(PointerName(tree.node(6).value), "F1");
    EXPECT_EQ(PointerName(tree.node(7).value), "");
    EXPECT_EQ(PointerName(tree.node(8).value), "");
    EXPECT_EQ(tree.child(5, "FAMC"), 7);
    EXPECT_EQ(tree.child(5, "NAME"), -1);
}

TEST(GedcomLines, WrittenTextReadsBackTheSame) {
    std::mt19937 random(7);
    const std::string alphabet = "ab @\xC3\xA9\xE2\x80\x99";  // blanks, @, two-byte and three-byte characters
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 700);
        for (int i = 0; i < length; ++i) {
            const auto pick = random() % 8;
            if (pick == 4) text += "\xC3\xA9";
            else if (pick == 5) text += "\xE2\x80\x99";
            else if (pick == 6 && random() % 10 == 0) text += '\n';
            else text += alphabet[pick % 4];
        }
        GedcomWriter writer;
        writer.line(0, "HEAD");
        writer.text(1, "NOTE", text);
        writer.line(0, "TRLR");
        const GedcomTree tree = GedcomTree::parse(writer.output());
        ASSERT_TRUE(tree.problems().empty()) << writer.output();
        EXPECT_EQ(tree.text(1), text);
        for (int i = 0; i < tree.size(); ++i) {
            const GedcomNode n = tree.node(i);
            EXPECT_LE(n.value.size(), 2 * GedcomWriter::kLongestValue);
            if (n.tag == "CONC") {
                EXPECT_NE(n.value.front(), ' ') << "a continued piece starts with a blank";
            }
        }
    }
}

}  // namespace
