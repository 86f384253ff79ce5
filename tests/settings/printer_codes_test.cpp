/*
 * Checks how SendPrinterCodes turns a style's seven numeric codes from Options into bytes, and
 * what PrinterTest sends. Each test fills Options through SetCodes, sends into a CaptureChannel
 * and compares the whole byte string. The rules the cases pin down are these. A first code of 0 or
 * less sends nothing. A code of 256 or more is dropped wherever it stands. Each code from 0 to 255
 * becomes one byte, zeros included. The last test sends through the port OpenPrinterChannel opens
 * for port 2 and reads the file the host environment names for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/console/output_channel.h"
#include "common/settings/options.h"
#include "common/settings/printer_codes.h"
#include "platform/host.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Collects what a routine sends, as the printer would receive it.
class CaptureChannel : public OutputChannel {
public:
    // Bytes are appended in order and never cleared, so Sent uses a fresh channel for each call to
    // keep results apart.
    std::string bytes;

private:
    void send(std::string_view b) override { bytes += b; }
};

// A failed send is reported with a non-fatal check, and the bytes captured so far are still
// returned for comparison.
std::string Sent(PrintStyle style, const Options& options) {
    CaptureChannel out;
    EXPECT_TRUE(SendPrinterCodes(style, options, out));
    return out.bytes;
}

void SetCodes(Options& o, Setting first, const CodeSequence& codes) {
    // Setting numbers are taken as consecutive: code i goes to setting first + i, so index 3 lands
    // three past BoldOn1.
    for (int i = 0; i < 7; ++i) o.setNumber(static_cast<int>(first) + i, codes[static_cast<std::size_t>(i)]);
}

}  // namespace

TEST(SendPrinterCodes, DefaultSequencesSendAllSevenCodesZerosIncluded) {
    Options o;
    // The explicit length 7 keeps the six trailing zero bytes, which a plain literal would cut off
    // at the first NUL.
    EXPECT_EQ(Sent(PrintStyle::Regular, o), std::string("\x12\0\0\0\0\0\0", 7));
    EXPECT_EQ(Sent(PrintStyle::Compressed, o), std::string("\x0f\0\0\0\0\0\0", 7));
    EXPECT_EQ(Sent(PrintStyle::BoldOn, o), std::string("\x1b\x45\0\0\0\0\0", 7));
    EXPECT_EQ(Sent(PrintStyle::BoldOff, o), std::string("\x1b\x46\0\0\0\0\0", 7));
}

TEST(SendPrinterCodes, ByteRules) {
    struct Case {
        CodeSequence codes;
        std::string bytes;
    };
    // In the last case, 255 and 0 pass through while each 256 is dropped, so
    // {255,0,255,256,0,256,1} gives the five bytes FF 00 FF 00 01.
    const Case cases[] = {
        {{0, 27, 69, 1, 2, 3, 4}, ""},                                   // first code 0: nothing at all
        {{-1, 27, 69, 0, 0, 0, 0}, ""},                                  // below 0 likewise
        {{27, 256, 300, 999, 256, 256, 256}, "\x1b"},                    // 256 and above are left out
        {{27, 40, 256, 115, 256, 49, 256}, "\x1b(s1"},                   // ... wherever they stand
        {{300, 27, 69, 256, 256, 256, 256}, "\x1b\x45"},                 // a first code of 256+ alone is skipped
        {{255, 0, 255, 256, 0, 256, 1}, std::string("\xff\0\xff\0\x01", 5)},
    };
    for (const auto& c : cases) {
        Options o;
        SetCodes(o, Setting::BoldOn1, c.codes);
        // The streamed codes only label a failing case.
        EXPECT_EQ(Sent(PrintStyle::BoldOn, o), c.bytes) << c.codes[0] << "," << c.codes[1];
        // PrinterCodeBytes is held to the same expectation as the sending path, so the two cannot
        // drift apart.
        EXPECT_EQ(PrinterCodeBytes(c.codes), c.bytes);
    }
}

TEST(SendPrinterCodes, EachStyleUsesItsOwnSequence) {
    Options o;
    // Each style gets a distinct first code and 256 elsewhere, so a one-byte result shows which
    // sequence was read.
    SetCodes(o, Setting::Regular1, {1, 256, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::Compressed1, {2, 256, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::BoldOn1, {3, 256, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::BoldOff1, {4, 256, 256, 256, 256, 256, 256});
    EXPECT_EQ(Sent(PrintStyle::Regular, o), "\x01");
    EXPECT_EQ(Sent(PrintStyle::Compressed, o), "\x02");
    EXPECT_EQ(Sent(PrintStyle::BoldOn, o), "\x03");
    EXPECT_EQ(Sent(PrintStyle::BoldOff, o), "\x04");
}

TEST(PrinterTest, SendsTheTestPageByteForByte) {
    Options o;
    SetCodes(o, Setting::Regular1, {18, 256, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::Compressed1, {15, 256, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::BoldOn1, {27, 69, 256, 256, 256, 256, 256});
    SetCodes(o, Setting::BoldOff1, {27, 70, 256, 256, 256, 256, 256});
    CaptureChannel out;
    ASSERT_TRUE(PrinterTest(o, out));

    const std::string five = "\r\n\r\n\r\n\r\n\r\n";
    const std::string bsLine = " If this prints in 2 different places, your printer can NOT backspace.";
    const std::string bsAgain = "If this prints in 2 different places, your printer can NOT backspace.";
    const std::string crLine = " If this line prints as 2 lines, your printer can NOT CR without LF.";
    // The sizes tie the 69 backspaces to the lines: after the 70-character first line, 69
    // backspaces return to just past its leading blank, so the 69-character repeat overprints it
    // when backspace works.
    ASSERT_EQ(bsLine.size(), 70u);
    ASSERT_EQ(bsAgain.size(), 69u);
    // The adjacent literals after \x45 are needed because 'b' is a hex digit and would otherwise
    // extend the escape. The page starts and ends in regular mode, puts five CR LF pairs between
    // sections, and ends the CR line with bare CRs.
    const std::string expected = "\x12" + bsLine + std::string(69, '\b') + bsAgain + five +
                                 crLine + "\r" + crLine + "\r" + five +
                                 " The word \x1b\x45" "bold\x1b\x46 should print bold." + five +
                                 "\x0f This line should be compressed." + five +
                                 " The word \x1b\x45" "bold\x1b\x46 will print bold and compressed if possible." + five +
                                 "\x12";
    EXPECT_EQ(out.bytes, expected);
}

TEST(PrinterTest, DefaultCodesAndTheChosenPort) {
    kwtest::TempDir dir;
    HeadlessHost host;
    // The environment entry sends port 2 to a file in the temporary directory, which the test
    // reads back after closing.
    host.environment["KINWARD_LPT2"] = dir.file("lpt2.out");
    Options o;
    auto port = OpenPrinterChannel(host, 2);
    ASSERT_TRUE(PrinterTest(o, *port));
    ASSERT_TRUE(port->close()) << port->error();
    std::string bytes = kwtest::readFile(dir.file("lpt2.out"));
    const std::string regular("\x12\0\0\0\0\0\0", 7);
    // With default codes every style sends all seven of its codes, so the page begins with 7
    // regular bytes plus the leading blank, 8 in all.
    EXPECT_EQ(bytes.substr(0, 8), regular + " ");
    // The last 17 bytes are ten bytes of CR LF followed by the closing seven regular bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 17), "\r\n\r\n\r\n\r\n\r\n" + regular);
    // The explicit length keeps the five zero bytes that follow each default bold code.
    EXPECT_NE(bytes.find(std::string(" The word \x1b\x45\0\0\0\0\0bold\x1b\x46\0\0\0\0\0 should", 34)),
              std::string::npos);
}
