// The program stopped at every write of Add family and Modify person: after
// each stop, and after each state a power cut at that moment could leave,
// every data file opens and the check finds no broken link. At worst the
// family typed is not all there.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "kinward/family_entry.h"
#include "safety/sample_run.h"

using namespace kw;
using kwtest::SampleRun;
using kwtest::SimulatedCrash;
using kwtest::damageIn;
using kwtest::filesOf;

namespace {

struct Scenario {
    const char* name;
    FamilyHandover::To routine;
    std::function<void(KeyScript&)> keys;
    // What the whole run leaves, checked once without a stop.
    std::function<void(kwtest::KinwardFixture&)> done;
};

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all{
        {"Add: a new couple with places, a message line and a child", FamilyHandover::To::Add,
         [](KeyScript& k) {
             k.line("John Smith").line("5/4/1954").type("Leeds");
             k.press(keys::F5).type("Came from Cork").press(keys::F1);  // his lines: he is written at once
             k.press(keys::F1);                                         // on to the wife
             k.line("Mary Jones").line("6/7/1955").type("York").press(keys::F1);
             k.line("6/7/1975").type("York").press(keys::F1);  // the marriage saved
             k.line("Tom Smith").type("m").press(keys::Enter).line("=").press(keys::F1);
             k.press(keys::Enter).press(keys::F1).press(keys::Enter);
         },
         [](kwtest::KinwardFixture& fx) {
             EXPECT_EQ(fx.st.next.person, 25);
             EXPECT_EQ(fx.st.next.marriage, 9);
             const PersonRecord tom = fx.st.files.readPerson(24);
             EXPECT_EQ(tom.parents.value(), 8);
             EXPECT_EQ(fx.st.files.readMarriage(8).children[0].value(), 24);
             EXPECT_EQ(fx.st.files.readPerson(22).messages[0].value(), 6);
         }},
        {"Add: a man of the file, a new wife, a child of the file and a new one", FamilyHandover::To::Add,
         [](KeyScript& k) {
             k.line("17");                                     // Walter Sayre Hollister: no marriages yet
             k.line("Ann Baker").press(keys::F1);              // a new wife
             k.line("1970").type("Akron").press(keys::F1);     // the marriage saved
             k.line("11").press(keys::F1).press(keys::F1);     // Harold Voss by number, confirmed, saved
             k.line("Amy Hollister").type("f").press(keys::F1);
             k.press(keys::Enter).press(keys::F1).press(keys::Enter);
         },
         [](kwtest::KinwardFixture& fx) {
             EXPECT_EQ(fx.st.files.readPerson(17).spouses[0].value(), 8);
             const MarriageRecord m = fx.st.files.readMarriage(8);
             EXPECT_EQ(m.husband.value(), 17);
             EXPECT_EQ(m.wife.value(), 22);
             EXPECT_EQ(m.children[0].value(), 11);
             EXPECT_EQ(m.children[1].value(), 23);
             EXPECT_EQ(fx.st.files.readPerson(11).parents.value(), 8);
         }},
        {"Modify: a place changed, a message line, a child and a marriage taken away", FamilyHandover::To::Modify,
         [](KeyScript& k) {
             k.line("14");                                           // Robert: Dorothy, children 17 and 18
             k.press(keys::Down).press(keys::Tab, 3);                // name, sex, Born date, Born place
             k.press(keys::Esc).type("Dayton, Ohio").press(keys::F1);
             k.line("14").press(keys::F5).type("Engineer at Wright Field").press(keys::F1);
             k.type("DY").line("18");                                // Susan out of the family
             k.type("XY").line("6");                                 // the marriage taken from him
             k.press(keys::F1).press(keys::Enter);
         },
         [](kwtest::KinwardFixture& fx) {
             const PersonRecord robert = fx.st.files.readPerson(14);
             EXPECT_TRUE(robert.spouses[0].none());
             EXPECT_FALSE(robert.messages[0].none());
             EXPECT_TRUE(fx.st.files.readPerson(16).spouses[0].none());
             EXPECT_TRUE(fx.st.files.readPerson(17).parents.none());
             EXPECT_TRUE(fx.st.files.readPerson(18).parents.none());
             EXPECT_EQ(fx.st.files.readEventPlace(robert.events[PersonRecord::Born].place).place,
                       FitField("Dayton, Ohio", 40));
         }},
    };
    return all;
}

// Runs the scenario's routine; false when it stopped at a simulated crash.
bool play(SampleRun& run, const Scenario& s) {
    s.keys(run.fx.console.script());
    try {
        RunFamilyEntry(run.fx.st, FamilyHandover{s.routine});
    } catch (const SimulatedCrash&) {
        return false;
    }
    return true;
}

TEST(KillCampaign, EveryStopLeavesFilesThatOpenWithNoBrokenLink) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        int writes = 0;
        {
            SampleRun whole(0);
            ASSERT_TRUE(play(whole, s));
            EXPECT_EQ(whole.fx.console.keysLeft(), 0u);
            s.done(whole.fx);
            EXPECT_EQ(damageIn(filesOf(whole.fx)), "");
            writes = whole.disk.writes;
        }
        ASSERT_GT(writes, 5);
        for (int stop = 1; stop <= writes; ++stop) {
            SCOPED_TRACE("stopped before write " + std::to_string(stop) + " of " + std::to_string(writes));
            SampleRun run(stop);
            ASSERT_FALSE(play(run, s)) << "the stop was reached";
            EXPECT_EQ(run.disk.writes, stop);
            EXPECT_EQ(damageIn(filesOf(run.fx)), "") << "as a kill leaves them";
            const auto states = run.disk.powerCutStates();
            for (std::size_t i = 0; i < states.size(); ++i)
                EXPECT_EQ(damageIn(states[i]), "") << "power cut, state " << i << " of " << states.size();
        }
    }
}

}  // namespace
