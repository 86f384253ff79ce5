// A disk that fills (or fails) in the middle of saving a family: no half
// record is left, the counters agree with the files, the reason waits for a
// key with the form as typed, and once room is made F1 saves the family
// exactly once; F7 gives it up without harm.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "kinward/family_entry.h"
#include "safety/sample_run.h"

using namespace kw;
using kwtest::SampleRun;
using kwtest::damageIn;
using kwtest::filesOf;

namespace {

constexpr int kSamplePersons = 21;
constexpr int kSampleMarriages = 7;

// A new couple with a place each and a marriage place; F1 on the marriage saves.
void typeCouple(KeyScript& k) {
    k.line("John Smith").line("5/4/1954").type("Leeds").press(keys::F1);
    k.line("Mary Jones").line("6/7/1955").type("York").press(keys::F1);
    k.line("6/7/1975").type("York").press(keys::F1);
}

// After the save: no child, family finished, blank husband back to the menu.
void finishFamily(KeyScript& k) { k.press(keys::Enter).press(keys::F1).press(keys::Enter); }

const std::string kQuestion = "F1=try again  F7=give up";

bool asksAgain(const Page& page) { return page.rowText(kRows).find(kQuestion) != std::string::npos; }

int wholeRecords(const kwtest::KinwardFixture& fx, const char* name, std::size_t length) {
    const std::string bytes = fx.dataFile(name);
    EXPECT_EQ(bytes.size() % length, 0u) << name << " holds part of a record";
    return static_cast<int>(bytes.size() / length);
}

// How the files and the program stand while the failure is told.
struct AtTheFailure {
    bool seen = false;
    std::string reason;
    std::string damage;
    NextNumbers counters;
    NextNumbers fromFiles;
    std::string husband, wife, marriagePlace;
};

// Types the keys up to a save (typeUntilSave), with the disk failing from
// write `from` (keeping `fit` bytes of it), answers the failure with
// `answer` and goes on with typeAfter; returns what stood at the failure.
AtTheFailure saveThroughAFailure(SampleRun& run, int from, std::size_t fit, int error, Key answer,
                                 const std::function<void(KeyScript&)>& typeUntilSave = typeCouple,
                                 const std::function<void(KeyScript&)>& typeAfter = finishFamily) {
    AtTheFailure seen;
    run.disk.fullFrom = from;
    run.disk.bytesThatFit = fit;
    run.disk.error = error;
    run.fx.console.beforeKey = [&](const Page& page) {
        if (seen.seen || !asksAgain(page)) return;
        seen.seen = true;
        seen.reason = page.rowText(kRows);
        seen.damage = damageIn(filesOf(run.fx));
        seen.counters = run.fx.st.next;
        seen.fromFiles = SafeNextNumbers(CheckDataFiles(run.fx.st.files));
        seen.husband = page.text(2, 12, 10);
        seen.wife = page.text(10, 12, 10);
        seen.marriagePlace = page.text(18, 31, 4);
        run.disk.full = false;  // the user makes room
    };
    KeyScript& k = run.fx.console.script();
    typeUntilSave(k);
    k.type("abc");  // typed on before the message came: no key but F1 or F7 answers it
    k.press(answer);
    if (answer == keys::F7) k.press(keys::Enter);
    else typeAfter(k);
    RunFamilyEntry(run.fx.st, FamilyHandover{FamilyHandover::To::Add});
    EXPECT_EQ(run.fx.console.keysLeft(), 0u);
    return seen;
}

TEST(FullDisk, EveryWriteOfTheSaveFailsCleanAndF1SavesTheFamilyOnce) {
    // The save is 14 writes: each spouse's place, record and name key; the
    // marriage's place and record; each spouse again with the marriage.
    int writes = 0;
    {
        SampleRun whole;
        KeyScript& k = whole.fx.console.script();
        typeCouple(k);
        finishFamily(k);
        RunFamilyEntry(whole.fx.st, FamilyHandover{FamilyHandover::To::Add});
        writes = whole.disk.writes;
    }
    ASSERT_EQ(writes, 14);
    for (int from = 1; from <= writes; ++from) {
        for (const auto& [fit, error] : {std::pair<std::size_t, int>{7, ENOSPC}, {0, EIO}}) {
            SCOPED_TRACE("failing from write " + std::to_string(from) + " (" + std::strerror(error) + ")");
            SampleRun run;
            const AtTheFailure seen = saveThroughAFailure(run, from, fit, error, keys::F1);
            ASSERT_TRUE(seen.seen);
            // The reason as the system gives it (the name index says only which file).
            const bool index = seen.reason.find("cannot write ALPHFILE.DT4") != std::string::npos;
            EXPECT_TRUE(index || seen.reason.find(std::strerror(error)) != std::string::npos) << seen.reason;
            EXPECT_EQ(seen.damage, "");
            EXPECT_EQ(seen.counters.person, seen.fromFiles.person) << "no half person is counted";
            EXPECT_EQ(seen.counters.marriage, seen.fromFiles.marriage);
            EXPECT_EQ(seen.husband, "John Smith");
            EXPECT_EQ(seen.wife, "Mary Jones");
            EXPECT_EQ(seen.marriagePlace, "York");

            // After F1: the couple once, linked both ways, nothing twice.
            const auto& fx = run.fx;
            EXPECT_EQ(wholeRecords(fx, "FAMLFILE.DT4", PersonRecord::kLength), kSamplePersons + 2);
            EXPECT_EQ(wholeRecords(fx, "MARRFILE.DT4", MarriageRecord::kLength), kSampleMarriages + 1);
            EXPECT_EQ(fx.st.files.readPerson(22).spouses[0].value(), 8);
            EXPECT_EQ(fx.st.files.readPerson(23).spouses[0].value(), 8);
            const MarriageRecord m = fx.st.files.readMarriage(8);
            EXPECT_EQ(m.husband.value(), 22);
            EXPECT_EQ(m.wife.value(), 23);
            EXPECT_EQ(fx.st.next, (NextNumbers{24, 9, fx.st.next.message, fx.st.next.location}));
            const CheckReport after = CheckDataFiles(fx.st.files);
            EXPECT_EQ(after.count(Severity::Damage) + after.count(Severity::Index), 0);
            EXPECT_EQ(after.count(Severity::Note), 0) << "no place written twice";
        }
    }
}

TEST(FullDisk, AChildsSaveThatFailsIsMadeOnceAfterF1) {
    // After the couple's 14 writes: the child's place, record and name key,
    // then the marriage with the child in its first slot.
    const auto typeChild = [](KeyScript& k) {
        typeCouple(k);
        k.line("Tom Smith").type("m").press(keys::Enter).type("Leeds").press(keys::F1);
    };
    for (int from = 15; from <= 18; ++from) {
        SCOPED_TRACE("failing from write " + std::to_string(from));
        SampleRun run;
        const AtTheFailure seen = saveThroughAFailure(run, from, 7, ENOSPC, keys::F1, typeChild);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.damage, "");
        EXPECT_EQ(seen.counters.person, seen.fromFiles.person);
        const auto& files = run.fx.st.files;
        EXPECT_EQ(files.readPerson(24).name, FitField("Tom Smith", 40));
        EXPECT_EQ(files.readPerson(24).parents.value(), 8);
        const MarriageRecord m = files.readMarriage(8);
        EXPECT_EQ(m.children[0].value(), 24);
        EXPECT_TRUE(m.children[1].none());
        EXPECT_EQ(run.fx.st.next.person, 25);
        const CheckReport after = CheckDataFiles(files);
        EXPECT_EQ(after.findings.size(), 0u);
    }
}

TEST(FullDisk, F7GivesTheFamilyUpAndLeavesFilesThatReadRight) {
    for (int from : {2, 6, 9, 12}) {
        SCOPED_TRACE("failing from write " + std::to_string(from));
        SampleRun run;
        const AtTheFailure seen = saveThroughAFailure(run, from, 7, ENOSPC, keys::F7);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(damageIn(filesOf(run.fx)), "");
        const CheckReport after = CheckDataFiles(run.fx.st.files);
        EXPECT_EQ(run.fx.st.next.person, SafeNextNumbers(after).person);
        EXPECT_EQ(run.fx.st.next.marriage, SafeNextNumbers(after).marriage);
        // Back on an empty form, then the menu: the family was given up.
        EXPECT_TRUE(run.fx.console.everShown(kRows, 1, " Type existing name + F8"));
    }
}

}  // namespace
