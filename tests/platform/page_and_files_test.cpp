#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "platform/page.h"
#include "platform/record_file.h"
#include "support/test_support.h"

using namespace kw;

TEST(Page, PutCutsAtColumn80AndReadsBack) {
    Page p;
    p.put(3, 78, "ABCDE", attr(15, 1));
    EXPECT_EQ(p.text(3, 78, 3), "ABC");
    EXPECT_EQ(p.at(3, 80).attr, 0x1F);
    EXPECT_EQ(p.rowText(3), std::string(77, ' ') + "ABC");
}

TEST(Attribute, BlinkingForegroundSetsBlinkBit) {
    EXPECT_EQ(attr(7, 0), 0x07);
    EXPECT_EQ(attr(3, 1), 0x13);
    EXPECT_EQ(attr(31, 0), 0x8F);  // 31 = white + 16: blinking white on black
    EXPECT_EQ(attr(0, 7), 0x70);
}

TEST(Keys, AltScanCodesFollowTheKeyboardRows) {
    EXPECT_EQ(keys::Alt('q').scan, 16);
    EXPECT_EQ(keys::Alt('P').scan, 25);
    EXPECT_EQ(keys::Alt('a').scan, 30);
    EXPECT_EQ(keys::Alt('g').scan, 34);
    EXPECT_EQ(keys::Alt('z').scan, 44);
    EXPECT_EQ(keys::Alt('m').scan, 50);
    EXPECT_EQ(keys::Alt('1').scan, 0);
}

TEST(HeadlessConsole, PausesRunOnVirtualTimeUnlessInterrupted) {
    KeyScript s;
    s.press(keys::Enter).interrupt(keys::Esc);
    HeadlessConsole con(std::move(s));
    EXPECT_FALSE(con.pause(3000));  // a plain key waits for a read
    EXPECT_EQ(con.clockMs(), 3000);
    EXPECT_EQ(con.readKey(), keys::Enter);
    EXPECT_TRUE(con.pause(3000));  // the interrupting key ends the pause
    EXPECT_EQ(con.clockMs(), 3000);
    EXPECT_THROW(con.readKey(), ScriptEnded);
}

TEST(RecordFile, RecordsPastTheEndReadAsBlanks) {
    kwtest::TempDir dir;
    RecordFile f;
    ASSERT_TRUE(f.open(dir.file("X.DT4")));
    EXPECT_EQ(f.size(), 0u);
    ASSERT_TRUE(f.writeRecord(2, "0123456789"));
    EXPECT_EQ(f.size(), 20u);
    EXPECT_EQ(f.readRecord(2, 10), "0123456789");
    EXPECT_EQ(f.readRecord(1, 10), std::string(10, '\0'));  // a hole reads as the OS gives it
    EXPECT_EQ(f.readRecord(3, 10), std::string(10, ' '));
    EXPECT_EQ(f.readRecord(0, 10), std::string(10, ' '));

    // Read into a buffer: the bytes there are, counted, and the rest of the
    // buffer as it was.
    std::string into(8, '*');
    EXPECT_EQ(f.readInto(14, into), 6u);
    EXPECT_EQ(into, "456789**");
    EXPECT_EQ(f.readInto(20, into), 0u);
    EXPECT_EQ(f.readInto(40, into), 0u);
    EXPECT_EQ(into, "456789**");
}

#include "platform/cp437.h"

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
    for (int b = 1; b < 256; ++b) {
        auto back = cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        // 0x20 and 0xFF (no-break space) are distinct; every byte maps back to itself.
        EXPECT_EQ(*back, b) << b;
    }
    EXPECT_EQ(cp437::FromUtf8("╔═╗ é ↑"), std::string("\xC9\xCD\xBB \x82 \x18"));
    EXPECT_EQ(cp437::ToUtf8("\x18\x19"), "↑↓");
}
