#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <optional>
#include <string>

#include "common/settings/options.h"
#include "kwreport/kwreport_fixture.h"
#include "kwreport/report_menu.h"
#include "kwreport/startup.h"

using namespace kw;

namespace {

// A whole run of the report program from start-up in a temporary directory.
struct ReportRun {
    kwtest::TempDir dir;
    kwtest::ObservedConsole console;
    HeadlessHost host;
    KwReportState st;

    // drive: a directory under the temporary one that C: stands for.
    explicit ReportRun(const std::string& driveC = {})
        : host([&] {
              HeadlessHost h;
              if (!driveC.empty()) h.environment["KINWARD_DRIVE_C"] = dir.file(driveC);
              return h;
          }()),
          st(console, host, dir.str()) {}

    // Start-up and the menu until the script runs out (-1) or the program stops.
    int play() {
        try {
            StartUp(st);
            ReportMenu(st);
        } catch (const ProgramEnd& end) {
            return end.status;
        } catch (const ScriptEnded&) {
            return -1;
        }
        return -2;
    }
    void options(const std::function<void(Options&)>& adjust) {
        Options o = NewOptions(true, "");
        adjust(o);
        ASSERT_TRUE(SaveOptions(o, dir.file("FOPTIONS.DT4")));
    }
    bool shown(std::string_view text) const {
        for (const Page& p : console.shots)
            for (int row = 1; row <= kRows; ++row)
                if (p.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(ReportStartUp, FirstRunMakesTheOptionsAndTheFilesAndStops) {
    ReportRun run;
    // Title prompt, colour question, data path (blank), then Stop.
    run.console.script().press(keys::Enter).line("C").press(keys::Enter).type("S");
    EXPECT_EQ(run.play(), 0);
    EXPECT_TRUE(run.console.everShown(11, 33, " More reports "));
    EXPECT_TRUE(run.console.everShown(24, 1, "If you have only 1 disk drive, insert data disk now, then push enter to start"));
    // The colour question stands alone on the row the first prompt used.
    EXPECT_TRUE(run.shown("If you have a color monitor"));
    for (const Page& p : run.console.shots) {
        if (p.rowText(24).find("If you have a color monitor") != std::string::npos) {
            EXPECT_EQ(p.text(24, 1, 4), "    ");
        }
    }
    EXPECT_TRUE(run.console.everShown(21, 3, " 0 names in file"));
    EXPECT_TRUE(run.console.everShown(24, 3, " 0 locations"));
    EXPECT_TRUE(run.console.everShown(3, 13, "This program contains extra reports for Kinward"));
    EXPECT_TRUE(run.console.everShown(13, 28, "O - Options"));
    EXPECT_TRUE(run.console.everShown(23, 61, "PRINTER"));
    EXPECT_EQ(std::filesystem::file_size(run.dir.file("FOPTIONS.DT4")), kOptionsFileSize);
    for (const char* name : {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "ALPHFILE.DT4"})
        EXPECT_TRUE(std::filesystem::exists(run.dir.file(name))) << name;
    EXPECT_FALSE(run.shown("You should run the KINWARD program"));
}

TEST(ReportStartUp, DataPathIsCheckedForThePersonFile) {
    struct Case {
        const char* setting;
        const char* path;  // as it is used, and shown after "path=" when the check fails
        bool found;
    };
    const Case cases[] = {
        {"c:\\kw", "C:\\KW\\", true},
        {"c", "C:", true},
        // Only A, B and C are drive letters here: "D" is not made "D:".
        {"d", "D", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ReportRun run("drive_c");
        std::filesystem::create_directories(run.dir.file("drive_c/KW"));
        kwtest::writeFile(run.dir.file("drive_c/KW/FAMLFILE.DT4"), "");
        kwtest::writeFile(run.dir.file("drive_c/FAMLFILE.DT4"), "");
        kwtest::writeFile(run.dir.file("FAMLFILE.DT4"), "");
        run.options([&](Options& o) { o.setDataPath(c.setting); });
        run.console.script().press(keys::Enter);
        // A path without the person file: the options screens (F1, F1) and
        // the check again, until the script runs out.
        if (!c.found) run.console.script().press(keys::Enter).press(keys::F1).press(keys::F1);
        EXPECT_EQ(run.play(), -1);
        EXPECT_EQ(run.st.dataPath, c.path);
        if (!c.found) {
            EXPECT_TRUE(run.shown(std::string(" path=") + c.path + " "));
        }
        EXPECT_EQ(run.shown("Directory or path does not exist or does not contain data files."), !c.found);
        EXPECT_EQ(run.shown("Please correct PATH line on option screen 1."), !c.found);
        EXPECT_EQ(run.shown("Options - Screen 1"), !c.found);
        EXPECT_EQ(run.shown("names in file"), c.found);
    }
}

TEST(ReportStartUp, AnIndexShorterThanThePersonFileIsReported) {
    ReportRun run;
    run.options([](Options&) {});
    {
        kwtest::FamilyTree tree;
        tree.person("Ann Short", 'F');
        tree.person("Bea Short", 'F');
        tree.person("Cy Short", 'M');
        kwtest::writeFile(run.dir.file("FAMLFILE.DT4"), tree.bytes("FAMLFILE.DT4"));
    }
    kwtest::writeFile(run.dir.file("ALPHFILE.DT4"), "SHORTANN  SHORTBEA  ");
    run.console.script().press(keys::Enter);
    EXPECT_EQ(run.play(), -1);
    EXPECT_TRUE(run.console.everShown(24, 59, "2 NAMES       "));
    EXPECT_TRUE(run.console.everShown(24, 59, "Reading alpha index "));
    EXPECT_TRUE(run.shown("You should run the KINWARD program and reconstruct the alpha index"));
    EXPECT_TRUE(run.console.everShown(21, 3, " 3 names in file"));
    // The blinking notice, then the warning's six seconds.
    EXPECT_GE(run.console.clockMs(), 8000);
}

// The report program reads the data only while no program changes them:
// it says who has them, then waits for him (Enter tries again) or stops
// (S). Other programs that only read share the data with it.
TEST(ReportStartUp, WaitsWhileAProgramThatWritesHasTheData) {
    const std::string self = "(process " + std::to_string(::getpid()) + ")";
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops);
        ReportRun run;
        run.options([](Options&) {});
        std::optional<DataLock> kinward(std::in_place);
        ASSERT_TRUE(kinward->acquire(run.dir.str(), DataLock::Access::Write, "kinward").taken);
        // Title prompt, then at the notice: once more in vain, then stop; or
        // kinward stops while the notice waits, and Enter goes on.
        run.console.script().press(keys::Enter).line("");
        if (stops) run.console.script().line("s");
        else run.console.beforeKey = [&](const Page& page) {
            if (page.rowText(3).find("are in use by") != std::string::npos) kinward.reset();
        };
        EXPECT_EQ(run.play(), stops ? 1 : -1);
        EXPECT_EQ(run.console.keysLeft(), 0u);
        EXPECT_TRUE(run.shown(" are in use by kinward " + self + "."));
        EXPECT_TRUE(run.shown(" This program only reads them, and not while another program changes them."));
        EXPECT_EQ(run.shown("names in file"), !stops);
        EXPECT_EQ(run.st.files.isOpen(), !stops);
        ASSERT_EQ(run.st.dataLock.held(), !stops);
        if (stops) continue;
        EXPECT_EQ(run.st.dataLock.access(), DataLock::Access::Read);
        DataLock otherReader;
        EXPECT_TRUE(otherReader.acquire(run.dir.str(), DataLock::Access::Read, "kwgedcom").taken);
        DataLock writer;
        EXPECT_EQ(writer.acquire(run.dir.str(), DataLock::Access::Write, "kinward").holder,
                  "another program that reads them");
    }
}

// What the program cannot go on without stops it: the reason on the last
// row with a beep, a key, and the run ends with status 1, the files closed.
TEST(ReportStartUp, WhatItCannotGoOnWithoutStopsItAfterAKey) {
    const struct {
        const char* directory;  // a directory where the program needs a file
        const char* said;
    } cases[] = {
        {"KINWARD.LCK", "The data files cannot be locked: KINWARD.LCK: Is a directory"},
        {"ALTKEYS.DT4", "it is a directory, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        ReportRun run;
        run.options([](Options&) {});
        std::filesystem::create_directory(run.dir.file(c.directory));
        run.console.script().press(keys::Enter).press(keys::Enter);  // the title, then the stop
        EXPECT_EQ(run.play(), 1);
        EXPECT_EQ(run.console.keysLeft(), 0u);
        EXPECT_NE(run.console.page().rowText(kRows).find(c.said), std::string::npos) << run.console.page().rowText(kRows);
        EXPECT_GE(run.console.beeps(), 1);
        EXPECT_FALSE(run.st.files.isOpen());
        EXPECT_FALSE(run.shown("names in file"));
    }
}

TEST(ReportMenu, F9CyclesThroughTheFourDevices) {
    struct Case {
        int presses;
        int column;
        const char* shown;
    };
    const Case cases[] = {
        {0, 61, "PRINTER"}, {1, 61, "SCREEN"}, {2, 55, " DISK with codes  "}, {3, 55, "DISK w/tabs for DTP"},
        {4, 61, "PRINTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        kwtest::KwReportFixture fx;
        fx.console.script().press(keys::F9, c.presses).type("x");
        EXPECT_THROW(ReportMenu(fx.st), ScriptEnded);
        EXPECT_EQ(fx.screenText(23, 50, 30), std::string(static_cast<std::size_t>(c.column - 50), ' ') + c.shown +
                                                 std::string(static_cast<std::size_t>(80 - c.column - static_cast<int>(std::strlen(c.shown))), ' '));
        EXPECT_EQ(fx.screenText(22, 53, 22), "Output will be sent to");
        EXPECT_EQ(fx.screenText(24, 51, 27), "(Press F9 to change output)");
        // An unknown choice beeps and the field is asked again.
        EXPECT_EQ(fx.console.beeps(), 1);
    }
}

TEST(ReportMenu, OptionsAreReadAgainFirstAndStartUpRunsAgain) {
    kwtest::KwReportFixture fx;
    fx.st.defaultOutputName = "MINE.TXT" + std::string(13, ' ');
    // Changed on disk behind the program's back: the screens show it.
    Options changed = fx.st.options;
    changed.setNumber(Setting::LineEnd, 2);
    ASSERT_TRUE(SaveOptions(changed, fx.programFile("FOPTIONS.DT4")));
    fx.console.script().type("o").press(keys::F1).press(keys::F1);
    EXPECT_THROW(ReportMenu(fx.st), ScriptEnded);
    EXPECT_EQ(fx.st.options.lineEnd(), 2);
    EXPECT_EQ(fx.st.lineEnd, "\r");
    // The name typed last stays the default.
    EXPECT_EQ(fx.st.defaultOutputName, "MINE.TXT" + std::string(13, ' '));
    EXPECT_TRUE(fx.everShownAnywhere("Options - Screen 1"));
}

TEST(ReportProgram, LineEndOutputNameAndDataPathRules) {
    const std::pair<int, const char*> ends[] = {{0, "\r\n"}, {1, "\n\r"}, {2, "\r"}, {3, "\n"}, {7, "\r\n"}};
    for (auto [setting, bytes] : ends) EXPECT_EQ(ReportLineEnd(setting), bytes) << setting;
    EXPECT_EQ(ReportOutputFileName({2026, 12, 10}), "10DEC26.TXT" + std::string(10, ' '));
    EXPECT_EQ(ReportOutputFileName({2031, 3, 4}), "04MAR31.TXT" + std::string(10, ' '));
    const std::pair<const char*, const char*> paths[] = {
        {"a", "A:"}, {"B", "B:"}, {"c  ", "C:"}, {"d", "D"}, {"C:\\KW", "C:\\KW\\"}, {"C:\\KW\\", "C:\\KW\\"},
        {"c:\\", "C:\\"}, {"", ""}, {"   ", ""}};
    for (auto [setting, path] : paths) EXPECT_EQ(ReportDataPath(setting), path) << setting;
}
