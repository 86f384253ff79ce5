// The printer languages read byte by byte, proven through the text output:
// what each code does to the place of the next character, what it leaves
// out, and how overprinted places merge.
#include <gtest/gtest.h>

#include <string>

#include "kwprint/printout.h"

using namespace kw::printer;

namespace {

using namespace std::string_literals;

// Returns only the printed text for Letter paper and drops the notes, so the tests that use it can
// feed codes that also bring notes without failing on them.
std::string Text(const std::string& bytes, Language language) {
    return PrintToText(bytes, {language, Paper::Letter}).bytes;
}

// Returns the notes of the same printout as Text, for tests that check what was skipped rather
// than what was printed.
std::vector<std::string> NotesOf(const std::string& bytes, Language language) {
    return PrintToText(bytes, {language, Paper::Letter}).notes;
}

// n lines "1" to "n", each ended CR LF.
std::string NumberedLines(int n) {
    std::string bytes;
    // NumberedLines(3) is "1\r\n2\r\n3\r\n": each line ends as the programs end theirs, so the
    // page length alone decides where the breaks fall.
    for (int i = 1; i <= n; ++i) bytes += std::to_string(i) + "\r\n";
    return bytes;
}
// The text printout of NumberedLines for lines from to to, with LF endings; the page-break tests
// join two of these with "\f" where a sheet ends, as in NumberedText(1, 66) + "\f" +
// NumberedText(67, 70).
std::string NumberedText(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += std::to_string(i) + "\n";
    return text;
}

// One input and the exact text it must print; what names the case in each failure message.
struct Case {
    const char* what;
    std::string bytes;
    std::string text;
};

// Each case must print its text exactly and add no note, so a case here also proves that every
// code in it is known to the language; a code read as unknown or cut short would fail it through
// its note.
void Check(const std::vector<Case>& cases, Language language) {
    for (const Case& c : cases) {
        const Printout out = PrintToText(c.bytes, {language, Paper::Letter});
        EXPECT_EQ(out.bytes, c.text) << c.what;
        EXPECT_TRUE(out.notes.empty()) << c.what << ": " << (out.notes.empty() ? "" : out.notes.front());
    }
}

}  // namespace

