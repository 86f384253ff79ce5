/*
 * Tests the options file: a fixed 1122-byte image of CR LF records in three regions, 54 numbers of
 * 11 bytes, 9 labels of 22 and 5 strings of 66 (594 + 198 + 330). Records and the fixture builders
 * spell those images out by hand. Against them, LoadOptions and OptionsFromImage are checked for
 * parsing, SaveOptions and OptionsFileImage for the exact bytes and alignments they write, and
 * both directions for round trips. The rest checks the per-setting range table, the order of
 * fields on each screen, the colour rule and ApplyCapsLock.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/settings/options.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Joins records typed out by hand, checking each is exactly `length` bytes
// with its CR LF, so the fixtures below state the file layout on their own.
std::string Records(const std::vector<std::string>& bodies, std::size_t length) {
    std::string out;
    for (const auto& b : bodies) {
        // A body plus CR LF must fill the record exactly: "FormF=  3" is 9 bytes, and the 2 more
        // make the 11 of a number record. A mistyped fixture throws rather than shifting every
        // later record.
        if (b.size() + 2 != length) throw std::logic_error("fixture record of wrong length: " + b);
        out += b + "\r\n";
    }
    return out;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The file a colour display gets on first run with the data path C:\KW\.
std::string DefaultColourFile() {
    // The 54 number records in file order; Clock is the 5th, Caplk the 36th and NUMBR the 54th,
    // the three numbers no screen shows.
    std::vector<std::string> numbers = {
        "FormF=  3", "FormB=  1", "DataF=  7", "Date =  1", "Clock=  0",
        "Comp1=15 ", "Comp2=0  ", "Comp3=0  ", "Comp4=0  ", "Comp5=0  ", "Comp6=0  ", "Comp7=0  ",
        "Reg1 =18 ", "Reg2 =0  ", "Reg3 =0  ", "Reg4 =0  ", "Reg5 =0  ", "Reg6 =0  ", "Reg7 =0  ",
        "Bold1=27 ", "Bold2=69 ", "Bold3=0  ", "Bold4=0  ", "Bold5=0  ", "Bold6=0  ", "Bold7=0  ",
        "Boff1=27 ", "Boff2=70 ", "Boff3=0  ", "Boff4=0  ", "Boff5=0  ", "Boff6=0  ", "Boff7=0  ",
        "Grfsp= 18", "Pause=  0", "Caplk=  0", "Bo/cm=  0", "Bcksp=  0", "CRw/o=  1", "CR&LF=  0",
        "Horz =196", "Vert =179", "Cor. =192", "Right=195", "Down =194",
        "ShoGN=  1", "LPT  =  1", "HEAD =  1", "CHECK=  1", "Efcts=  1", "Outpt=  1", "Month=  1",
        "Enter=  0", "NUMBR= 35"};
    // Label bodies are 20 bytes, 6 for the name and 14 for the value; the last three, like the
    // last string, are the unused texts.
    std::vector<std::string> labels = {
        "Othr1=Baptized:     ", "Othr2=  Buried:     ", "Othr3=   Other:     ",
        "Othr4=     Ref:     ", "Othr5=Occupation:   ", "OthrM=   Other:     ",
        "Othr =              ", "Othr =              ", "Othr =              "};
    // String bodies are 64 bytes: 6 for the name, 42 for the value and 16 more blanks. "C:\KW\" is
    // 6 characters, hence Blanks(42 - 6).
    std::vector<std::string> strings = {
        "PathF=C:\\KW\\" + Blanks(42 - 6) + Blanks(16),
        "Init1=" + Blanks(42 + 16), "Init2=" + Blanks(42 + 16), "Init3=" + Blanks(42 + 16),
        "Othr =" + Blanks(42 + 16)};
    return Records(numbers, 11) + Records(labels, 22) + Records(strings, 66);
}

// A file as another writer might leave it: values in either alignment,
// blanks inside digits, trailing rubbish, long labels, a zero NUMBR.
std::string MixedFile(const std::string& numbr = "NUMBR= 78") {
    // Colours mix right and left alignment, Comp2 has a blank between its digits, Comp4 is 300,
    // Clock ends in an x, and several flags are 2 rather than 1.
    std::vector<std::string> numbers = {
        "FormF= 14", "FormB=  1", "DataF=15 ", "Date =  3", "Clock=12x",
        "Comp1=27 ", "Comp2=1 5", "Comp3=0  ", "Comp4=300", "Comp5=  0", "Comp6=0  ", "Comp7=0  ",
        "Reg1 = 18", "Reg2 =0  ", "Reg3 =0  ", "Reg4 =0  ", "Reg5 =0  ", "Reg6 =0  ", "Reg7 =0  ",
        "Bold1=27 ", "Bold2=69 ", "Bold3=0  ", "Bold4=0  ", "Bold5=0  ", "Bold6=0  ", "Bold7=0  ",
        "Boff1=27 ", "Boff2=70 ", "Boff3=0  ", "Boff4=0  ", "Boff5=0  ", "Boff6=0  ", "Boff7=0  ",
        "Grfsp=24 ", "Pause=  1", "Caplk=  1", "Bo/cm=  1", "Bcksp=  1", "CRw/o=  0", "CR&LF=  2",
        "Horz =205", "Vert =186", "Cor. =200", "Right=204", "Down =203",
        "ShoGN=  0", "LPT  =  2", "HEAD =  2", "CHECK=  0", "Efcts=  0", "Outpt=  2", "Month=  0",
        "Enter=  1", numbr};
    std::vector<std::string> labels = {
        "Othr1=Christened:   ", "Othr2=   Burial:    ", "Othr3= Military:    ",
        "Othr4=   Source:    ", "Othr5=Trade & job   ", "OthrM= Divorced:    ",
        "Othr =xxxxxxxxxxx   ", "Othr =              ", "Othr =              "};
    std::vector<std::string> strings = {
        "PathF=D:\\FAMILY\\SMITH" + Blanks(42 - 15) + Blanks(16),
        "Init1=27 64" + Blanks(42 - 5) + Blanks(16),
        "Init2=27,38,108,8,68" + Blanks(42 - 14) + Blanks(16),
        "Init3=" + Blanks(42 + 16),
        "Othr =" + Blanks(42 + 16)};
    return Records(numbers, 11) + Records(labels, 22) + Records(strings, 66);
}

}  // namespace

// The image must equal the hand-built file byte for byte, so any change to record order, alignment
// or padding fails here.
TEST(OptionsFile, NewColourFileIsByteForByteTheDefaultLayout) {
    std::string image = OptionsFileImage(NewOptions(true, "C:\\KW\\"));
    ASSERT_EQ(image.size(), kOptionsFileSize);
    EXPECT_EQ(image, DefaultColourFile());
}

TEST(OptionsFile, NewMonochromeFileDiffersOnlyInTheColours) {
    std::string expected = DefaultColourFile();
    // The first 33 bytes are the three 11-byte colour records, so a monochrome file differs in
    // exactly those: form 7, background 0, data 15.
    expected.replace(0, 33, "FormF=  7\r\nFormB=  0\r\nDataF= 15\r\n");
    EXPECT_EQ(OptionsFileImage(NewOptions(false, "C:\\KW\\")), expected);
}

TEST(OptionsFile, LoadsEveryKindOfRecordFromAHandBuiltFile) {
    kwtest::TempDir dir;
    kwtest::writeFile(dir.file("FOPTIONS.DT4"), MixedFile());
    auto loaded = LoadOptions(dir.file("FOPTIONS.DT4"));
    ASSERT_TRUE(loaded);
    const Options& o = *loaded;
    EXPECT_EQ(o.formColour(), 14);
    EXPECT_EQ(o.backgroundColour(), 1);
    EXPECT_EQ(o.dataColour(), 15);  // left-aligned "15 "
    EXPECT_EQ(o.dateFormat(), 3);
    EXPECT_EQ(o.clock(), 12);  // "12x": the reader stops at the x
    // Built from "27 ", "1 5", "0  ", "300" and "  0": the blank inside 1 5 is skipped and 300 is
    // kept as it stands.
    EXPECT_EQ(o.codes(PrintStyle::Compressed), (CodeSequence{27, 15, 0, 300, 0, 0, 0}));
    EXPECT_EQ(o.codes(PrintStyle::Regular), (CodeSequence{18, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.codes(PrintStyle::BoldOn), (CodeSequence{27, 69, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.codes(PrintStyle::BoldOff), (CodeSequence{27, 70, 0, 0, 0, 0, 0}));
    EXPECT_EQ(o.graphicsSpacing(), 24);
    EXPECT_TRUE(o.pauseAfterPage());
    EXPECT_TRUE(o.capsLockOnLoad());
    EXPECT_TRUE(o.boldWhileCompressed());
    EXPECT_TRUE(o.canBackspace());
    EXPECT_FALSE(o.crWithoutLf());
    // CR&LF keeps its stored 2; only the yes-no accessors reduce a number to true or false.
    EXPECT_EQ(o.lineEnd(), 2);
    EXPECT_EQ(o.horizontalChar(), 205);
    EXPECT_EQ(o.verticalChar(), 186);
    EXPECT_EQ(o.cornerChar(), 200);
    EXPECT_EQ(o.verticalRightChar(), 204);
    EXPECT_EQ(o.horizontalDownChar(), 203);
    EXPECT_FALSE(o.generationBar());
    EXPECT_EQ(o.printerPort(), 2);
    EXPECT_EQ(o.headingDateFormat(), 2);
    EXPECT_FALSE(o.checkField());
    EXPECT_FALSE(o.screenEffects());
    EXPECT_EQ(o.outputBegins(), 2);
    EXPECT_EQ(o.months(), 0);
    EXPECT_TRUE(o.oneCharNeedsEnter());
    EXPECT_EQ(o.numberSign(), 78);
    // A yes-no setting is yes only at 1.
    Options two = o;
    two.setNumber(Setting::PauseAfterPage, 2);
    EXPECT_FALSE(two.pauseAfterPage());
    // Five labels keep 9 characters, the centre-line label all 11.
    EXPECT_EQ(o.baptizedLabel(), "Christene");
    EXPECT_EQ(o.buriedLabel(), "   Burial");
    EXPECT_EQ(o.otherLabel(), " Military");
    EXPECT_EQ(o.refLabel(), "   Source");
    EXPECT_EQ(o.occupationLabel(), "Trade & job");
    EXPECT_EQ(o.marriageOtherLabel(), " Divorced");
    // The path keeps its 42-character value; the 16 blanks that fill the rest of the 58-character
    // body are not part of it.
    EXPECT_EQ(o.dataPath(), "D:\\FAMILY\\SMITH" + Blanks(42 - 15));
    EXPECT_EQ(o.printerString(1), "27 64" + Blanks(42 - 5));
    EXPECT_EQ(o.printerString(2), "27,38,108,8,68" + Blanks(42 - 14));
    EXPECT_EQ(o.printerString(3), Blanks(42));
}

// Writing uses a fixed alignment for each record, not the one found on reading: colours and Clock
// come out right-aligned, code sequences left-aligned, labels cut to their width and padded.
TEST(OptionsFile, SavedFileIsExactly1122BytesInTheTabledAlignmentsAndReadsBack) {
    kwtest::TempDir dir;
    const std::string path = dir.file("FOPTIONS.DT4");
    Options original = OptionsFromImage(MixedFile());
    ASSERT_TRUE(SaveOptions(original, path));
    std::string bytes = kwtest::readFile(path);
    ASSERT_EQ(bytes.size(), kOptionsFileSize);
    // Record n of length L starts at byte (n - 1) * L, so numbering counts the earlier regions
    // too: the first label is record 28 (594 / 22 = 27 records before it) and the first string
    // record 13 (792 / 66 = 12).
    auto record = [&](int n, int length) { return bytes.substr(static_cast<std::size_t>((n - 1) * length), length); };
    EXPECT_EQ(record(1, 11), "FormF= 14\r\n");
    EXPECT_EQ(record(3, 11), "DataF= 15\r\n");  // read left-aligned, written right-aligned
    EXPECT_EQ(record(5, 11), "Clock= 12\r\n");
    // Comp2 was "1 5" in the file and is written back as 15.
    EXPECT_EQ(record(7, 11), "Comp2=15 \r\n");
    EXPECT_EQ(record(9, 11), "Comp4=300\r\n");
    EXPECT_EQ(record(13, 11), "Reg1 =18 \r\n");  // read right-aligned, written left-aligned
    EXPECT_EQ(record(34, 11), "Grfsp= 24\r\n");
    EXPECT_EQ(record(42, 11), "Vert =186\r\n");
    EXPECT_EQ(record(54, 11), "NUMBR= 78\r\n");
    // The 9 characters kept of "Christened:" are written with blanks filling the 14-character
    // value.
    EXPECT_EQ(record(28, 22), "Othr1=Christene     \r\n");
    EXPECT_EQ(record(32, 22), "Othr5=Trade & job   \r\n");
    EXPECT_EQ(record(34, 22), "Othr =              \r\n");  // unused records are written blank
    EXPECT_EQ(record(13, 66), "PathF=D:\\FAMILY\\SMITH" + Blanks(42 - 15 + 16) + "\r\n");
    EXPECT_EQ(record(17, 66), "Othr =" + Blanks(58) + "\r\n");

    auto reloaded = LoadOptions(path);
    ASSERT_TRUE(reloaded);
    // The round trip must hold both ways: equal Options and identical bytes.
    EXPECT_EQ(*reloaded, original);
    EXPECT_EQ(OptionsFileImage(*reloaded), bytes);
}

// A longer old file is cut to the new image rather than having only its first 1122 bytes replaced.
TEST(OptionsFile, SavingOverALongerFileLeavesExactly1122Bytes) {
    kwtest::TempDir dir;
    const std::string path = dir.file("FOPTIONS.DT4");
    kwtest::writeFile(path, std::string(5000, 'x'));
    ASSERT_TRUE(SaveOptions(NewOptions(true, "C:\\KW\\"), path));
    EXPECT_EQ(kwtest::readFile(path), DefaultColourFile());
}

TEST(OptionsFile, SaveIntoAMissingDirectoryFails) {
    kwtest::TempDir dir;
    EXPECT_FALSE(SaveOptions(Options{}, dir.file("NO/SUCH/FOPTIONS.DT4")));
}

// A missing file, 1121 bytes, 1123 bytes and an empty file are all refused; only the exact size
// loads.
TEST(OptionsFile, OnlyAFileOfExactly1122BytesIsLoaded) {
    kwtest::TempDir dir;
    const std::string path = dir.file("FOPTIONS.DT4");
    EXPECT_FALSE(LoadOptions(path));  // missing
    std::string good = DefaultColourFile();
    for (std::string bytes : {good.substr(0, 1121), good + " ", std::string()}) {
        kwtest::writeFile(path, bytes);
        EXPECT_FALSE(LoadOptions(path)) << bytes.size() << " bytes";
    }
    kwtest::writeFile(path, good);
    EXPECT_TRUE(LoadOptions(path));
}

// A stored 0, right- or left-aligned, and a blank value all load as 35; any other value, like 64,
// is kept.
TEST(OptionsFile, NumberSignStoredAsZeroOrBlankLoadsAs35) {
    for (const char* numbr : {"NUMBR=  0", "NUMBR=0  ", "NUMBR=   "}) {
        EXPECT_EQ(OptionsFromImage(MixedFile(numbr)).numberSign(), 35) << numbr;
    }
    EXPECT_EQ(OptionsFromImage(MixedFile("NUMBR= 64")).numberSign(), 64);
}

TEST(OptionsFile, ZeroByteAtTheStartOfPrinterString1BlanksAllThree) {
    std::string image = MixedFile();
    // Printer string 1 is the 14th 66-byte record and its value starts after the 6 bytes of
    // "Init1=": 13 * 66 + 6 = 864.
    const std::size_t string1 = (14 - 1) * 66 + 6;
    ASSERT_EQ(image.substr(string1, 5), "27 64");
    // A zero first byte in string 1 blanks all three printer strings but leaves the data path in
    // the record before them.
    image[string1] = '\0';
    Options o = OptionsFromImage(image);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(o.printerString(n), Blanks(42)) << n;
    EXPECT_EQ(o.dataPath().substr(0, 15), "D:\\FAMILY\\SMITH");

    // A zero byte elsewhere is just a character of that string.
    image = MixedFile();
    // String 2's value starts at 14 * 66 + 6 = 930; a zero there stays as its first character.
    const std::size_t string2 = (15 - 1) * 66 + 6;
    image[string2] = '\0';
    o = OptionsFromImage(image);
    EXPECT_EQ(o.printerString(1), "27 64" + Blanks(42 - 5));
    EXPECT_EQ(o.printerString(2)[0], '\0');
}

// setText and setDataPath cut or pad to the field width: 9 for the baptized label, 11 for
// occupation, 42 for the path.
TEST(OptionsFile, TextsAreKeptAtTheirRecordWidth) {
    Options o;
    o.setText(TextSetting::BaptizedLabel, "Christening:");
    o.setText(TextSetting::OccupationLabel, "Job");
    o.setDataPath(std::string(50, 'P'));
    EXPECT_EQ(o.baptizedLabel(), "Christeni");
    EXPECT_EQ(o.occupationLabel(), "Job        ");
    EXPECT_EQ(o.dataPath(), std::string(42, 'P'));
}

// The cases mark the edges: Months takes 0, 2, 3 and 4 but not 5, the date format stops at 9,
// colours at 15 and refuse -1, codes take 0 and 999 but not -1, line characters need 1 to 255, the
// port 1 or 2, LineEnd up to 3, and OutputBegins refuses 0.
TEST(OptionsTable, AcceptedRangesOnTheScreens) {
    struct Case {
        Setting setting;
        int value;
        bool accepted;
    };
    const Case cases[] = {
        {Setting::Months, 0, true},         {Setting::Months, 2, true},        {Setting::Months, 3, true},
        {Setting::Months, 4, true},         {Setting::Months, 5, false},       {Setting::DateFormat, 9, true},
        {Setting::DateFormat, 10, false},   {Setting::FormColour, 15, true},   {Setting::DataColour, 16, false},
        {Setting::BackgroundColour, -1, false}, {Setting::Compressed1, 0, true}, {Setting::Compressed1, 999, true},
        {Setting::BoldOn1, -1, false},      {Setting::HorizontalChar, 0, false}, {Setting::HorizontalChar, 255, true},
        {Setting::HorizontalChar, 256, false}, {Setting::PrinterPort, 0, false}, {Setting::PrinterPort, 2, true},
        {Setting::PrinterPort, 3, false},   {Setting::LineEnd, 3, true},       {Setting::LineEnd, 4, false},
        {Setting::GraphicsSpacing, 99, true}, {Setting::OutputBegins, 0, false}, {Setting::OutputBegins, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionRecordFor(c.setting).accepts(c.value), c.accepted)
            << "record " << static_cast<int>(c.setting) << " value " << c.value;
}

// Screen 1 has 16 fields and screen 2 has 45; ScreenFields(0) lists the records that are kept but
// never shown.
TEST(OptionsTable, ScreenFieldsComeInTabOrder) {
    auto one = ScreenFields(1);
    ASSERT_EQ(one.size(), 16u);
    // Form, data, background: the screen's order, not the file's.
    EXPECT_EQ(one[0]->record, 1);
    EXPECT_EQ(one[1]->record, 3);
    EXPECT_EQ(one[2]->record, 2);
    EXPECT_EQ(one[4]->record, static_cast<int>(Setting::Months));
    EXPECT_EQ(one[9]->region, OptionRegion::Labels);
    // Label record 32 is Othr5, the occupation label, shown at column 34 with all 11 characters,
    // where the screen test reads "Occupation:".
    EXPECT_EQ(one[9]->record, 32);
    EXPECT_EQ(one[9]->column, 34);
    EXPECT_EQ(one[9]->width, 11);
    EXPECT_EQ(one[15]->region, OptionRegion::Strings);
    EXPECT_EQ(one[15]->row, 18);

    auto two = ScreenFields(2);
    ASSERT_EQ(two.size(), 5u + 4u + 28u + 5u + 3u);
    EXPECT_EQ(two[0]->record, static_cast<int>(Setting::VerticalChar));  // row 3
    // Row 12 holds the compressed codes left to right, 6 columns apart.
    for (int i = 0; i < 7; ++i) {
        // Comp1 is record 6, so the seven compressed codes are records 6 to 12, at columns 36, 42
        // and on up to 72, after the first nine fields of screen 2.
        const OptionRecord* f = two[static_cast<std::size_t>(9 + i)];
        EXPECT_EQ(f->record, 6 + i);
        EXPECT_EQ(f->row, 12);
        EXPECT_EQ(f->column, 36 + 6 * i);
    }
    EXPECT_EQ(two.back()->row, 23);

    // Clock, Caps Lock and the number sign are kept but never shown.
    for (const auto* f : ScreenFields(0)) {
        if (f->isNumber()) {
            EXPECT_TRUE(f->record == 5 || f->record == 36 || f->record == 54) << f->record;
        }
    }
    // Records 5, 36 and 54 plus the three unused labels and the unused string make the 7.
    EXPECT_EQ(ScreenFields(0).size(), 3u + 4u);  // those three and the four unused texts
}

// The background must differ from both form and data by neither 0 nor 8 in either direction; form
// and data are not compared with each other, so 15, 0, 15 passes.
TEST(Colours, TheBackgroundMustStandApartFromFormAndData) {
    struct Case {
        int form, background, data;
        bool valid;
    };
    const Case cases[] = {
        {7, 0, 15, true},   // monochrome defaults
        {3, 1, 7, true},    // colour defaults
        {7, 7, 15, false},  // background equals form
        {15, 7, 3, false},  // form is background + 8
        {7, 15, 7, false},  // background is form + 8 and data + 8
        {2, 15, 3, true},
        {9, 1, 7, false},   // form is background + 8
        {3, 1, 9, false},   // data is background + 8
        {1, 9, 7, false},   // background is form + 8
        {3, 12, 4, false},  // background is data + 8
        {15, 0, 15, true},  // form and data may be equal
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColoursValid(c.form, c.background, c.data), c.valid)
            << c.form << "," << c.background << "," << c.data;
}

TEST(Colours, NewFilesGetColoursThatPassTheRule) {
    Options colour = NewOptions(true, "");
    Options mono = NewOptions(false, "");
    EXPECT_EQ((std::array{colour.formColour(), colour.backgroundColour(), colour.dataColour()}), (std::array{3, 1, 7}));
    EXPECT_EQ((std::array{mono.formColour(), mono.backgroundColour(), mono.dataColour()}), (std::array{7, 0, 15}));
    EXPECT_TRUE(ColoursValid(colour.formColour(), colour.backgroundColour(), colour.dataColour()));
    EXPECT_TRUE(ColoursValid(mono.formColour(), mono.backgroundColour(), mono.dataColour()));
}

// A fresh Options leaves Caps Lock off; ApplyCapsLock switches it on only after CapsLockOnLoad is
// set to 1.
TEST(Options, CapsLockIsSwitchedOnOnlyWhenAsked) {
    HeadlessConsole console;
    Options o;
    ApplyCapsLock(o, console);
    EXPECT_FALSE(console.capsLock);
    o.setNumber(Setting::CapsLockOnLoad, 1);
    ApplyCapsLock(o, console);
    EXPECT_TRUE(console.capsLock);
}
