/*
 * Tests the field editor by scripting keys into a headless console and checking the edited text,
 * the exit code, the cursor column, beeps, the screen page and the alt-key file. Each test builds
 * a Rig, which wires a console, display, AltKeys table and editor over a temporary directory and
 * always edits at row 5, column 10. Several tests run more than one edit on the same rig. Each
 * edit reads keys from the shared script until it ends, so later edits start on the keys left
 * after the earlier ones.
 */
#include <gtest/gtest.h>

#include "common/console/field_editor.h"
#include "platform/headless_console.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Loads ALTKEYS.DT4 from the rig's temporary directory before any edit, so recording and replay
// have a table. The load is expected to succeed even in a fresh, empty directory.
struct Rig : kwtest::EditorRig {
    explicit Rig(KeyScript script) : EditorRig(std::move(script)) {
        EXPECT_TRUE(alt.load(dir.file("ALTKEYS.DT4")));
    }
    // Edits text at row 5, column 10 and returns the exit code.
    int edit(std::string& text) { return editor.edit(5, 10, text); }
};

// Pads s with blanks to exactly width characters, or cuts it to width if longer; field("ABC", 5)
// gives "ABC  ".
std::string field(std::string_view s, int width) {
    std::string f(s);
    f.resize(static_cast<std::size_t>(width), ' ');
    return f;
}

}  // namespace

TEST(FieldEditor, ExitCodesFollowTheKeyTable) {
    const std::pair<Key, int> table[] = {
        {keys::Enter, 0}, {keys::Up, 1},    {keys::ShiftTab, 1}, {keys::Tab, 2},   {keys::Down, 2},
        {keys::F1, 3},    {keys::CtrlF1, 3}, {keys::F10, 3},     {keys::F5, 4},    {keys::F9, 5},
        {keys::PgDn, 5},  {keys::F7, 6},    {keys::F8, 7},       {keys::CtrlA, 8}, {keys::CtrlB, 9},
        {keys::F6, 10},
    };
    // Each key gets its own rig, so every script starts with F2 followed by only that exit key,
    // and the text must come back unchanged.
    for (auto [key, code] : table) {
        Rig rig(KeyScript().press(keys::F2).press(key));  // F2 is not an exit key: ignored
        std::string text = field("ABC", 10);
        EXPECT_EQ(rig.edit(text), code) << int(key.ascii) << "," << int(key.scan);
        EXPECT_EQ(rig.editor.exitCode, code);
        EXPECT_EQ(text, field("ABC", 10));
    }
}

TEST(FieldEditor, TypingOverwritesAndShowsTheFieldInNormalColoursAfterwards) {
    Rig rig(KeyScript().type("Jo").press(keys::Enter));
    // After Enter the field is redrawn with attr(7, 1), the third colour on the second, not in the
    // editing colours.
    rig.editor.colours = Colours{3, 1, 7};
    std::string text = field("ABC", 5);
    EXPECT_EQ(rig.edit(text), 0);
    EXPECT_EQ(text, "JoC  ");
    // The cursor starts at column 10; two typed characters leave it at 12.
    EXPECT_EQ(rig.editor.column, 12);
    EXPECT_EQ(rig.console.page().text(5, 10, 5), "JoC  ");
    EXPECT_EQ(rig.console.page().at(5, 10).attr, attr(7, 1));
}

TEST(FieldEditor, OneCharacterFieldEndsAtTheCharacterOnlyWhenTheOptionIsOff) {
    {
        // On a one-character field the typed letter ends the edit with code 0 and no Enter;
        // keysLeft() of 0 shows every scripted key was read.
        Rig rig(KeyScript().type("y"));
        std::string text = " ";
        EXPECT_EQ(rig.edit(text), 0);
        EXPECT_EQ(text, "y");
        EXPECT_EQ(rig.console.keysLeft(), 0u);
    }
    {
        Rig rig(KeyScript().type("y").type("n").press(keys::Enter));
        // With the option on, the field waits for Enter, and the 'n' typed after 'y' beeps because
        // the cursor is already past the only position.
        rig.editor.oneCharNeedsEnter = true;
        std::string text = " ";
        EXPECT_EQ(rig.edit(text), 0);
        EXPECT_EQ(text, "y");  // the second letter is past the end
        EXPECT_EQ(rig.console.beeps(), 1);
    }
}