TEST(EpsonText, EachCodeMovesTheHeadAsTheEpsonPrinterDoes) {
    Check(
        {
            {"lines end CR LF", "AB\r\nCD\r\n", "AB\nCD\n"},
            {"a last line without its end", "AB", "AB\n"},
            {"LF alone returns the carriage too", "AB\nCD", "AB\nCD\n"},
            {"LF CR", "AB\n\rCD\n\r", "AB\nCD\n"},
            {"a blank line is kept", "A\r\n\r\nB\r\n", "A\n\nB\n"},
            {"the options' default codes print nothing, their zero bytes included",
             " The word "s + "\x1b" "E\0\0\0\0\0"s + "bold" + "\x1b" "F\0\0\0\0\0"s + " should print bold." +
                 "\x0f\0\0\0\0\0\0"s + " compressed" + "\x12\0\0\0\0\0\0"s + "\r\n",
             " The word bold should print bold. compressed\n"},
            {"a compressed line has one column per character",
             "\x0f" + std::string(132, 'x') + "\x12\r\n" + "y\r\n", std::string(132, 'x') + "\ny\n"},
            {"tabs stand every 8 columns", "A\tB\tC\r\n", "A       B       C\n"},
            {"ESC D sets the tab stops", "\x1b" "D\x03\x0a\x00" "A\tB\tC\tD\r\n"s, "A  B      CD\n"},
            {"ESC l sets the left margin for the next lines", "\x1bl\x04" "A\r\nB\r\n", "A\n    B\n"},
            {"ESC $ moves to an absolute place (1/60 inch)", "AB\x1b$\x3c\x00" "C\r\n"s, "AB        C\n"},
            {"ESC \\ moves by 1/120 inch, back too", "ABCD\x1b\\\xe8\xff" "X\r\n", "ABXD\n"},
            {"double width takes one column per character", "\x1bW\x01" "AB\x1bW\x00" "C\r\n"s, "ABC\n"},
            {"SO is double width to the end of the line", "\x0e" "AB\r\nCD\r\n", "AB\nCD\n"},
            {"style codes print nothing",
             "\x1b" "E\x1b" "F\x1bG\x1bH\x1b" "4\x1b" "5\x1b-1\x1b-0\x1b!\xff\x1b!\x00\x1bM\x1bP\x1bg\x1b" "0\x1b" "1"
             "\x1b" "2\x1b" "3\x12\x1b" "A\x0c\x1b+\x30\x1bx\x01\x1bk\x00\x1bp\x00\x1bS\x00\x1bT\x1bR\x00\x1bt\x01"
             "\x1bU\x00\x1b" "8\x1b" "9\x1b@X\r\n"s,
             "X\n"},
            {"NUL, BEL, DC1, DC3, CAN, DEL and other controls print nothing",
             "A\0\x07\x11\x13\x18\x7f\x01\x1f" "B\r\n"s, "AB\n"},
            {"code page 437 turns to Unicode", "\xb3\xc4\xda\xbf\xc0\xd9\xc3\xb4\xdb\xb0 \x82\x81\x9c\xe1\r\n",
             "│─┌┐└┘├┤█░ éü£ß\n"},
            {"ESC ( with its 16-bit length", "A\x1b(U\x01\x00\x0a" "B\r\n"s, "AB\n"},
            {"ESC & character patterns: 12 bytes each", "A\x1b&\x00\x41\x42"s + std::string(24, 'Z') + "B\r\n",
             "AB\n"},
            {"ESC B vertical tabs up to the NUL", "A\x1b" "B\x02\x04\x00" "B\r\n"s, "AB\n"},
            {"ESC C 0 n form length in inches", "A\x1b" "C\x00\x0b" "B\r\n"s, "AB\n"},
        },
        Language::Epson);
}

// Each input moves the head one tenth of an inch, one text column: 6 columns at 1/60, 12 at 1/120,
// 0x12 = 18 columns of three bytes (54 data bytes), 6 columns of two bytes; after ESC ? K 1, the
// 12 columns of ESC K move as far as ESC L's 12 do.
TEST(EpsonText, GraphicsPrintNoTextButMoveTheHead) {
    Check(
        {
            {"ESC K: 6 columns of 1/60 inch are one character of 1/10",
             "A\x1bK\x06\x00\xff\x81\x81\x81\x81\xff" "B\r\n"s, "A B\n"},
            {"ESC L: 12 columns of 1/120 inch", "A\x1bL\x0c\x00"s + std::string(12, '\xaa') + "B\r\n", "A B\n"},
            {"ESC * 39: three bytes a column", "A\x1b*\x27\x12\x00"s + std::string(54, 'C') + "B\r\n", "A B\n"},
            {"ESC ^: two bytes a column", "A\x1b^\x00\x06\x00"s + std::string(12, 'C') + "B\r\n", "A B\n"},
            {"ESC ? reassigns ESC K", "\x1b?K\x01" "A\x1bK\x0c\x00"s + std::string(12, 'C') + "B\r\n", "A B\n"},
        },
        Language::Epson);
}

// Columns merge as the printer's ink would: a blank never erases, a later letter replaces an
// earlier one, and a letter and an underscore keep the letter in either order, so the two
// underscores past "Smith" remain. In "abc\b\bXY" the head stands at column 3, steps back to 1,
// and X and Y replace b and c.
TEST(Overprint, MergesToTheLastCharacterThatIsNotBlank) {
    for (Language language : {Language::Epson, Language::Pcl})
        Check(
            {
                {"a line printed again over itself", "John Smith\rJohn Smith\r\n", "John Smith\n"},
                {"blanks over text erase nothing", "ABCD\r  \r\n", "ABCD\n"},
                {"a letter struck over another", "O\b/\r\n", "/\n"},
                {"backspaces step back one column", "abc\b\bXY\r\n", "aXY\n"},
                {"backspaces stop at the left edge", "ab" + std::string(200, '\b') + "XY\r\n", "XY\n"},
                {"underscores under a name underline it", "Smith\r_______\r\n", "Smith__\n"},
                {"a name over underscores", "_______\rSmith\r\n", "Smith__\n"},
                {"the printer test's backspace line",
                 " If this prints in 2 different places, your printer can NOT backspace." + std::string(69, '\b') +
                     "If this prints in 2 different places, your printer can NOT backspace.\r\n",
                 " If this prints in 2 different places, your printer can NOT backspace.\n"},
            },
            language);
}

