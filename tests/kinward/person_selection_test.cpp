// Picking a person by number or name: the name-field rule's pieces and the
// reports' picker.
#include <gtest/gtest.h>

#include "common/program/person_selection.h"
#include "common/reports/report_context.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

PersonRecord person(int n, std::string_view name, char sex) {
    PersonRecord p;
    p.number = NumberText(n);
    p.name = FitField(name, 40);
    p.sex = sex;
    return p;
}

}  // namespace

TEST(PersonSelection, CodeNumbersAndAlwaysNewNames) {
    struct Case { std::string_view typed; int number; bool alwaysNew; };
    const Case cases[] = {
        {"12", 12, false},         {"  1 2", 12, false},     {"#7", 7, false},      {"#  45", 45, false},
        {"0", 0, false},           {"-3", 0, false},         {"3 Smith", 3, false}, {"John", 0, false},
        {"*UNKNOWN", 0, true},     {"*unknown father", 0, true}, {"unknown", 0, true}, {"__Smith__", 0, true},
        {"Unknowns", 0, false},    {"_x_", 0, false},        {"__", 0, true},
    };
    for (const Case& c : cases) {
        const std::string field = FitField(c.typed, 40);
        EXPECT_EQ(TypedCodeNumber(field), c.number) << c.typed;
        EXPECT_EQ(AlwaysNewPerson(field), c.alwaysNew) << c.typed;
    }
}

// The picker with two identical names: the first, TAB, the second, TAB,
// "No match found"; nobody chosen and rows 22 to 24 blank again.
TEST(PersonPicker, StepsThroughMatchesThenFindsNoMore) {
    kwtest::KinwardFixture fx;
    PersonRecord a = person(1, "John Smith", 'M');
    a.events[PersonRecord::Born].date = FitField("1 May 1900", 15);
    PersonRecord b = person(2, "Ann Smith", 'F');
    PersonRecord c = person(3, "John Smith", 'M');
    c.events[PersonRecord::Baptized].date = FitField("2 Jun 1901", 15);
    fx.writeFamilies({a, b, c}, {});
    fx.console.script().press(keys::Tab).press(keys::Tab);
    EXPECT_EQ(ReportContextOf(fx.st).picker().pick("John Smith"), 0);
    EXPECT_TRUE(fx.console.everShown(22, 1, "1     John Smith"));
    EXPECT_TRUE(fx.console.everShown(22, 49, "born: 1 May 1900"));
    EXPECT_TRUE(fx.console.everShown(24, 1, "Push F1 if this is the correct person or TAB to continue searching. F7=abort"));
    EXPECT_TRUE(fx.console.everShown(22, 1, "3     John Smith"));
    EXPECT_TRUE(fx.console.everShown(22, 49, "Baptized: 2 Jun 1901"));
    EXPECT_TRUE(fx.console.everShown(24, 1, "Push F1 if this is the correct person or F7 to abort search.          "));
    EXPECT_TRUE(fx.console.everShown(22, 1, "No match found          "));
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(fx.console.page().rowText(row), "") << row;
}

TEST(PersonPicker, F1ChoosesTheShownPersonAndOtherKeysWait) {
    kwtest::KinwardFixture fx;
    PersonRecord a = person(1, "John Smith", 'M');
    a.events[PersonRecord::Died].date = FitField("1999", 15);
    fx.writeFamilies({person(2, "Zed Young", 'M'), a}, {});
    fx.console.script().type("x").press(keys::F1);
    EXPECT_EQ(ReportContextOf(fx.st).picker().pick("? Smith"), 2);
    EXPECT_TRUE(fx.console.everShown(22, 49, "died: 1999"));
    fx.console.script().press(keys::F7);
    EXPECT_EQ(ReportContextOf(fx.st).picker().pick("John Smith"), 0);
    EXPECT_EQ(ReportContextOf(fx.st).picker().pick("Nobody"), 0);  // no keys needed: nothing to offer
}
