/*
 * Drives EditTextFile through a UtilityRig with scripted keys, then checks the bytes of the file
 * on disk and the pages the console recorded. EditorRig::run starts the rig's state on a script,
 * hands the editor a default name of 35 blanks, as the main menu does, and fails the test if any
 * scripted key is left unread. The cases cover a file left as it was, a changed file written back,
 * the size limits, inserting and deleting lines with F9 and F7, drive-mapped names, and the
 * messages for paths and files that cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kinward/text_file_editor.h"
#include "kinward/utility_rig.h"

using namespace kw;
using kwtest::readFile;
using kwtest::UtilityRig;

namespace {

// Every helper works inside the rig's own temporary directory, so each test case starts from a
// fresh rig and cannot see another case's files.
struct EditorRig : UtilityRig {
    // The editor as the main menu starts it, on a blank name.
    void run(KeyScript keys, const std::string& defaultName = std::string(35, ' ')) {
        EditTextFile(start(std::move(keys)), defaultName);
        // Checking that every key was read stops a case from passing while the editor quit early
        // and left part of the script unused.
        EXPECT_EQ(console.keysLeft(), 0u);
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    void put(const std::string& name, const std::string& bytes) const { kwtest::writeFile(path(name), bytes); }
    std::string get(const std::string& name) const { return readFile(path(name)); }
};

// Lines "line 1" ... "line n", each ended by CR LF.
std::string numberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// n lines of one letter each ("aaa...", "bbb..."), width characters long,
// each ended by CR LF. 80 is the longest line the editor opens.
std::string letterLines(int n, int width) {
    std::string text;
    // For example, letterLines(2, 3) gives "aaa\r\nbbb\r\n"; letterLines(24, 80) gives the largest
    // text the editor still opens.
    for (int i = 0; i < n; ++i)
        text += std::string(static_cast<std::size_t>(width), static_cast<char>('a' + i)) + "\r\n";
    return text;
}

// The only answer is to the editor's name prompt; whatever the test appends follows it as editing
// keys.
KeyScript named(const std::string& name) { return KeyScript().line(name); }

}  // namespace

// Pressing F1 with no change must leave every kind of input byte for byte: LF endings, trailing
// blanks, an 80-character line, an end-of-file mark, an empty file. The "Writing lines to file"
// note never appearing shows that nothing was written.
TEST(EditTextFile, F1AtOnceLeavesTheFileAsItWas) {
    const std::string line80 = std::string(78, 'x') + "9X\r\n";
    for (const std::string& before : {std::string("a\r\nb\r\n"), std::string("a\nb"), std::string("a   \r\n\r\nb\r\n"),
                                      line80, numberedLines(24), letterLines(24, 80), std::string("x\r\n\x1A"),
                                      std::string()}) {
        EditorRig rig;
        rig.put("NOTES.TXT", before);
        rig.run(named("NOTES.TXT").press(keys::F1));
        EXPECT_EQ(rig.get("NOTES.TXT"), before);
        EXPECT_NE(rig.console.page().text(25, 2, 22), "Writing lines to file ") << before;
        EXPECT_EQ(rig.console.beeps(), 0) << before;
    }
}

TEST(EditTextFile, AChangedFileIsWrittenWithItsLinesInUse) {
    // cut78 is 70 + 8 = 78 characters, so "9X" or "9" after it is exactly what the cut removes.
    const std::string cut78 = std::string(70, 'x') + "12345678";
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // once a blank line is put in front
    };
    const Case cases[] = {
        {"CR LF lines", "a\r\nb\r\n", "\r\na\r\nb\r\n"},
        {"LF lines, the last unended", "a\nb", "\r\na\r\nb\r\n"},
        {"trailing blanks go, a blank line in the middle stays", "a   \r\n\r\nb\r\n", "\r\na\r\n\r\nb\r\n"},
        {"a line of 80 is cut to 78", cut78 + "9X\r\n", "\r\n" + cut78 + "\r\n"},
        {"a line of 79 is cut to 78", cut78 + "9\r\n", "\r\n" + cut78 + "\r\n"},
        {"23 lines become 24", numberedLines(23), "\r\n" + numberedLines(23)},
        {"the end-of-file mark ends the text", "x\r\n\x1A", "\r\nx\r\n"},
        {"an empty file gets its one line", "", "\r\n"},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        rig.put("NOTES.TXT", c.before);
        rig.run(named("NOTES.TXT").press(keys::F9).press(keys::F1));
        EXPECT_EQ(rig.get("NOTES.TXT"), c.after) << c.what;
        EXPECT_EQ(rig.console.page().text(25, 2, 22), "Writing lines to file ") << c.what;
    }
}

TEST(EditTextFile, ShowsTheFileUnderItsInstructions) {
    EditorRig rig;
    rig.put("NOTES.TXT", numberedLines(24));
    rig.run(named("notes.txt").type("L").press(keys::F1));
    EXPECT_TRUE(rig.console.showed(2, 6, "What is the name of the text file to edit? "));
    EXPECT_TRUE(rig.console.showed(13, 6, "To return to previous screen, leave name blank and push enter"));
    // The last recorded page is the editing screen as it stood when F1 was read; the current page
    // already carries the note that the file is being written.
    const Page& editing = rig.console.pages.back();
    EXPECT_EQ(editing.rowText(1), " Line 1");
    EXPECT_EQ(editing.rowText(24), " line 24");
    EXPECT_EQ(editing.at(24, 2).attr, rig.st->colours().dataText());
    EXPECT_EQ(editing.text(25, 2, 9), "notes.txt");
    EXPECT_EQ(editing.text(25, 33, 46), " F7=delete blank line  F9=insert line  F1=done");
    EXPECT_EQ(editing.at(25, 40).attr, rig.st->colours().reversed());
    EXPECT_EQ(rig.console.page().text(25, 2, 22), "Writing lines to file ");

    // With a one-line file, rows 2 and 13, where the name prompt and its instructions stood, are
    // blank: the editing screen covers all of them, not just the rows that hold text.
    EditorRig shortFile;
    shortFile.put("SHORT.TXT", "one\r\n");
    shortFile.run(named("SHORT.TXT").press(keys::F1));
    EXPECT_EQ(shortFile.console.pages.back().rowText(1), " one");
    EXPECT_EQ(shortFile.console.pages.back().rowText(2), "") << "the instructions are covered";
    EXPECT_EQ(shortFile.console.pages.back().rowText(13), "");
}

TEST(EditTextFile, TooLargeFilesAreRefusedUntouched) {
    // Each file breaks exactly one limit: 25 lines; an 81-character line; 24 full 80-character
    // lines plus one more character, which starts a 25th line; and 1 << 20 = 1,048,576 bytes with
    // no line end.
    const std::string tooLong = "short\r\n" + std::string(81, 'y') + "\r\n";
    const std::string oneMore = letterLines(24, 80) + "x";
    const std::string huge = std::string(1 << 20, 'z');
    for (const std::string& before : {numberedLines(25), tooLong, oneMore, huge}) {
        EditorRig rig;
        rig.put("BIG.TXT", before);
        // The Enter answers the PUSH ENTER message. The refusal beeps once and holds the screen
        // for at least a second, and the file is left untouched.
        rig.run(named("BIG.TXT").press(keys::Enter));
        EXPECT_EQ(rig.get("BIG.TXT"), before);
        EXPECT_TRUE(rig.console.showed(24, 1, "* * * THAT FILE IS TOO LARGE TO EDIT WITH THIS EDITOR * * *  PUSH ENTER "));
        EXPECT_EQ(rig.console.beeps(), 1);
        EXPECT_GE(rig.console.clockMs(), 1000);
    }
}

// A name that does not exist yet creates the file. Left empty, it is written as zero bytes, unlike
// an existing empty file after F9, which gains "\r\n".
TEST(EditTextFile, ANewFileIsCreatedAndWrittenAsTyped) {
    {
        EditorRig rig;
        rig.run(named("NEW.TXT").press(keys::F1));
        ASSERT_TRUE(std::filesystem::exists(rig.path("NEW.TXT")));
        EXPECT_EQ(rig.get("NEW.TXT"), "") << "left empty, written empty";
    }
    {
        EditorRig rig;
        // Line 2 is left blank; line 3 beyond it makes three lines in use.
        rig.run(named("NEW.TXT").line("hello").press(keys::Enter).type("world   ").press(keys::F1));
        EXPECT_EQ(rig.get("NEW.TXT"), "hello\r\n\r\nworld\r\n");
    }
}

// F9 inserts a blank line at the cursor and pushes the lines below it down. The text may hold at
// most 24 lines, so a full 24th line makes F9 refuse with a beep, while a blank 24th line is
// dropped.
TEST(EditTextFile, F9InsertsABlankLine) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<Key> keys;
        std::string after;
        int beeps;
    };
    const Case cases[] = {
        {"in the middle", "a\r\nb\r\nc\r\n", {keys::Down, keys::F9}, "a\r\n\r\nb\r\nc\r\n", 0},
        {"24 lines with line 24 written: refused", numberedLines(24), {keys::F9}, numberedLines(24), 1},
        {"24 lines with line 24 blank: it falls off", numberedLines(23) + "\r\n", {keys::F9},
         "\r\n" + numberedLines(23), 0},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        rig.put("T.TXT", c.before);
        KeyScript keys = named("T.TXT");
        for (Key k : c.keys) keys.press(k);
        rig.run(std::move(keys.press(keys::F1)));
        EXPECT_EQ(rig.get("T.TXT"), c.after) << c.what;
        EXPECT_EQ(rig.console.beeps(), c.beeps) << c.what;
    }
}

TEST(EditTextFile, F7DeletesOnlyABlankLineInUse) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<Key> keys;
        std::string after;
    };
    const Case cases[] = {
        {"a line with text stays", "a\r\nb\r\n", {keys::F7}, "a\r\nb\r\n"},
        {"a blank line in the middle goes", "a\r\n\r\nb\r\n", {keys::Down, keys::F7}, "a\r\nb\r\n"},
        // The cursor moves up: the X then lands on line 1.
        {"the last line in use goes, the cursor moves up", "a\r\n\r\n", {keys::Down, keys::F7, keys::Char('X')},
         "X\r\n"},
        {"a blank line beyond those in use stays out", "a\r\n", {keys::Down, keys::F7}, "a\r\n"},
        {"up stops at line 1", "a\r\n", {keys::Up, keys::Char('Z')}, "Z\r\n"},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        rig.put("T.TXT", c.before);
        KeyScript keys = named("T.TXT");
        for (Key k : c.keys) keys.press(k);
        rig.run(std::move(keys.press(keys::F1)));
        EXPECT_EQ(rig.get("T.TXT"), c.after) << c.what;
    }
}

// Enter accepts the handed-over default name. The "$$" in front and the lower-case drive letter
// still resolve through the rig's drive map, so A: means the mapped "floppy" directory and the
// file written is SMITH.TXT.
TEST(EditTextFile, NamesAreDosNames) {
    EditorRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    kwtest::writeFile(floppy + "/SMITH.TXT", "hi\n");
    // The name a message line hands over, "$$" and all; the case does not matter.
    rig.run(KeyScript().press(keys::Enter).press(keys::F9).press(keys::F1), "$$a:smith.txt");
    EXPECT_EQ(readFile(floppy + "/SMITH.TXT"), "\r\nhi\r\n");
}

// A directory that does not exist and an unmapped drive letter get the same message, one beep and
// a pause of at least four seconds, and the editor creates nothing on the way.
TEST(EditTextFile, AMissingPathIsReportedAndNothingCreated) {
    for (const char* name : {"NOSUCH\\X.TXT", "Q:X.TXT"}) {
        EditorRig rig;
        rig.run(named(name));
        EXPECT_TRUE(rig.console.showed(15, 6, "  THAT PATH DOES NOT EXIST ")) << name;
        EXPECT_EQ(rig.console.beeps(), 1) << name;
        EXPECT_GE(rig.console.clockMs(), 4000) << name;
        EXPECT_FALSE(std::filesystem::exists(rig.path("NOSUCH"))) << name;
    }
}

TEST(EditTextFile, ABlankNameReturnsAtOnce) {
    EditorRig rig;
    rig.run(KeyScript().press(keys::Enter));
    // Only the prompt's page was recorded, so a blank name leaves before any editing screen or
    // further key read.
    EXPECT_EQ(rig.console.pages.size(), 1u) << "no key is read after the name";
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(EditTextFile, AFileThatCannotBeUsedIsReported) {
    struct Case {
        const char* name;
        const char* message;
        // The case with 1 opens and reads the file; F9 then makes a change, so F1 has to write it
        // back, and the write is what fails.
        int keysBeforeF1;  // 0: the file is refused before editing; else a blank line goes in, then F1
    };
    // A directory; a file in a directory that takes no new files; a file that
    // can be read but not replaced; a device.
    const Case cases[] = {
        {"DATA", "* * * THAT FILE CAN NOT BE READ * * *  PUSH ENTER ", 0},
        {"\\proc\\NEW.TXT", "* * * THAT FILE CAN NOT BE CREATED * * *  PUSH ENTER ", 0},
        {"\\proc\\self\\comm", "* * * THAT FILE COULD NOT BE WRITTEN * * *  PUSH ENTER ", 1},
        {"\\dev\\null", "* * * THAT FILE CAN NOT BE READ * * *  PUSH ENTER ", 0},
    };
    for (const Case& c : cases) {
        EditorRig rig;
        KeyScript keys = named(c.name);
        if (c.keysBeforeF1 > 0) keys.press(keys::F9).press(keys::F1);
        // The final Enter answers the message. Row 23 holding text shows that a cause is given
        // beside the fixed wording.
        rig.run(std::move(keys.press(keys::Enter)));
        EXPECT_TRUE(rig.console.showed(24, 1, c.message)) << c.name;
        EXPECT_NE(rig.console.page().rowText(23), "") << c.name << ": the reason is given";
        EXPECT_EQ(rig.console.beeps(), 1) << c.name;
    }
    // On this system a backslash name is used as a POSIX path, so "\\proc\\NEW.TXT" is
    // /proc/NEW.TXT; the refused create must leave nothing there.
    EXPECT_FALSE(std::filesystem::exists("/proc/NEW.TXT"));
}