// Every form feed reaches the text as "\f", even one ending the input or one on a blank sheet, and
// an unended last line still gets its "\n"; only empty input prints nothing at all.
TEST(PageBreaks, FormFeedsAreKeptAndAnEmptyLastSheetIsNotPrinted) {
    for (Language language : {Language::Epson, Language::Pcl})
        Check(
            {
                {"two pages", "One\r\n\fTwo\r\n", "One\n\fTwo\n"},
                {"a form feed at the end", "One\r\n\f", "One\n\f"},
                {"two form feeds give a blank sheet", "One\r\n\f\fTwo", "One\n\f\fTwo\n"},
                {"lines fed before a form feed are kept", "One\r\n\r\n\r\n\f", "One\n\n\n\f"},
                {"nothing", "", ""},
            },
            language);
}

// 66 lines is the default Epson form at six lines to the inch; ESC 0 makes it eight, so 88 lines;
// ESC C 10 makes a 10-line form, and ESC N 2 leaves 8 of them printed. On the LaserJet, ESC
// &l7.27C sets 7.27/48 inch a line, and 480 / 7.27 is about 66.02, so 66 lines fit the 10-inch
// area.
TEST(PageBreaks, ContinuousFormsRunOnAfter66LinesAndLaserSheetsAfter60) {
    EXPECT_EQ(Text(NumberedLines(70), Language::Epson), NumberedText(1, 66) + "\f" + NumberedText(67, 70));
    EXPECT_EQ(Text(NumberedLines(66) + "\f", Language::Epson), NumberedText(1, 66) + "\f\f")
        << "after 66 lines the paper stands at the next form, which the form feed ejects blank";
    EXPECT_EQ(Text(NumberedLines(62), Language::Pcl), NumberedText(1, 60) + "\f" + NumberedText(61, 62));
    // Eight lines to the inch: the form is 88 lines long.
    EXPECT_EQ(Text("\x1b" "0" + NumberedLines(90), Language::Epson), NumberedText(1, 88) + "\f" + NumberedText(89, 90));
    // A form of 10 lines, and one skipping 2 of them at the perforation.
    EXPECT_EQ(Text("\x1b" "C\x0a" + NumberedLines(12), Language::Epson),
              NumberedText(1, 10) + "\f" + NumberedText(11, 12));
    EXPECT_EQ(Text("\x1b" "C\x0a\x1bN\x02" + NumberedLines(9), Language::Epson),
              NumberedText(1, 8) + "\f" + NumberedText(9, 9));
    // 66 lines to the page on the LaserJet: its 10-inch text area holds them.
    EXPECT_EQ(Text("\x1b&l7.27C" + NumberedLines(67), Language::Pcl), NumberedText(1, 66) + "\f" + NumberedText(67, 67));
}