TEST(FieldEditor, InsertModeBeepsWhenTheFieldIsFullOrOneCharacterWide) {
    {
        // Insert on a one-character field is refused with a beep.
        Rig rig(KeyScript().press(keys::Ins).type("x").press(keys::Enter));
        std::string text = " ";
        rig.edit(text);
        EXPECT_EQ(text, " ");
        EXPECT_EQ(rig.console.beeps(), 1);
    }
    {
        Rig rig(KeyScript().press(keys::Ins).type("x").press(keys::Enter));
        // "ABCD" has no trailing blank to push out, so inserting into it beeps.
        std::string text = "ABCD";
        rig.edit(text);
        EXPECT_EQ(text, "ABCD");
        EXPECT_EQ(rig.console.beeps(), 1);
    }
    {
        // Right puts the cursor on 'B'; the inserted 'x' pushes "BC" along, and the one trailing
        // blank falls off the end.
        Rig rig(KeyScript().press(keys::Right).press(keys::Ins).type("x").press(keys::Enter));
        std::string text = field("ABC", 5);
        rig.edit(text);
        EXPECT_EQ(text, "AxBC ");
        EXPECT_EQ(rig.console.beeps(), 0);
    }
}

TEST(FieldEditor, BackspaceBlanksAtTheEndAndShiftsInTheMiddle) {
    {
        // End puts the cursor just after 'C' at column 13, and Backspace blanks 'C' without moving
        // anything else.
        Rig rig(KeyScript().press(keys::End).press(keys::Backspace).press(keys::Enter));
        std::string text = field("ABC", 10);
        rig.edit(text);
        EXPECT_EQ(text, field("AB", 10));
    }
    {
        // From column 11, Backspace removes 'A', shifts "BC" left and puts the cursor back at 10.
        Rig rig(KeyScript().press(keys::Right).press(keys::Backspace).press(keys::Enter));
        std::string text = field("ABC", 10);
        rig.edit(text);
        EXPECT_EQ(text, field("BC", 10));
        EXPECT_EQ(rig.editor.column, 10);
    }
    {
        // At the first position Backspace has nothing before it; the Del that follows then removes
        // 'A'.
        Rig rig(KeyScript().press(keys::Backspace).press(keys::Del).press(keys::Enter));
        std::string text = field("ABC", 10);
        rig.edit(text);
        EXPECT_EQ(text, field("BC", 10));
    }
}

TEST(FieldEditor, EscClearsThenRestoresThenClearsAgain) {
    // One rig serves all three edits; each edit takes keys up to its Enter, so the Esc counts are
    // 1, 2 and 3.
    Rig rig(KeyScript()
                .press(keys::Esc).press(keys::Enter)
                .press(keys::Esc).press(keys::Esc).press(keys::Enter)
                .press(keys::Esc).press(keys::Esc).press(keys::Esc).press(keys::Enter));
    std::string once = field("SMITH", 8), twice = once, thrice = once;
    rig.edit(once);
    rig.edit(twice);
    rig.edit(thrice);
    EXPECT_EQ(once, field("", 8));
    EXPECT_EQ(twice, field("SMITH", 8));
    EXPECT_EQ(thrice, field("", 8));
}

TEST(FieldEditor, EndGoesAfterTheTextOrToTheLastPositionOrToTheStart) {
    // End goes to the column after the last non-blank (10 + 3 = 13), to the last position when the
    // field is full (10 + 6 - 1 = 15), and to the start when the field is blank.
    struct Case { std::string text; int column; } cases[] = {
        {"ABC   ", 13}, {"ABCDEF", 15}, {"      ", 10},
    };
    for (const auto& c : cases) {
        Rig rig(KeyScript().press(keys::End).press(keys::Enter));
        std::string text = c.text;
        rig.edit(text);
        EXPECT_EQ(rig.editor.column, c.column) << c.text;
    }
}

TEST(FieldEditor, TypingPastTheEndBeeps) {
    // A width of 3 takes "ABC"; 'D' and 'E' are each refused with a beep, giving 2.
    Rig rig(KeyScript().type("ABCDE").press(keys::Enter));
    std::string text = field("", 3);
    rig.edit(text);
    EXPECT_EQ(text, "ABC");
    EXPECT_EQ(rig.console.beeps(), 2);
}

