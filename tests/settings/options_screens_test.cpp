/*
 * Drives the options screens and the first-run creation of the options file through a headless
 * console fed by a KeyScript, then checks the resulting Options, the saved file, the page drawn
 * and the beeps. Rig joins an EditorRig, whose console, display, editor and temporary folder the
 * tests read, with a HeadlessHost and an Options that the screens edit in place. Keys must be
 * queued in the script before the Rig is built. When a script runs out the console throws
 * ScriptEnded, which several tests expect so they can read the page while the screens wait for
 * input. The shortest complete run here is two F1 presses, one to leave each screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/console/field_editor.h"
#include "common/settings/options.h"
#include "common/settings/options_screens.h"
#include "platform/headless_console.h"
#include "platform/host.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

using namespace kw;

namespace {

struct Rig : kwtest::EditorRig {
    HeadlessHost host;
    Options options;

    // mono is handed to EditorRig; when it is true CreateOptionsFile asks no colour question, as
    // the monochrome test shows.
    explicit Rig(KeyScript script, bool mono = false) : EditorRig(std::move(script), mono) {}
    std::string optionsPath() const { return dir.file("FOPTIONS.DT4"); }
    // Keeps only whether the returned Status was ok; the test of an unwritable file calls
    // OptionsScreens itself to read the reason.
    bool screens() { return OptionsScreens(console, display, editor, host, options, optionsPath()).ok(); }
    OptionsResult create() { return CreateOptionsFile(console, display, editor, optionsPath()); }
};

// Pads with blanks or cuts to width, matching how texts are stored at their field width:
// Padded("B:", 42) is "B:" followed by 40 blanks.
std::string Padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

}  // namespace

// The three beeps come from the three refusals: form colour 16, date format 10, and the tenth
// character of "Christened" in a 9-character label. Data and background are only passed over with
// Tab, so they end at 7 and 1.
TEST(OptionsScreens, EditsFieldsRefusesOutOfRangeNumbersAndSaves) {
    KeyScript s;
    s.press(keys::Tab);                                     // key field -> form colour
    s.type("16").press(keys::F1);                           // out of range: F1 does not leave
    s.type("2").press(keys::Tab);                           // form colour 2
    s.press(keys::Tab).press(keys::Tab);                    // data, background unchanged
    s.type("10").press(keys::Enter);                        // date format 10 refused
    s.type("9").press(keys::Enter);                         // 9 accepted
    s.type("3");                                            // months: one character ends the field
    s.press(keys::Esc).type("Christened").press(keys::Enter);  // the tenth character does not fit
    s.press(keys::F1);                                      // screen 1 ends from any field
    s.press(keys::ShiftTab);                                // screen 2: key field -> last field
    s.type("27 69").press(keys::F1);
    Rig rig(std::move(s));

    ASSERT_TRUE(rig.screens());
    EXPECT_EQ(rig.console.keysLeft(), 0u);
    EXPECT_EQ(rig.console.beeps(), 3);
    EXPECT_EQ(rig.options.formColour(), 2);
    EXPECT_EQ(rig.options.dataColour(), 7);
    EXPECT_EQ(rig.options.backgroundColour(), 1);
    EXPECT_EQ(rig.options.dateFormat(), 9);
    EXPECT_EQ(rig.options.months(), 3);
    EXPECT_EQ(rig.options.baptizedLabel(), "Christene");
    EXPECT_EQ(rig.options.buriedLabel(), "  Buried:");
    // The last field of screen 2 is printer string 3; the typed "27 69" is kept padded to 42
    // characters.
    EXPECT_EQ(rig.options.printerString(3), Padded("27 69", 42));

    // Reloading the saved file must give equal Options from exactly kOptionsFileSize bytes, so
    // what the screens save round-trips.
    auto saved = LoadOptions(rig.optionsPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.options, rig.options);
    EXPECT_EQ(std::filesystem::file_size(rig.optionsPath()), kOptionsFileSize);
    // The chosen colours take effect on leaving.
    EXPECT_EQ(rig.editor.colours.form, 2);
    EXPECT_EQ(rig.editor.colours.background, 1);
    EXPECT_EQ(rig.editor.colours.data, 7);
}

// Up from the key field wraps to the last field and Down from the last field wraps back, so the
// fields and the key field form one ring.
TEST(OptionsScreens, TheFieldsAndTheKeyFieldFormARing) {
    KeyScript s;
    s.press(keys::Up);                         // key field -> data path, the last field
    s.type("D:\\KW").press(keys::Down);        // last field -> key field
    s.press(keys::Tab).type("4").press(keys::F1);  // key field -> form colour
    s.press(keys::F1);
    Rig rig(std::move(s));
    ASSERT_TRUE(rig.screens());
    EXPECT_EQ(rig.options.dataPath(), Padded("D:\\KW", 42));
    EXPECT_EQ(rig.options.formColour(), 4);
}

// With no keys the screens throw ScriptEnded while waiting in screen 1's key field, leaving the
// page to be read. Form 14, background 1 and data 15 are set, yet the page shows form on row 3,
// data on row 4 and background on row 5, in the screen's order, with the checked value grey on
// black.
TEST(OptionsScreens, Screen1ShowsTheValuesInGreyWhateverTheColours) {
    Rig rig{KeyScript()};
    rig.options.setColours(14, 1, 15);
    rig.options.setDataPath("C:\\KW\\");
    EXPECT_THROW(rig.screens(), ScriptEnded);  // waiting in the key field
    const Page& page = rig.console.page();
    EXPECT_NE(page.rowText(1).find("Options - Screen 1"), std::string::npos);
    EXPECT_EQ(page.text(3, 35, 2), "14");
    EXPECT_EQ(page.at(3, 35).attr, kGreyOnBlack);
    EXPECT_EQ(page.text(4, 35, 2), "15");
    EXPECT_EQ(page.text(5, 35, 2), "1 ");
    EXPECT_EQ(page.text(7, 35, 1), "1");
    EXPECT_EQ(page.text(8, 36, 9), "Baptized:");
    EXPECT_EQ(page.text(12, 34, 11), "Occupation:");
    EXPECT_EQ(page.text(18, 36, 42), Padded("C:\\KW\\", 42));
    // Screen 1 waits with the cursor at row 24 column 78; screen 2 waits at row 25.
    EXPECT_EQ(page.cursorRow, 24);
    EXPECT_EQ(page.cursorCol, 78);
}

// Row 3 shows the vertical line code as a number and, at column 40, the character itself; row 9
// shows a stored port of 0 as 1, and row 12 starts the compressed codes at column 36.
TEST(OptionsScreens, Screen2ShowsCodesLineCharactersAndPort0As1) {
    Rig rig(KeyScript().press(keys::F1));
    rig.options.setNumber(Setting::PrinterPort, 0);
    EXPECT_THROW(rig.screens(), ScriptEnded);  // waiting in screen 2's key field
    const Page& page = rig.console.page();
    EXPECT_NE(page.rowText(1).find("Printer Options - Screen 2"), std::string::npos);
    EXPECT_EQ(page.text(3, 36, 3), "179");
    EXPECT_EQ(page.at(3, 40).ch, 179);
    EXPECT_EQ(page.text(4, 36, 3), "196");
    EXPECT_EQ(page.at(4, 40).ch, 196);
    EXPECT_EQ(page.text(9, 36, 1), "1");
    EXPECT_EQ(page.text(14, 35, 12), "(27 ) (69 ) ");
    EXPECT_EQ(page.text(12, 36, 3), "15 ");
    EXPECT_EQ(page.text(19, 36, 2), "18");
    EXPECT_EQ(page.text(24, 61, 17), "T to test printer");
    EXPECT_EQ(page.cursorRow, 25);
    EXPECT_EQ(page.cursorCol, 78);
}

// Leaving both screens untouched still saves the port as it was shown, so a stored 0 becomes 1.
TEST(OptionsScreens, PortShownAs1IsSavedAs1) {
    Rig rig(KeyScript().press(keys::F1).press(keys::F1));
    rig.options.setNumber(Setting::PrinterPort, 0);
    ASSERT_TRUE(rig.screens());
    EXPECT_EQ(rig.options.printerPort(), 1);
}

// Seven Tabs from the key field reach the port on row 9, and eight Shift+Tabs go back round to the
// key field, where t prints the test. KINWARD_LPT1 and KINWARD_LPT2 point the two ports at files,
// so only lpt2.out being written shows the port typed on the screen is used before anything is
// saved.
TEST(OptionsScreens, TPrintsTheTestOnThePortChosenOnTheScreen) {
    KeyScript s;
    s.press(keys::F1);                      // screen 1
    s.press(keys::Tab, 7);                  // key field -> port (row 9)
    s.type("2");                            // LPT2; the field ends at the character
    s.press(keys::ShiftTab, 8);             // back round to the key field
    s.type("t");
    s.press(keys::F1);
    Rig rig(std::move(s));
    rig.host.environment["KINWARD_LPT1"] = rig.dir.file("lpt1.out");
    rig.host.environment["KINWARD_LPT2"] = rig.dir.file("lpt2.out");
    ASSERT_TRUE(rig.screens());
    EXPECT_EQ(rig.console.keysLeft(), 0u);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.file("lpt1.out")));
    const std::string printed = kwtest::readFile(rig.dir.file("lpt2.out"));
    // The first eight bytes are checked exactly; the compressed test line only has to appear
    // somewhere after them.
    EXPECT_EQ(printed.substr(0, 8), std::string("\x12\0\0\0\0\0\0 ", 8));
    EXPECT_NE(printed.find(" This line should be compressed."), std::string::npos);
    EXPECT_EQ(rig.options.printerPort(), 2);
}

// The host environment has no KINWARD_LPT2 entry, so printing fails: one beep, and at least 3000
// ms pass on the console's clock.
TEST(OptionsScreens, APrinterTestThatCannotPrintIsReported) {
    Rig rig(KeyScript().press(keys::F1).type("T").press(keys::F1));
    rig.options.setNumber(Setting::PrinterPort, 2);  // LPT2 is not set up
    ASSERT_TRUE(rig.screens());
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_GE(rig.console.clockMs(), 3000);
}

// The folder "missing" does not exist, so saving fails, the Status carries the system's reason,
// and the console beeps once.
TEST(OptionsScreens, AFileThatCannotBeWrittenIsReported) {
    Rig rig(KeyScript().press(keys::F1).press(keys::F1));
    const Status saved =
        OptionsScreens(rig.console, rig.display, rig.editor, rig.host, rig.options, rig.dir.file("missing/FOPTIONS.DT4"));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find("No such file"), std::string::npos) << saved.reason();  // the folder is missing
    EXPECT_EQ(rig.console.beeps(), 1);
}

// With CapsLockOnLoad set to 1, Caps Lock is on once the screens have saved.
TEST(OptionsScreens, CapsLockIsSwitchedOnAgainAfterSaving) {
    Rig rig(KeyScript().press(keys::F1).press(keys::F1));
    rig.options.setNumber(Setting::CapsLockOnLoad, 1);
    ASSERT_TRUE(rig.screens());
    EXPECT_TRUE(rig.console.capsLock);
}

// Only the exact answer C or c picks the colour defaults 3, 1, 7; an empty answer, N or cx give 7,
// 0, 15. Every case must pass ColoursValid and write the same bytes as OptionsFileImage of
// NewOptions with that colour choice.
TEST(CreateOptionsFile, TheColourQuestionDecidesTheColours) {
    struct Case {
        const char* answer;
        int form, background, data;
    };
    const Case cases[] = {{"C", 3, 1, 7}, {"c", 3, 1, 7}, {"", 7, 0, 15}, {"N", 7, 0, 15}, {"cx", 7, 0, 15}};
    for (const auto& c : cases) {
        KeyScript s;
        // The first line answers the colour question; the data path is typed next and ended with
        // Enter.
        s.line(c.answer).type("C:\\KW\\").press(keys::Enter);
        Rig rig(std::move(s));
        auto created = rig.create();
        ASSERT_TRUE(created.ok()) << c.answer;
        EXPECT_EQ(created.options.formColour(), c.form) << c.answer;
        EXPECT_EQ(created.options.backgroundColour(), c.background) << c.answer;
        EXPECT_EQ(created.options.dataColour(), c.data) << c.answer;
        EXPECT_TRUE(ColoursValid(created.options.formColour(), created.options.backgroundColour(), created.options.dataColour()));
        EXPECT_EQ(kwtest::readFile(rig.optionsPath()),
                  OptionsFileImage(NewOptions(c.form == 3, "C:\\KW\\")));
    }
}

// The 72 characters checked include the blank after the question.
TEST(CreateOptionsFile, AsksAtRow24Column5) {
    Rig rig{KeyScript()};
    EXPECT_THROW(rig.create(), ScriptEnded);
    EXPECT_EQ(rig.console.page().text(24, 5, 72),
              "If you have a color monitor, type C then enter, if not just push enter. ");
}

// In mono mode no question is asked, so keysLeft of 0 shows the path and Enter were the only keys
// taken. The 3000-byte file already there is replaced, and the new one then loads, which
// LoadOptions allows only at the exact file size.
TEST(CreateOptionsFile, AMonochromeDisplayIsNotAskedAndTheDataPathIsTypedAtRow23) {
    KeyScript s;
    s.type("B:").press(keys::Enter);
    Rig rig(std::move(s), /*mono=*/true);
    kwtest::writeFile(rig.optionsPath(), std::string(3000, 'x'));  // an old file of the wrong length
    auto created = rig.create();
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(rig.console.keysLeft(), 0u);
    EXPECT_EQ(created.options.formColour(), 7);
    EXPECT_EQ(created.options.backgroundColour(), 0);
    EXPECT_EQ(created.options.dataColour(), 15);
    EXPECT_EQ(created.options.dataPath(), Padded("B:", 42));
    const Page& page = rig.console.page();
    EXPECT_NE(page.rowText(2).find("Creating new options file"), std::string::npos);
    EXPECT_EQ(page.text(23, 38, 2), "B:");
    auto loaded = LoadOptions(rig.optionsPath());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.options, created.options);
}
