// The group sheet settings file PARAMETR.DTA and the bottom message file BOTTMESS.DTA.
#include <gtest/gtest.h>

#include "common/names_dates/fixed_text.h"
#include "kinward/reports/bottom_message.h"
#include "kinward/reports/print_parameters.h"
#include "support/test_support.h"

namespace {

using kw::PrintParameters;
using Device = kw::DeviceKind;

// The file holds 40 bytes. Elements not set here and the two page lengths not changed still come
// back unchanged, so the display length 15 and printer length 72 sit beside the default 60 and
// 5000.
TEST(PrintParameters, WrittenSettingsReadBackTheSame) {
    kwtest::TempDir dir;
    const std::string path = dir.file("PARAMETR.DTA");
    PrintParameters p = PrintParameters::defaults();
    for (auto [element, value] : {std::pair{1, 'N'}, {2, '*'}, {5, 'A'}, {8, 'M'}, {10, '#'}, {11, 'G'}, {14, '3'}})
        p.setElement(element, value);
    p.pageLength(Device::Display) = 15;
    p.pageLength(Device::Printer) = 72;
    ASSERT_TRUE(p.save(path).ok());
    EXPECT_EQ(kwtest::readFile(path).size(), 40u);

    const PrintParameters back = PrintParameters::load(path);
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(back.element(n), p.element(n)) << "element " << n;
    EXPECT_EQ(back.pageLengths, (std::array<int, 4>{15, 72, 60, 5000}));
}

TEST(PrintParameters, PageLengthsAreStoredAsByteValues) {
    struct Case {
        Device device;
        int lines;
        char stored;
        int readBack;
    };
    // Each case gives the lines set, the byte expected in the file and the length read back. 66 is
    // stored as itself. 300 for the printer is stored as 251 and reads back as 251. 5000 for a
    // disk without codes is also stored as 251 but reads back as 5000. 250 stays 250.
    for (const Case c : {Case{Device::Printer, 66, 66, 66}, {Device::Printer, 300, static_cast<char>(251), 251},
                         {Device::DiskWithoutCodes, 5000, static_cast<char>(251), 5000},
                         {Device::DiskWithoutCodes, 250, static_cast<char>(250), 250}}) {
        kwtest::TempDir dir;
        PrintParameters p = PrintParameters::defaults();
        p.pageLength(c.device) = c.lines;
        ASSERT_TRUE(p.save(dir.file("PARAMETR.DTA")).ok());
        const std::string bytes = kwtest::readFile(dir.file("PARAMETR.DTA"));
        // The page length bytes start at offset 16, one per device, at the place deviceIndex gives
        // that device.
        EXPECT_EQ(bytes[static_cast<std::size_t>(16 + PrintParameters::deviceIndex(c.device))], c.stored) << c.lines;
        EXPECT_EQ(PrintParameters::load(dir.file("PARAMETR.DTA")).pageLength(c.device), c.readBack) << c.lines;
    }
}

TEST(PrintParameters, AMissingShortOrDamagedFileGivesUsableSettings) {
    const PrintParameters defaults = PrintParameters::defaults();
    EXPECT_EQ(std::string(defaults.elements.begin(), defaults.elements.begin() + 13), "YANNSNYY NYNN");
    EXPECT_EQ(defaults.pageLengths, (std::array<int, 4>{20, 60, 60, 5000}));

    kwtest::TempDir dir;
    const std::string path = dir.file("PARAMETR.DTA");
    EXPECT_EQ(PrintParameters::load(path).elements, defaults.elements);  // missing
    // Nineteen bytes is one fewer than the twenty that are read, so the whole file is ignored and
    // the defaults come back.
    kwtest::writeFile(path, std::string(19, 'N'));                        // one byte short
    EXPECT_EQ(PrintParameters::load(path).elements, defaults.elements);
    // Twenty bytes of zeros: read as they are, and every page length is then
    // too small to use, so a run falls back to the device's own length.
    kwtest::writeFile(path, std::string(20, '\0'));
    const PrintParameters damaged = PrintParameters::load(path);
    EXPECT_EQ(damaged.pageLengths, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(BottomMessage, FileHoldsFourLinesOf78AndReadsBack) {
    kwtest::TempDir dir;
    const std::string path = dir.file("BOTTMESS.DTA");
    kw::BottomMessage m;
    // The fourth line is 90 characters, more than the 78 a line holds, so it is written cut to 78;
    // the empty second line is written as blanks.
    m.lines = {"Compiled by A. Person", "", "12 Long Road", std::string(90, 'x')};
    ASSERT_TRUE(m.writeFile(path).ok());
    const std::string bytes = kwtest::readFile(path);
    // Each line is a 78-character field followed by CR LF: 4 × 80 = 320 bytes, and the fourth line
    // starts at offset 240.
    ASSERT_EQ(bytes.size(), 320u);
    EXPECT_EQ(bytes.substr(0, 80), kw::FitField("Compiled by A. Person", 78) + "\r\n");
    EXPECT_EQ(bytes.substr(240, 80), std::string(78, 'x') + "\r\n");

    kw::BottomMessage back;
    back.readFile(path);
    EXPECT_EQ(back.lines[0], kw::FitField("Compiled by A. Person", 78));
    EXPECT_EQ(back.lines[1], std::string(78, ' '));
    EXPECT_EQ(back.lines[3], std::string(78, 'x'));
}

TEST(BottomMessage, ShortLinesArePaddedAndATinyFileIsIgnored) {
    kwtest::TempDir dir;
    const std::string path = dir.file("BOTTMESS.DTA");
    kw::BottomMessage m;
    // With no file, reading leaves every line as 78 blanks.
    m.readFile(path);  // missing: blank lines
    EXPECT_EQ(m.lines[2], std::string(78, ' '));

    kwtest::writeFile(path, "Hello\n");  // 6 bytes, a text file of one line
    m.readFile(path);
    EXPECT_EQ(m.lines[0], kw::FitField("Hello", 78));
    EXPECT_EQ(m.lines[1], std::string(78, ' '));

    m.lines[0] = kw::FitField("kept", 78);
    // Five bytes is too small to be read as a message, so readFile leaves the lines it already
    // held, including the "kept" just set.
    kwtest::writeFile(path, "12345");  // 5 bytes: not a message file
    m.readFile(path);
    EXPECT_EQ(m.lines[0], kw::FitField("kept", 78));
}

}  // namespace