// Text drops the notes, so a code that one language skips with a note can still be compared here
// by its printed text alone.
TEST(SameBytes, MeanDifferentThingsToEachPrinter) {
    struct Both {
        const char* what;
        std::string bytes;
        std::string epson;
        std::string hp;
    };
    const Both cases[] = {
        {"ESC E: bold, or a reset that ejects the page", "A\r\n\x1b" "EB\r\n", "A\nB\n", "A\n\fB\n"},
        {"LF: a new line, or only a feed", "AB\nCD\r\n", "AB\nCD\n", "AB\n  CD\n"},
        {"FF: to the left edge, or straight down", "AB\fCD\r\n", "AB\n\fCD\n", "AB\n\f  CD\n"},
        {"ESC 9: a paper sensor, or clear margins", "A\x1b" "9B\r\n", "AB\n", "AB\n"},
    };
    // Every input is read twice, once as each printer, and each reading must give its own text.
    for (const Both& c : cases) {
        EXPECT_EQ(Text(c.bytes, Language::Epson), c.epson) << c.what;
        EXPECT_EQ(Text(c.bytes, Language::Pcl), c.hp) << c.what;
    }
}

// Worked moves: ESC &a5C puts B at column 5, then +2C goes from column 6 to 8 for C; in the row
// case A is on row 0, B on row 3, and -2R brings C back to row 1, giving "A\nC\n\nB\n"; push saves
// row 0 column 1, so after B on row 3 the pop puts C beside A.
TEST(PclText, ParameterisedSequencesAreReadByTheirGrammar) {
    Check(
        {
            {"the print-strings commands print nothing",
             "\x1b@\x1b" "E\x1b&l0O\x1b&l1O\x1b&l7.27C\x1b&l5.55C\x1b&l6D\x1b&l7D\x1b&l8D\x1b(10UX\r\n", "X\n"},
            {"combined: lower-case letters carry on", "\x1b&l0o66p2a8D\x1b(s0p16.66h8.5v0s0b0TX\r\n", "X\n"},
            {"ESC &a column, absolute and relative", "A\x1b&a5CB\x1b&a+2CC\r\n", "A    B  C\n"},
            {"ESC &a row", "A\x1b&a3R\rB\x1b&a-2R\rC\r\n", "A\nC\n\nB\n"},
            {"decipoints: 720 to the inch", "A\x1b&a720HB\r\n", "A         B\n"},
            {"PCL units: 300 to the inch", "A\x1b*p300XB\r\n", "A         B\n"},
            {"HMI in 1/120 inch", "\x1b&k6H" "AB\x1b&k12H\x1b&a4CC\r\n", "AB  C\n"},
            {"transparent print data prints every byte", "\x1b&p4X\x01\x1b\r\x0c" "A\r\n", "☺←♪♀A\n"},
            {"W data is skipped", "A\x1b*b5W\x1b" "E\r\n\fB\r\n", "AB\n"},
            {"font data is skipped", "A\x1b)s4W" "abcdB\r\n", "AB\n"},
            {"underline on and off", "\x1b&d0DA\x1b&d@B\r\n", "AB\n"},
            {"SO and SI choose the fonts", "\x1b)s16.66H" "A\x0e" "BC\x0f" "D\r\n", "ABCD\n"},
            {"line termination: LF as CR LF", "\x1b&k2GAB\nCD\n", "AB\nCD\n"},
            {"line termination: CR as CR LF", "\x1b&k1GAB\rCD\r", "AB\nCD\n"},
            {"push and pop the position", "A\x1b&f0S\x1b&a3RB\x1b&f1SC\r\n", "AC\n\n\n B\n"},
            {"job language after the universal exit", "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\r\nA\r\n",
             "A\n"},
            {"the top margin is where row 0 is", "\x1b&l6E" "A\r\n", "A\n"},
        },
        Language::Pcl);
}

// The first two changes each eject a sheet that has text on it; the third finds the new sheet
// empty and adds no form feed. Paper source ESC &l0H also feeds a sheet, yet B keeps its column 1.
TEST(PclText, APageSizeOrOrientationChangeEjectsAPrintedPage) {
    EXPECT_EQ(Text("A\x1b&l1OB\x1b&l0O\x1b&l0O", Language::Pcl), "A\n\fB\n\f");
    EXPECT_EQ(Text("A\x1b&l26AB", Language::Pcl), "A\n\fB\n");
    // A form feed keeps the place along the line.
    EXPECT_EQ(Text("A\x1b&l0HB", Language::Pcl), "A\n\f B\n");
    // In landscape the 7.5-inch text area holds 45 lines.
    EXPECT_EQ(Text("\x1b&l1O" + NumberedLines(46), Language::Pcl), NumberedText(1, 45) + "\f" + NumberedText(46, 46));
}

