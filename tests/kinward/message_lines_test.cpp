// The message-line screen: its ending rules and what it writes.
#include <gtest/gtest.h>

#include "kinward/message_lines.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

std::string message(int n, int owner, std::string_view text) {
    MessageRecord r;
    r.number = NumberText(n);
    r.owner = NumberText(owner);
    r.text = FitField(text, 78);
    return r.toBytes();
}

class MessageLinesTest : public ::testing::Test {
protected:
    MessageLinesTest() {
        person.number = NumberText(5);
        person.name = FitField("Ann Lee", 40);
    }
    FileResult edit(MessageLinesMode mode = MessageLinesMode::AddFamily) {
        const FileResult r = EditMessageLines(fx.st, person, mode);
        EXPECT_EQ(fx.console.keysLeft(), 0u);
        return r;
    }
    KeyScript& keys() { return fx.console.script(); }

    kwtest::KinwardFixture fx;
    PersonRecord person;
};

}  // namespace

TEST_F(MessageLinesTest, EnterOnAnEmptyFirstLineWritesNothing) {
    keys().press(keys::Enter);
    ASSERT_TRUE(edit().ok());
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), "");
    EXPECT_EQ(person.messages, PersonRecord{}.messages);
    EXPECT_EQ(fx.screenText(17, 12, 17), "Message lines for");
    EXPECT_EQ(fx.screenText(25, 1, 78),
              "Push \x18 or \x19 to change lines,  F5 to edit text file,  F1 if done with messages.");
    EXPECT_GE(fx.console.clockMs(), 1000);  // the pause after writing
}

// Lines 1 and 3 typed: two records, line 2 keeps no record.
TEST_F(MessageLinesTest, OnlyLinesWithTextGetRecords) {
    keys().line("first").line("x").type("third").press(keys::Up).press(keys::Esc).press(keys::F1);
    ASSERT_TRUE(edit().ok());
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), message(1, 5, "first") + message(2, 5, "third"));
    EXPECT_EQ(person.messages[0], RecordRef::to(1));
    EXPECT_TRUE(person.messages[1].none());
    EXPECT_EQ(person.messages[2], RecordRef::to(2));
    EXPECT_EQ(fx.st.next.message, 3);
}

// A stored line emptied keeps its record (rewritten blank) and its link.
// Editing ends on a blank line when every line after it is blank.
TEST_F(MessageLinesTest, EmptiedLineKeepsItsRecordAndLink) {
    kwtest::writeFile(fx.dir.file("MESSFILE.DT4"), message(1, 5, "old one") + message(2, 5, "old two"));
    fx.restart();
    person.messages[0] = RecordRef::to(1);
    person.messages[1] = RecordRef::to(2);
    keys().press(keys::Down).press(keys::Esc).press(keys::Enter);  // line 2 emptied: the rest is blank, done
    ASSERT_TRUE(edit(MessageLinesMode::Modify).ok());
    EXPECT_TRUE(fx.console.everShown(17, 2, "old one"));  // Modify's rows start at 17
    EXPECT_TRUE(fx.console.everShown(18, 2, "old two"));
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), message(1, 5, "old one") + message(2, 5, ""));
    EXPECT_EQ(person.messages[1], RecordRef::to(2));
}

// A blank line before text goes on to the next line; after line 7 editing ends.
TEST_F(MessageLinesTest, BlankLineWithTextBelowMovesOnAndLineSevenEnds) {
    kwtest::writeFile(fx.dir.file("MESSFILE.DT4"), message(1, 5, "seventh"));
    fx.restart();
    person.messages[6] = RecordRef::to(1);
    keys().press(keys::Enter, 6).type(" changed").press(keys::Enter);
    ASSERT_TRUE(edit().ok());
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"), message(1, 5, " changed"));
}

// F5 offers the file of the first "$$" line to the text-file editor and
// edits the same line again afterwards.
TEST_F(MessageLinesTest, F5OffersTheFirstLinkedFile) {
    // The editor takes the offered name; drive B is not mapped, so it says
    // the path does not exist and comes back.
    keys().line("plain").line("$$B:SMITH.TXT").type("$$C:OTHER.TXT").press(keys::F5).press(keys::Enter)
        .press(keys::F1);
    ASSERT_TRUE(edit().ok());
    EXPECT_TRUE(fx.console.everShown(3, 12, FitField("B:SMITH.TXT", 35)));
    EXPECT_TRUE(fx.console.everShown(15, 6, "  THAT PATH DOES NOT EXIST "));
    EXPECT_EQ(fx.dataFile("MESSFILE.DT4"),
              message(1, 5, "plain") + message(2, 5, "$$B:SMITH.TXT") + message(3, 5, "$$C:OTHER.TXT"));
    EXPECT_TRUE(fx.st.files.isOpen());
}

TEST(LinkedTextFileName, FirstDollarLineNamesTheFile) {
    std::array<std::string, 7> lines;
    lines.fill(std::string(78, ' '));
    EXPECT_EQ(LinkedTextFileName(lines), std::string(35, ' '));
    lines[1] = FitField("x$$NOT.TXT", 78);
    lines[3] = FitField("$$" + std::string(40, 'A'), 78);
    EXPECT_EQ(LinkedTextFileName(lines), std::string(35, 'A'));
}
