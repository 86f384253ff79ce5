#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "common/settings/options.h"
#include "kinward/main_menu.h"
#include "kinward/startup.h"
#include "platform/headless_console.h"
#include "support/program_run.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Keeps a copy of the page at every timed pause, to see what stood there meanwhile.
class WatchingConsole : public HeadlessConsole {
public:
    using HeadlessConsole::HeadlessConsole;
    bool pause(int ms) override {
        pauses.push_back(page());
        return HeadlessConsole::pause(ms);
    }
    std::vector<Page> pauses;
};

// A whole run of the program from start-up in a temporary directory.
struct ProgramRun {
    kwtest::TempDir dir;
    WatchingConsole console;
    HeadlessHost host;
    KinwardState st{console, host, dir.str()};

    explicit ProgramRun(KeyScript script, bool mono = false) : console(std::move(script), mono) {}

    int play() { return kwtest::PlayKinward(st); }
    std::string row(int r) const { return console.page().rowText(r); }
    std::string file(const std::string& name) const { return kwtest::readFile(dir.file(name)); }
};

KeyScript firstRun() {
    // Title prompt, colour question, data path (blank), first-run screen "C".
    return KeyScript().line("").line("C").press(keys::Enter).type("C");
}

}  // namespace

TEST(StartUp, FirstRunInAnEmptyDirectoryWritesTheFilesAndShowsAnEmptyMenu) {
    ProgramRun run(firstRun());
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.file("FOPTIONS.DT4").size(), 1122u);
    EXPECT_EQ(run.file("ALTKEYS.DT4").size(), 1505u);
    for (const char* f : {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "ALPHFILE.DT4"})
        EXPECT_TRUE(std::filesystem::exists(run.dir.file(f)) && run.file(f).empty()) << f;
    auto loaded = LoadOptions(run.dir.file("FOPTIONS.DT4"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.options.formColour(), 3);
    EXPECT_EQ(loaded.options.backgroundColour(), 1);
    EXPECT_EQ(loaded.options.dataColour(), 7);
    EXPECT_NE(run.row(21).find(" 0 names in file"), std::string::npos);
    EXPECT_NE(run.row(22).find(" 0 marriages"), std::string::npos);
    EXPECT_NE(run.row(23).find(" 0 message lines"), std::string::npos);
    EXPECT_NE(run.row(24).find(" 0 locations"), std::string::npos);
    EXPECT_EQ(run.console.page().text(23, 61, 7), "PRINTER");
}

TEST(StartUp, TheFirstPromptDependsOnTheOptionsFile) {
    ProgramRun fresh{KeyScript()};
    EXPECT_EQ(fresh.play(), -1);
    EXPECT_EQ(fresh.console.page().text(24, 7, 68),
              "If you have only 1 disk drive, insert data disk now, then push enter");

    ProgramRun again{KeyScript()};
    ASSERT_TRUE(SaveOptions(NewOptions(true, ""), again.dir.file("FOPTIONS.DT4")));
    EXPECT_EQ(again.play(), -1);
    EXPECT_EQ(again.console.page().text(24, 30, 19), "Push enter to start");
}

TEST(StartUp, NotReadingTheFirstRunScreenIsRemarkedOn) {
    ProgramRun run(KeyScript().line("").line("").press(keys::Enter).type("x"));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.console.beeps(), 1);
    // The remark stood for its five seconds before the menu.
    EXPECT_GE(run.console.clockMs(), 5000);
    auto loaded = LoadOptions(run.dir.file("FOPTIONS.DT4"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.options.formColour(), 7);  // no colour: 7, 0, 15
    EXPECT_EQ(loaded.options.dataColour(), 15);
}

// The first-run screen says to type C and then push Enter. With one-key
// answers the letter alone continues; the Enter typed after it belongs to the
// screen and does not choose Add family from the menu. Only that one Enter.
TEST(StartUp, AnEnterRightAfterTheFirstRunAnswerIsTheScreens) {
    // Title prompt, colour question, data path (blank): the first-run screen is next.
    const auto upToAnswer = [] { return KeyScript().line("").line("C").press(keys::Enter); };
    struct Case {
        const char* what;
        bool optionsWithEnterNeeded;  // an options file asking Enter after one-character answers
        KeyScript keys;
        int status;  // 0: Stop was chosen; -1: the script ran out in Add family
    };
    const Case cases[] = {
        {"C then Enter, then Stop", false, upToAnswer().type("C").press(keys::Enter).type("s"), 0},
        {"c alone, then Stop", false, upToAnswer().type("c").type("s"), 0},
        {"another letter then Enter: the remark, then Stop", false, upToAnswer().type("x").press(keys::Enter).type("s"), 0},
        {"a second Enter chooses Add", false, upToAnswer().type("C").press(keys::Enter, 2), -1},
        {"with Enter needed the answer's own Enter ends it", true, KeyScript().line("").line("C").press(keys::Enter), -1},
    };
    for (const Case& c : cases) {
        ProgramRun run(c.keys);
        if (c.optionsWithEnterNeeded) {
            Options o = NewOptions(true, "");
            o.setNumber(Setting::OneCharNeedsEnter, 1);
            ASSERT_TRUE(SaveOptions(o, run.dir.file("FOPTIONS.DT4")));
        }
        EXPECT_EQ(run.play(), c.status) << c.what;
        EXPECT_EQ(run.console.keysLeft(), 0u) << c.what;
        if (c.status == -1) {
            EXPECT_EQ(run.row(25).rfind(" Type existing name + F8", 0), 0u) << c.what;
        }
    }
}

