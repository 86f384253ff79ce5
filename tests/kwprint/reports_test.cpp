// What the programs print today, printed once through kwprint: the printer
// test of options screen 2 and the codes of the print-strings menu.
#include <gtest/gtest.h>

#include <string>

#include "common/console/output_channel.h"
#include "common/settings/options.h"
#include "common/settings/printer_codes.h"
#include "kinward/print_strings.h"
#include "kinward/utility_rig.h"
#include "kwprint/poppler.h"
#include "kwprint/printout.h"

using namespace kw::printer;

namespace {

// Keeps what a routine sends, as the printer would receive it.
class CaptureChannel : public kw::OutputChannel {
public:
    std::string bytes;

private:
    void send(std::string_view b) override { bytes += b; }
};

std::string PrinterTestBytes() {
    CaptureChannel out;
    EXPECT_TRUE(kw::PrinterTest(kw::Options{}, out));
    return out.bytes;
}

}  // namespace

TEST(PrintedThroughKwprint, ThePrinterTestReadsAsOnAPrinterThatCanBackspaceAndReturn) {
    const std::string gap = "\n\n\n\n\n";
    const std::string expected = " If this prints in 2 different places, your printer can NOT backspace." + gap +
                                 " If this line prints as 2 lines, your printer can NOT CR without LF." + gap +
                                 " The word bold should print bold." + gap + " This line should be compressed." +
                                 gap + " The word bold will print bold and compressed if possible." + gap;
    const Printout text = PrintToText(PrinterTestBytes(), {});
    EXPECT_EQ(text.bytes, expected);
    EXPECT_TRUE(text.notes.empty());

    const Printout pdf = PrintToPdf(PrinterTestBytes(), {});
    ASSERT_TRUE(pdf.error.empty());
    const kwtest::PdfFile file(pdf.bytes);
    EXPECT_EQ(file.pages(), 1);
    const std::string read = file.text();
    for (const char* line : {"If this prints in 2 different places, your printer can NOT backspace.",
                             "If this line prints as 2 lines, your printer can NOT CR without LF.",
                             "The word bold should print bold.", "This line should be compressed."})
        EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;

    // The word "bold" on the third test line has more ink than "word" before
    // it; on the compressed fifth line too.
    const kwtest::GreyPage page = file.image(1, 144);
    const auto ink = [&](int line, int from, int to, double pitch) {
        return page.darkIn(0.25 + from * pitch, line / 6.0, 0.25 + to * pitch, (line + 1) / 6.0);
    };
    EXPECT_GT(ink(10, 10, 14, 0.1), ink(10, 5, 9, 0.1) * 6 / 5);
    EXPECT_GT(ink(20, 10, 14, 7.0 / 120), ink(20, 5, 9, 7.0 / 120) * 6 / 5);
    // The compressed line is 32 characters of 7/120 inch.
    EXPECT_NEAR(page.rightmostInk(15 / 6.0, 16 / 6.0), 0.25 + 32 * 7.0 / 120, 0.03);
}

TEST(PrintedThroughKwprint, EveryPrintStringsCommandIsUnderstoodByBothPrinters) {
    kwtest::UtilityRig rig;
    const std::string lpt1 = rig.dir.file("lpt1.prn");
    rig.host.environment["KINWARD_LPT1"] = lpt1;
    kw::KeyScript keys;
    for (int n = 4; n <= 13; ++n) keys.line(std::to_string(n));
    keys.line("");
    kw::PrintStrings(rig.start(keys));
    const std::string sent = kwtest::readFile(lpt1) + "X\r\n";
    ASSERT_EQ(sent.substr(0, 4), "\x1b@\x1b" "E");

    const Printout hp = PrintToText(sent, {Language::Pcl, Paper::Letter});
    EXPECT_EQ(hp.bytes, "X\n");
    EXPECT_TRUE(hp.notes.empty()) << hp.notes.front();

    // The Epson printer knows the first two; the LaserJet codes are passed over.
    const Printout epson = PrintToText(sent, {Language::Epson, Paper::Letter});
    EXPECT_EQ(epson.bytes, "X\n");
    EXPECT_EQ(epson.notes.size(), 8u);
    for (const std::string& note : epson.notes) EXPECT_NE(note.find("is a LaserJet code; it was skipped"), std::string::npos) << note;
}