// Two occurrences of the same unknown code bring one note, and the text around each is still
// printed.
TEST(UnknownCodes, AreSkippedByTheirLengthAndNamedOnce) {
    // Epson: an unknown letter is one byte long.
    EXPECT_EQ(Text("A\x1b\xf0" "B\x1b\xf0" "C\r\n", Language::Epson), "ABC\n");
    EXPECT_EQ(NotesOf("A\x1b\xf0" "B\x1b\xf0" "C\r\n", Language::Epson),
              std::vector<std::string>{"ESC 0xF0 is not a known code; it was skipped"});
    // PCL: an unknown group is still read to its last parameter letter.
    EXPECT_EQ(Text("A\x1b&q12.5x7YB\r\n", Language::Pcl), "AB\n");
    EXPECT_EQ(NotesOf("A\x1b&q12.5x7YB\r\n", Language::Pcl),
              std::vector<std::string>{"ESC &q is not a known group of codes; it was skipped"});
    // Vector graphics are passed over up to the return to PCL.
    EXPECT_EQ(Text("A\x1b%0BIN;PA100,100;PD;\x1b%0AB\r\n", Language::Pcl), "AB\n");
    EXPECT_EQ(NotesOf("A\x1b%0BIN;PA100,100;PD;\x1b%0AB\r\n", Language::Pcl),
              std::vector<std::string>{"HP-GL/2 vector graphics are not drawn"});
    // A broken sequence ends where its grammar ends; the rest is printed.
    EXPECT_EQ(Text("\x1b&l12\rAB\r\n", Language::Pcl), "AB\n");
}

TEST(UnknownCodes, ManyCodesOfTheOtherPrinterBringAOneLineHint) {
    const std::string kEpsonHint = "many of these codes are Epson codes: was the printout made for --printer epson?";
    const std::string kLaserJetHint =
        "many of these codes are LaserJet codes: was the printout made for --printer hp?";
    // Five lines, each with two codes of one printer, ten codes in all, enough to bring the hint
    // when read as the other printer.
    std::string epsonNames, laserJetNames;
    for (int i = 0; i < 5; ++i) {
        epsonNames += "\x1b" "EName\x1b" "F born 1900\r\n";          // bold on, bold off
        laserJetNames += "\x1b(s3BName\x1b(s0B born 1900\r\n";     // stroke weight bold, medium
    }
    struct Case {
        const char* what;
        std::string bytes;
        Language language;
        std::string hint;  // the last note; empty when none is wanted
    };
    const Case cases[] = {
        {"Epson codes read as LaserJet codes", epsonNames, Language::Pcl, kEpsonHint},
        {"Epson double strike, elite, pica and italics", "\x1bGA\x1bH\x1bMB\x1bP\x1b" "4C\x1b" "5\r\n", Language::Pcl,
         kEpsonHint},
        {"LaserJet codes read as Epson codes", laserJetNames, Language::Epson, kLaserJetHint},
        {"each read as its own", epsonNames, Language::Epson, ""},
        {"each read as its own", laserJetNames, Language::Pcl, ""},
        // A print string or two typed for the other printer is no mistake of language.
        {"a few", "\x1b(s3BName\x1b(s0B\r\n", Language::Epson, ""},
    };
    // Where a hint is wanted it must be the last note; where none is wanted no note may ask about
    // the printer at all, even if other notes name skipped codes, as in the case of a few codes
    // typed for the other printer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> notes = NotesOf(c.bytes, c.language);
        if (c.hint.empty()) {
            for (const std::string& note : notes) EXPECT_EQ(note.find("was the printout made for"), std::string::npos);
        } else {
            ASSERT_FALSE(notes.empty());
            EXPECT_EQ(notes.back(), c.hint);
        }
    }
}