// A character the code page lacks is refused like any other typing the
// field cannot take: a beep, nothing typed, the cursor where it was; it does
// not end a one-character field either.
TEST(FieldEditor, ACharacterTheCodePageLacksBeepsAndTypesNothing) {
    {
        // The unmappable key beeps once and leaves the cursor after 'A', so 'B' lands in the
        // second position.
        Rig rig(KeyScript().type("A").press(keys::Unmappable).type("B").press(keys::Enter));
        std::string text = field("", 5);
        EXPECT_EQ(rig.edit(text), 0);
        EXPECT_EQ(text, "AB   ");
        EXPECT_EQ(rig.console.beeps(), 1);
    }
    {
        // The refused key does not end the one-character field; the following 'y' does, and it
        // uses up the script.
        Rig rig(KeyScript().press(keys::Unmappable).type("y"));
        std::string text = " ";
        EXPECT_EQ(rig.edit(text), 0);
        EXPECT_EQ(text, "y");
        EXPECT_EQ(rig.console.beeps(), 1);
        EXPECT_EQ(rig.console.keysLeft(), 0u);
    }
}

TEST(FieldEditor, AltRecordingIsWrittenAndReplayStopsAtAFullField) {
    // Typing, then AltF10 and Alt-G, stores the text under Alt-G; the second edit replays it with
    // Alt-G.
    Rig rig(KeyScript()
                .type("Springfield, Sangamon, IL").press(keys::AltF10).press(keys::Alt('g')).press(keys::Enter)
                .press(keys::Alt('g')).press(keys::Enter));
    std::string place = field("", 40);
    rig.edit(place);
    const std::string file = kwtest::readFile(rig.dir.file("ALTKEYS.DT4"));
    // 1505 bytes is 35 records of 43: 40 text positions, '*', CR and LF.
    ASSERT_EQ(file.size(), 1505u);
    // Slot is scan code minus 15, so 34 - 15 = 19; its record starts at (19 - 1) * 43 = 774.
    const std::size_t slot = 34 - 15;  // ALT-G is scan code 34
    // The stored text is followed by '<' as its end mark, then padded to 40 characters.
    EXPECT_EQ(file.substr((slot - 1) * 43, 43), field("Springfield, Sangamon, IL<", 40) + "*\r\n");

    std::string shortField = field("", 15);
    rig.edit(shortField);
    // Replay fills the 15 positions and gives a single beep, not one beep for each character left
    // over.
    EXPECT_EQ(shortField, "Springfield, Sa");
    EXPECT_EQ(rig.console.beeps(), 1);
}

TEST(FieldEditor, RecordingKeepsBlanksTypedBeforeTheCursor) {
    // Alt-Q maps to slot 1. The two blanks typed before AltF10 are kept in the recording, not
    // trimmed.
    Rig rig(KeyScript().type("ABC  ").press(keys::AltF10).press(keys::Alt('q')).press(keys::Enter));
    std::string text = field("", 10);
    rig.edit(text);
    EXPECT_EQ(rig.alt.text(1), "ABC  ");
}

TEST(FieldEditor, AWholeFortyCharacterFieldRecordsAndReplaysWhole) {
    const std::string name = "Maria Magdalena Wilhelmina von Ostenberg";  // 40 characters
    ASSERT_EQ(name.size(), 40u);
    Rig rig(KeyScript()
                .type(name).press(keys::AltF10).press(keys::Alt('w')).press(keys::Enter)
                .press(keys::Alt('w')).press(keys::Enter));
    std::string recorded = field("", 40), replayed = field("", 40);
    rig.edit(recorded);
    rig.edit(replayed);
    EXPECT_EQ(replayed, name);
    EXPECT_EQ(rig.console.beeps(), 0);

    // The record has no room for the end mark; the next run still reads all 40.
    const std::size_t slot = 17 - 15;  // ALT-W is scan code 17
    const std::string file = kwtest::readFile(rig.dir.file("ALTKEYS.DT4"));
    EXPECT_EQ(file.substr((slot - 1) * 43, 43), name + "*\r\n");
    AltKeys next;
    ASSERT_TRUE(next.load(rig.dir.file("ALTKEYS.DT4")));
    EXPECT_EQ(next.text(static_cast<int>(slot)), name);
}

TEST(FieldEditor, RecordingOntoAPlainKeyBeepsAndTheTemporarySlotReplays) {
    // AltF10 followed by the plain key 'q' beeps and stores nothing. Alt-= then records "Tmp" into
    // a slot outside the numbered ones, and the third edit replays it.
    Rig rig(KeyScript()
                .type("x").press(keys::AltF10).type("q").press(keys::Enter)
                .type("Tmp").press(keys::AltF10).press(keys::AltEquals).press(keys::Enter)
                .press(keys::AltEquals).press(keys::Enter));
    std::string a = field("", 5), b = field("", 5), c = field("", 5);
    rig.edit(a);
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_EQ(rig.alt.text(1), "");
    rig.edit(b);
    rig.edit(c);
    EXPECT_EQ(c, field("Tmp", 5));
}