TEST(MainMenu, F9CyclesTheOutputDeviceAndStopEnds) {
    const std::pair<int, std::string> expected[] = {
        {1, "SCREEN"}, {2, "  DISK with codes"}, {3, "DISK without codes"}, {4, "PRINTER"}};
    for (const auto& [presses, shown] : expected) {
        ProgramRun run(firstRun().press(keys::F9, presses));
        EXPECT_EQ(run.play(), -1);
        int col = shown.size() <= 7 ? 61 : 55;
        EXPECT_EQ(run.console.page().text(23, col, static_cast<int>(shown.size())), shown) << presses;
    }
    ProgramRun stop(firstRun().type("s"));
    EXPECT_EQ(stop.play(), 0);
}

TEST(MainMenu, OneKeyOptionDecidesWhetherALetterRunsOrOnlyMoves) {
    {
        ProgramRun run(firstRun().type("x"));  // not a menu letter, option 0: the bell
        EXPECT_EQ(run.play(), -1);
        EXPECT_EQ(run.console.beeps(), 1);
    }
    {
        // With Enter needed the first-run answer needs its Enter too.
        ProgramRun run(KeyScript().line("").type("C").press(keys::Enter).type("sx"));
        Options o = NewOptions(true, "");
        o.setNumber(Setting::OneCharNeedsEnter, 1);
        ASSERT_TRUE(SaveOptions(o, run.dir.file("FOPTIONS.DT4")));
        EXPECT_EQ(run.play(), -1);  // "s" only moved the highlight; "x" did nothing
        EXPECT_EQ(run.console.beeps(), 0);
        // Stop is highlighted in white (7) on black; Add, left behind, is black on white
        // with its letter in red.
        EXPECT_EQ(run.console.page().at(15, 16).attr, kGreyOnBlack);
        EXPECT_EQ(run.console.page().at(15, 20).attr, kGreyOnBlack);
        EXPECT_EQ(run.console.page().at(7, 17).attr, attr(0, 7));
        EXPECT_EQ(run.console.page().at(7, 16).attr, attr(4, 7));
    }
}

TEST(MainMenu, ControlKeysAreTypedCharactersThatAreNoMenuLetter) {
    // Esc, Backspace and Ctrl-A each beep; an extended key other than the
    // reader's own (F2, PgUp) is ignored without a sound.
    ProgramRun run(firstRun().press(keys::Esc).press(keys::Backspace).press(keys::CtrlA)
                       .press(keys::F2).press(keys::PgUp));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.console.beeps(), 3);
}

TEST(MainMenu, AClashingBackgroundSendsTheUserToTheOptions) {
    // Form 7, background 15, data 7: the background is the form colour plus 8.
    ProgramRun run(KeyScript().line("").type("C"));
    Options bad = NewOptions(true, "");
    bad.setColours(7, 15, 7);
    ASSERT_TRUE(SaveOptions(bad, run.dir.file("FOPTIONS.DT4")));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.row(2), "INVALID COLOR CHOISES");
    EXPECT_EQ(run.row(5), "If you do not have color, try 7 15 0 on option screen 1");
    EXPECT_EQ(run.row(6), "Push Enter");
    EXPECT_EQ(run.console.beeps(), 1);
}

TEST(StartUp, AMissingDataPathShowsThePathErrorScreen) {
    ProgramRun run(KeyScript().line(""));
    ASSERT_TRUE(SaveOptions(NewOptions(true, "Q:\\KW"), run.dir.file("FOPTIONS.DT4")));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.row(1), "Your PATH does not exist or your drive is not ready to write to.");
    EXPECT_EQ(run.row(3), "Error code is 259");
    EXPECT_EQ(run.row(7), "Your path is currently  Q:\\KW\\");
    EXPECT_EQ(run.row(9), "Trying to open file:    Q:\\KW\\PARAMETR.DTA");
    EXPECT_EQ(run.row(13), "push enter");
    EXPECT_EQ(run.row(15), "(or type S and push enter to stop the program)");
}

