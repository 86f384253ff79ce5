// Start-up keeps the data files safe: a second program that would write the
// same files is turned away, and damage is told before any number is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "common/settings/options.h"
#include "kinward/main_menu.h"
#include "kinward/sample_family.h"
#include "kinward/startup.h"
#include "platform/headless_console.h"
#include "support/program_run.h"
#include "support/test_support.h"

using namespace kw;

namespace {

const char* const kDataFiles[] = {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "ALPHFILE.DT4"};

// A console that remembers every page it waited on and can act for the
// world outside the program before a key is read.
struct WatchedConsole : HeadlessConsole {
    using HeadlessConsole::HeadlessConsole;
    Key readKey() override {
        pages.push_back(page());
        if (meanwhile) meanwhile(++reads);
        return HeadlessConsole::readKey();
    }
    bool shown(std::string_view text) const {
        for (const Page& p : pages)
            for (int r = 1; r <= kRows; ++r)
                if (p.rowText(r).find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<Page> pages;
    std::function<void(int)> meanwhile;
    int reads = 0;
};

// One run of KINWARD in a directory it shares with others.
struct Kinward {
    WatchedConsole console;
    HeadlessHost host;
    KinwardState st;
    Kinward(const std::string& dir, KeyScript keys) : console(std::move(keys)), st(console, host, dir) {}
    int play() { return kwtest::PlayKinward(st); }
};

std::map<std::string, std::string> snapshot(const kwtest::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kDataFiles) files[name] = kwtest::readFile(dir.file(name));
    return files;
}

struct SampleDirectory {
    kwtest::TempDir dir;
    SampleDirectory() {
        std::string problem;
        if (!WriteSampleFamily(dir.str(), problem)) throw std::runtime_error(problem);
    }
};

const std::string kSelf = "(process " + std::to_string(::getpid()) + ")";

TEST(OneWriter, ASecondKinwardIsToldWhoHasTheDataAndWritesNothing) {
    SampleDirectory d;
    Kinward first(d.dir.str(), KeyScript().line(""));
    ASSERT_EQ(first.play(), -1);
    ASSERT_TRUE(first.st.files.isOpen());
    const auto before = snapshot(d.dir);

    // The second tries again once, then gives up.
    Kinward second(d.dir.str(), KeyScript().line("").line("").line("s"));
    EXPECT_EQ(second.play(), 1);
    EXPECT_TRUE(second.console.shown("are in use by kinward " + kSelf + "."));
    EXPECT_TRUE(second.console.shown("Only one program may change them at a time"));
    EXPECT_FALSE(second.st.files.isOpen());
    EXPECT_EQ(second.console.keysLeft(), 0u);
    EXPECT_EQ(snapshot(d.dir), before);
    // The first still has them.
    EXPECT_TRUE(first.st.dataLock.held());
}

TEST(OneWriter, WhenTheFirstStopsTheSecondGoesOn) {
    SampleDirectory d;
    std::optional<Kinward> first;
    first.emplace(d.dir.str(), KeyScript().line(""));
    ASSERT_EQ(first->play(), -1);

    Kinward second(d.dir.str(), KeyScript().line("").line(""));
    // The user stops the first program while the second waits on its notice.
    second.console.meanwhile = [&](int read) {
        if (read == 2) first.reset();
    };
    EXPECT_EQ(second.play(), -1);
    EXPECT_TRUE(second.console.shown("are in use by kinward"));
    EXPECT_TRUE(second.st.dataLock.held());
    EXPECT_NE(second.console.page().rowText(21).find(" 21 names in file"), std::string::npos);
}

TEST(DamageAtStartUp, ACutMarriageFileIsToldAndItsNumberIsNotGivenAgain) {
    SampleDirectory d;
    // The last marriage is cut in the middle: its spouses and children still name it.
    const std::string marriages = kwtest::readFile(d.dir.file("MARRFILE.DT4"));
    ASSERT_EQ(marriages.size(), 7 * MarriageRecord::kLength);
    kwtest::writeFile(d.dir.file("MARRFILE.DT4"), marriages.substr(0, 6 * MarriageRecord::kLength + 40));
    const auto before = snapshot(d.dir);

    Kinward run(d.dir.str(), KeyScript().line("").line(""));
    EXPECT_EQ(run.play(), -1);
    EXPECT_TRUE(run.console.shown("THE DATA FILES ARE DAMAGED:"));
    EXPECT_TRUE(run.console.shown("Damage: MARRFILE.DT4 ends with 40 bytes of an unfinished record after 6"));
    EXPECT_TRUE(run.console.shown("Damage: Person 13, spouse slot 1, names marriage 7, but MARRFILE.DT4 holds 6"));
    EXPECT_TRUE(run.console.shown("Damage: Person 21, spouse slot 1, names marriage 7, but MARRFILE.DT4 holds 6"));
    EXPECT_TRUE(run.console.shown("BACKUP DATA FILES THEN RUN DADODORU CHOICE Q"));
    // Marriage 7 is still named by its family: the next marriage is 8.
    EXPECT_EQ(run.st.next.marriage, 8);
    EXPECT_EQ(run.st.next.person, 22);
    EXPECT_EQ(snapshot(d.dir), before) << "telling changes nothing";
}

TEST(DamageAtStartUp, SoundFilesShowNoNotice) {
    SampleDirectory d;
    Kinward run(d.dir.str(), KeyScript().line(""));
    EXPECT_EQ(run.play(), -1);
    EXPECT_FALSE(run.console.shown("DAMAGED"));
    EXPECT_EQ(run.st.next, (NextNumbers{22, 8, 6, run.st.files.nextNumbers().location}));
}

// Another program changes the files after a run that found them sound; the
// next run finds what it did. Each change is made at once after the run, as
// a copy or a repair tool would, and the sizes stay the same where the
// change does not cut.
struct ChangeBetweenRuns {
    const char* name;
    std::function<void(const kwtest::TempDir&)> change;
    const char* told;
};

// Bytes of a data file written over in place, the rest left as it is.
void overwrite(const kwtest::TempDir& dir, const char* file, std::size_t at, std::string_view bytes) {
    std::string all = kwtest::readFile(dir.file(file));
    all.replace(at, bytes.size(), bytes);
    kwtest::writeFile(dir.file(file), all);
}

TEST(DamageAtStartUp, AChangeMadeByAnotherProgramBetweenTwoRunsIsToldAtTheNext) {
    namespace fs = std::filesystem;
    const std::vector<ChangeBetweenRuns> cases{
        {"the person file cut after 20 persons and part of the 21st",
         [](const kwtest::TempDir& dir) {
             const std::string persons = kwtest::readFile(dir.file("FAMLFILE.DT4"));
             kwtest::writeFile(dir.file("FAMLFILE.DT4"), persons.substr(0, 20 * PersonRecord::kLength + 100));
         },
         "Damage: FAMLFILE.DT4 ends with 100 bytes of an unfinished record after 20"},
        {"a spouse link changed in place",
         [](const kwtest::TempDir& dir) {
             overwrite(dir, "FAMLFILE.DT4", 12 * PersonRecord::kLength + PersonRecord::kSpousesOffset,
                       RecordRef::encode(9));
         },
         "Damage: Person 13, spouse slot 1, names marriage 9, but MARRFILE.DT4 holds 7"},
        {"a marriage overwritten with another marriage's record",
         [](const kwtest::TempDir& dir) {
             const std::string marriages = kwtest::readFile(dir.file("MARRFILE.DT4"));
             overwrite(dir, "MARRFILE.DT4", MarriageRecord::kLength,
                       marriages.substr(2 * MarriageRecord::kLength, MarriageRecord::kLength));
         },
         "Damage: Marriage 2 in MARRFILE.DT4 calls itself 3."},
        {"a link changed and the file's time put back as it was",
         [](const kwtest::TempDir& dir) {
             const fs::path persons = dir.file("FAMLFILE.DT4");
             const auto time = fs::last_write_time(persons);
             overwrite(dir, "FAMLFILE.DT4", 12 * PersonRecord::kLength + PersonRecord::kSpousesOffset,
                       RecordRef::encode(9));
             fs::last_write_time(persons, time);
         },
         "Damage: Person 13, spouse slot 1, names marriage 9, but MARRFILE.DT4 holds 7"},
        {"the marriage file swapped for a copy cut short, under the old name",
         [](const kwtest::TempDir& dir) {
             const std::string marriages = kwtest::readFile(dir.file("MARRFILE.DT4"));
             kwtest::writeFile(dir.file("MARRFILE.NEW"), marriages.substr(0, 6 * MarriageRecord::kLength));
             fs::rename(dir.file("MARRFILE.NEW"), dir.file("MARRFILE.DT4"));
         },
         "Damage: Person 13, spouse slot 1, names marriage 7, but MARRFILE.DT4 holds 6"},
    };
    for (const ChangeBetweenRuns& c : cases) {
        SCOPED_TRACE(c.name);
        SampleDirectory d;
        {
            Kinward first(d.dir.str(), KeyScript().line(""));
            ASSERT_EQ(first.play(), -1);
            ASSERT_FALSE(first.console.shown("DAMAGED"));
        }
        // The clean check is remembered: only a change to the bytes can undo it.
        ASSERT_TRUE(fs::exists(d.dir.file("KWCHECK.DTA")));
        c.change(d.dir);
        Kinward next(d.dir.str(), KeyScript().line("").line(""));
        EXPECT_EQ(next.play(), -1);
        EXPECT_TRUE(next.console.shown("THE DATA FILES ARE DAMAGED:"));
        EXPECT_TRUE(next.console.shown(c.told));
    }
}

}  // namespace