TEST(AltKeys, AFileOf1504BytesIsResetAndOneOf1505IsKept) {
    kwtest::TempDir dir;
    std::string kept;
    // Builds 35 full records whose text is "Text0" to "Text34", each ended by '<'.
    for (int k = 0; k < 35; ++k) kept += field("Text" + std::to_string(k) + "<", 40) + "*\r\n";
    kwtest::writeFile(dir.file("KEEP.DT4"), kept);
    kwtest::writeFile(dir.file("SHORT.DT4"), kept.substr(0, 1504));
    AltKeys a, b;
    ASSERT_TRUE(a.load(dir.file("KEEP.DT4")));
    ASSERT_TRUE(b.load(dir.file("SHORT.DT4")));
    // text(3) is the third record, "Text2", returned without the '<' mark or padding. Loading
    // leaves a correct file byte for byte.
    EXPECT_EQ(a.text(3), "Text2");
    EXPECT_EQ(kwtest::readFile(dir.file("KEEP.DT4")), kept);
    // A file one byte short is rewritten as a fresh 1505-byte table of empty records, each '<'
    // followed by 39 blanks, and its texts read back empty.
    EXPECT_EQ(b.text(3), "");
    const std::string reset = kwtest::readFile(dir.file("SHORT.DT4"));
    EXPECT_EQ(reset.size(), 1505u);
    EXPECT_EQ(reset.substr(0, 43), "<" + std::string(39, ' ') + "*\r\n");
}

namespace {
// Keeps a copy of the page at every key read, to see what was shown meanwhile.
class RecordingConsole : public HeadlessConsole {
public:
    using HeadlessConsole::HeadlessConsole;
    // Saves the page before passing on each key read, so seen[i] shows the screen just before the
    // i-th key.
    Key readKey() override {
        seen.push_back(page());
        return HeadlessConsole::readKey();
    }
    std::vector<Page> seen;
};
}  // namespace

TEST(FieldEditor, CharacterChartOpensAwayFromTheCursorAndTheNextKeyClosesIt) {
    // Column 10 and column 50 test both sides of the chart's placement rule.
    for (int col : {10, 50}) {
        kwtest::TempDir dir;
        RecordingConsole console(KeyScript().press(keys::AltF2).type("\x82").press(keys::Enter));
        Display display(console);
        AltKeys alt;
        ASSERT_TRUE(alt.load(dir.file("ALTKEYS.DT4")));
        FieldEditor editor(console, display, alt);
        std::string text = field("", 5);
        editor.edit(5, col, text);
        EXPECT_EQ(text, field("\x82", 5));  // the key that closed the chart was typed too
        // Three reads take place: AltF2 with the plain screen, the closing byte while the chart
        // shows, and Enter after the chart has gone.
        ASSERT_EQ(console.seen.size(), 3u);
        const Page& withChart = console.seen[1];
        // The chart opens at column 47 when the cursor is at column 40 or left of it, otherwise at
        // column 5.
        const int chartCol = col > 40 ? 5 : 47;
        const int otherCol = col > 40 ? 47 : 5;
        // The chart's box corner stands at row 1 of its column, nothing at the other place.
        EXPECT_NE(withChart.at(1, chartCol).ch, ' ');
        EXPECT_EQ(withChart.at(1, otherCol).ch, ' ');
        // A dark grey shadow right of the box and on the row below it; the
        // characters under the shadow stay.
        const int right = chartCol + 28;
        EXPECT_EQ(withChart.at(12, right + 1).attr, 0x08);
        EXPECT_EQ(withChart.at(24, chartCol + 10).attr, 0x08);
        EXPECT_EQ(withChart.at(24, chartCol + 10).ch, console.seen[0].at(24, chartCol + 10).ch);
        // Column right + 3 lies beyond the shadow and keeps its old attribute.
        EXPECT_EQ(withChart.at(12, right + 3).attr, console.seen[0].at(12, right + 3).attr);
        // After the chart closes the screen is as it was, but for the typed character.
        for (int r = 1; r <= kRows; ++r) {
            // Row 5 holds the field, which now carries the typed byte.
            if (r == 5) continue;
            EXPECT_EQ(console.seen[2].text(r), console.seen[0].text(r)) << r;
            for (int c = 1; c <= kColumns; ++c) {
                ASSERT_EQ(console.seen[2].at(r, c).attr, console.seen[0].at(r, c).attr) << r << "," << c;
            }
        }
    }
}