TEST(StartUp, DataFilesThatCannotBeUsedAreToldForWhatTheyAreAndSStops) {
    struct Case {
        const char* name;
        std::function<void(const kwtest::TempDir&)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"a data file that is a directory",
         [](const kwtest::TempDir& d) { std::filesystem::create_directory(d.file("MARRFILE.DT4")); },
         "What is wrong: cannot open MARRFILE.DT4: it is a directory, not a file"},
        {"the ALT-key file a directory",
         [](const kwtest::TempDir& d) { std::filesystem::create_directory(d.file("ALTKEYS.DT4")); },
         "What is wrong: ALTKEYS.DT4 cannot be read or created there"},
        {"the lock file a directory",
         [](const kwtest::TempDir& d) { std::filesystem::create_directory(d.file("KINWARD.LCK")); },
         "What is wrong: cannot write there: KINWARD.LCK: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(KeyScript().line("").line("s"));
        ASSERT_TRUE(SaveOptions(NewOptions(true, ""), run.dir.file("FOPTIONS.DT4")));
        c.spoil(run.dir);
        EXPECT_EQ(run.play(), 1) << "S ends the program";
        EXPECT_EQ(run.row(1), "Your PATH does not exist or your drive is not ready to write to.");
        EXPECT_EQ(run.row(5), c.reason);
        EXPECT_EQ(run.console.keysLeft(), 0u);
    }
}

#include "kinward/sample_family.h"

TEST(MainMenu, ShowsTheCountsOfTheSampleFamily) {
    ProgramRun run(KeyScript().line(""));
    const kw::Status written = WriteSampleFamily(run.dir.str());
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(run.play(), -1);
    EXPECT_NE(run.row(21).find(" 21 names in file"), std::string::npos) << run.row(21);
    EXPECT_NE(run.row(22).find(" 7 marriages"), std::string::npos);
    EXPECT_NE(run.row(23).find(" 5 message lines"), std::string::npos);
    // The index was read and is complete: no reconstruction is due.
    EXPECT_FALSE(run.st.reconstructionDue);
    EXPECT_EQ(run.st.index.count(), 21);
    // A complete data directory: no three-second advice for a new one, only
    // the second of "Reading alpha index" and the transitions.
    EXPECT_LT(run.console.clockMs(), 3000);
}

TEST(StartUp, TypingOAtTheFirstPromptOpensTheOptionsScreens) {
    ProgramRun run(KeyScript().line("o"));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.console.page().text(1, 32, 18), "Options - Screen 1");
}

TEST(StartUp, ThePathAndTheIndexNoteStandInWhiteOnTheBottomRow) {
    ProgramRun run(KeyScript().line(""));
    std::filesystem::create_directory(run.dir.file("data"));
    const kw::Status written = WriteSampleFamily(run.dir.file("data"));
    ASSERT_TRUE(written.ok()) << written.reason();
    kwtest::writeFile(run.dir.file("data/ALTKEYS.DT4"), "");
    ASSERT_TRUE(SaveOptions(NewOptions(true, "data"), run.dir.file("FOPTIONS.DT4")));
    EXPECT_EQ(run.play(), -1);
    EXPECT_NE(run.row(20).find("DATA\\"), std::string::npos) << run.row(20);
    // The first pause is the second the index note stands.
    ASSERT_FALSE(run.console.pauses.empty());
    const Page& shown = run.console.pauses.front();
    EXPECT_EQ(shown.text(24, 2, 10), "path=DATA\\");
    EXPECT_EQ(shown.at(24, 2).attr, kGreyOnBlack);
    EXPECT_EQ(shown.text(24, 59, 21), "Reading alpha index  ");
    EXPECT_EQ(shown.at(24, 59).attr, 0x87);  // blinking white (7) on black
    EXPECT_EQ(run.file("data/ALTKEYS.DT4").size(), 1505u);
}

TEST(MainMenu, OptionsTakeEffectOnTheMenuAfterReinitialising) {
    // O at the menu, form colour 2 on screen 1, both screens left with F1;
    // the files are empty still, so the first-run screen comes again.
    ProgramRun run(firstRun().type("o").press(keys::Tab).type("2").press(keys::F1).press(keys::F1).type("C"));
    EXPECT_EQ(run.play(), -1);
    EXPECT_EQ(run.console.keysLeft(), 0u);
    EXPECT_EQ(LoadOptions(run.dir.file("FOPTIONS.DT4")).options.formColour(), 2);
    EXPECT_NE(run.row(21).find(" 0 names in file"), std::string::npos);
    EXPECT_EQ(run.console.page().at(21, 4).attr, attr(2, 1));
    EXPECT_EQ(run.console.page().text(23, 61, 7), "PRINTER");
}
