/*
 * Tests the family form: its field tables, how the cursor moves between fields, the place
 * short-cuts, editing single fields, storing a person, and writing user labels onto the screen
 * pages. PersonFields and MarriageFields build the tables that NextField and the indexOf helper
 * walk. The tests that use the fixture drive EditFormField and StorePerson from a scripted
 * console. They then check the screen, the state counters and the data files byte for byte.
 */
#include <gtest/gtest.h>

#include "kinward/family_form.h"
#include "support/kinward_fixture.h"

using namespace kw;

namespace {

// Gives the text at width n, the form the stored fields hold, so comparisons include the trailing
// blanks.
std::string pad(std::string_view s, std::size_t n) { return FitField(s, n); }

// Indexes of a field table by kind and event.
int indexOf(const std::vector<FormField>& fields, FieldKind kind, int event = -1) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].kind == kind && fields[i].event == event) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(FamilyFormTable, PersonAreasStandWhereTheFormsShowThem) {
    // Setting sex adds a Sex field right after the name, which is why the table size differs by
    // one.
    struct Case { FormArea area; int nameRow; bool sex; };
    for (Case c : {Case{FormArea::Husband, kHusbandRow, false}, Case{FormArea::Wife, kWifeRow, false},
                   Case{FormArea::Child, kChildRow, true}, Case{FormArea::Husband, kModifyPersonRow, true}}) {
        auto f = PersonFields(c.area, c.nameRow, c.sex);
        // 19 entries with the sex field, 18 without.
        ASSERT_EQ(f.size(), c.sex ? 19u : 18u);
        // FormField fields in order are kind, area, event, row, column and width; the name sits at
        // column 12, width 40, on the area's name row.
        EXPECT_EQ(f[0], (FormField{FieldKind::Name, c.area, -1, c.nameRow, 12, 40}));
        if (c.sex) {
            EXPECT_EQ(f[1], (FormField{FieldKind::Sex, c.area, -1, c.nameRow, 75, 1}));
        }
        // Event k sits on row nameRow + 1 + k: the event 0 date is one row down, the event 3 place
        // four rows down and the event 4 check five rows down.
        EXPECT_EQ(f[indexOf(f, FieldKind::Date, 0)], (FormField{FieldKind::Date, c.area, 0, c.nameRow + 1, 12, 15}));
        EXPECT_EQ(f[indexOf(f, FieldKind::Place, 3)], (FormField{FieldKind::Place, c.area, 3, c.nameRow + 4, 31, 40}));
        EXPECT_EQ(f[indexOf(f, FieldKind::Check, 4)], (FormField{FieldKind::Check, c.area, 4, c.nameRow + 5, 75, 5}));
        // Ref and Occupation share the row after the last event and are always the final two
        // entries.
        EXPECT_EQ(f[f.size() - 2], (FormField{FieldKind::Ref, c.area, -1, c.nameRow + 6, 12, 15}));
        EXPECT_EQ(f.back(), (FormField{FieldKind::Occupation, c.area, -1, c.nameRow + 6, 40, 25}));
    }
    for (int row : {kAddMarriageRow, kModifyMarriageRow}) {
        auto m = MarriageFields(row);
        // A marriage has two events on consecutive rows; its second place (event 1) is the fifth
        // entry, one row below the date.
        ASSERT_EQ(m.size(), 6u);
        EXPECT_EQ(m[0], (FormField{FieldKind::Date, FormArea::Marriage, 0, row, 12, 15}));
        EXPECT_EQ(m[4], (FormField{FieldKind::Place, FormArea::Marriage, 1, row + 1, 31, 40}));
    }
}

// The fourth argument says whether check fields are shown. With it true, Enter from a place stops
// on that event's check. With it false, the check is skipped both forwards and backwards.
TEST(FamilyFormTable, MovementPassesOverCheckFieldsOnlyWhenTheyAreOff) {
    // Row 2 is just a name row for the table; only the entry positions matter here.
    auto f = PersonFields(FormArea::Husband, 2, false);
    const int bornPlace = indexOf(f, FieldKind::Place, 0);
    const int bornCheck = indexOf(f, FieldKind::Check, 0);
    const int baptDate = indexOf(f, FieldKind::Date, 1);
    EXPECT_EQ(NextField(f, bornPlace, kExitEnter, true), bornCheck);
    EXPECT_EQ(NextField(f, bornPlace, kExitNext, false), baptDate);
    EXPECT_EQ(NextField(f, baptDate, kExitPrevious, false), bornPlace);
    EXPECT_EQ(NextField(f, baptDate, kExitPrevious, true), bornCheck);
    EXPECT_EQ(NextField(f, bornPlace, kExitSearch, true), bornCheck);  // codes without a meaning go on
    // Leaving past either end returns -1 or the table size, not a wrapped index, so the caller
    // must notice that the table was left.
    EXPECT_EQ(NextField(f, 0, kExitPrevious, true), -1);
    EXPECT_EQ(NextField(f, static_cast<int>(f.size()) - 1, kExitEnter, true), static_cast<int>(f.size()));
}

// "=" recalls the place remembered for the same event, and a ditto mark copies the nearest filled
// place above. Both the double quote and the apostrophe search the same way. A marriage event 0
// reads slot 5 of rememberedPlaces, after the person event slots.
TEST(FamilyFormPlaces, ShortcutsRecallTheKindAndCopyTheNearestPlaceAbove) {
    FamilyForm form;
    form.husband.places[0].place = pad("Husband Born", 40);
    form.husband.places[3].place = pad("Husband Buried", 40);
    form.wife.places[1].place = pad("Wife Baptized", 40);
    form.child.places[0].place = pad("Child Born", 40);
    form.rememberedPlaces[2] = pad("Last Died", 40);
    form.rememberedPlaces[5] = pad("Last Married", 40);

    const FormField childDied{FieldKind::Place, FormArea::Child, 2, 21, 31, 40};
    const FormField childBorn{FieldKind::Place, FormArea::Child, 0, 19, 31, 40};
    const FormField wifeBorn{FieldKind::Place, FormArea::Wife, 0, 11, 31, 40};
    const FormField wifeOther{FieldKind::Place, FormArea::Wife, 4, 15, 31, 40};
    const FormField husbandBorn{FieldKind::Place, FormArea::Husband, 0, 3, 31, 40};
    const FormField married{FieldKind::Place, FormArea::Marriage, 0, 18, 31, 40};
    // An empty optional means the short-cut was refused because nothing was found.
    struct Case { FormField field; std::string typed; std::optional<std::string> place; };
    const Case cases[] = {
        {childDied, "=", pad("Last Died", 40)},
        {married, "=", pad("Last Married", 40)},
        {childDied, "\"", pad("Child Born", 40)},         // own earlier event first
        {childBorn, "'", pad("Wife Baptized", 40)},       // then the wife's, nearest first
        {wifeOther, "\"", pad("Wife Baptized", 40)},
        {wifeBorn, "\"", pad("Husband Buried", 40)},      // then the husband's, from the bottom
        {married, "'", pad("Wife Baptized", 40)},         // a marriage place looks at the wife first
        {husbandBorn, "\"", std::nullopt},                // nothing above: refused
        {childDied, "= x", pad("= x", 40)},               // not a short-cut: kept as typed
        {childDied, "\" x", pad("\" x", 40)},
        {childDied, "Leeds", pad("Leeds", 40)},
    };
    // The typed text is padded to field width, as the form holds it, so short-cuts must be
    // recognised despite trailing blanks.
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePlaceShortcut(form, c.field, pad(c.typed, 40)), c.place) << c.typed << " row " << c.field.row;
}

// Under the fixture's settings "5/4/1954" is read month first and stored and shown as "
// 4-May-1954" in the 15-wide field.
TEST(FamilyFormEditing, DatesAreConvertedAndPlacesRememberedWhenLeft) {
    kwtest::KinwardFixture fx;
    const FormField born{FieldKind::Date, FormArea::Husband, 0, 3, 12, 15};
    const FormField died{FieldKind::Place, FormArea::Husband, 2, 5, 31, 40};
    fx.console.script().line("5/4/1954").line("York");
    EXPECT_EQ(EditFormField(fx.st, born), kExitEnter);
    EXPECT_EQ(fx.st.family.husband.record.events[0].date, " 4-May-1954    ");
    EXPECT_EQ(fx.screenText(3, 12, 15), " 4-May-1954    ");
    EXPECT_EQ(EditFormField(fx.st, died), kExitEnter);
    // Leaving the died place (event 2) stores it in rememberedPlaces[2], the slot a later "=" on a
    // died place reads.
    EXPECT_EQ(fx.st.family.rememberedPlaces[2], pad("York", 40));
    // A ditto with no place above beeps and the field is edited again.
    const FormField bornPlace{FieldKind::Place, FormArea::Husband, 0, 3, 31, 40};
    fx.console.script().line("\"").line("Hull");
    // Beeps are compared as a difference because the console count is cumulative.
    const int beeps = fx.console.beeps();
    EXPECT_EQ(EditFormField(fx.st, bornPlace), kExitEnter);
    EXPECT_EQ(fx.console.beeps(), beeps + 1);
    EXPECT_EQ(fx.st.family.husband.places[0].place, pad("Hull", 40));
}

// Places are written before the person so the record can hold their location numbers. Only places
// with a place text or a check text get a record.
TEST(FamilyFormStore, NewPersonTakesTheNextNumberWithPlacesBeforeTheRecord) {
    kwtest::KinwardFixture fx;
    PersonWork p;
    p.record.name = pad("John Smith", 40);
    p.record.sex = 'M';
    p.record.events[2].date = pad("1900", 15);
    p.places[2] = {pad("Leeds", 40), pad("", 5)};
    p.places[4] = {pad("", 40), pad("ok", 5)};
    ASSERT_TRUE(StorePerson(fx.st, p).ok());
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(fx.st.next.person, 2);
    // Two location records were taken, so the next location number moves from 1 to 3.
    EXPECT_EQ(fx.st.next.location, 3);
    const std::string locations = fx.dataFile("LOCATEFL.DT4");
    // Each location line holds the number, the owner person, the 40-wide place, the 5-wide check
    // and the event index plus one: places[2] gives 3 and places[4] gives 5.
    EXPECT_EQ(locations, "1    1    " + pad("Leeds", 40) + "     3 *\r\n" + "2    1    " + pad("", 40) + "ok   5 *\r\n");
    const std::string person = fx.dataFile("FAMLFILE.DT4");
    // One person record is 230 bytes.
    ASSERT_EQ(person.size(), 230u);
    EXPECT_EQ(person.substr(0, 45), "1    " + pad("John Smith", 40));
    // Event k's 15-character date starts at 45 + 17k, followed by its 2-byte place link; for k = 2
    // that is 79, and event 4's link lands at 45 + 68 + 15 = 128.
    EXPECT_EQ(person.substr(79, 17), pad("1900", 15) + RecordRef::encode(1));
    EXPECT_EQ(person.substr(128, 2), RecordRef::encode(2));
    // The name key is the surname then the given name, cut to 10 characters.
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "SMITHJOHN ");
}

// Rewriting an existing record must keep every field the form does not edit, including reserved
// bytes and second-parent links.
TEST(FamilyFormStore, ExistingPersonKeepsEveryByteTheFormDoesNotShow) {
    kwtest::KinwardFixture fx;
    PersonRecord stored;
    stored.number = NumberText(1);
    stored.name = pad("Ann Lee", 40);
    stored.sex = 'F';
    stored.parents = RecordRef::to(7);
    stored.spouses[0] = RecordRef::to(3);
    stored.messages[1] = RecordRef::to(9);
    stored.reservedText = "RESERVED_TXT";
    stored.reserved215 = "ABCDEF";
    stored.secondParents = RecordRef::to(5);
    stored.adopted = 'A';
    stored.secondAdopted = 'A';
    stored.reserved225 = "zz";
    kwtest::writeFile(fx.dir.file("FAMLFILE.DT4"), stored.toBytes());
    kwtest::writeFile(fx.dir.file("ALPHFILE.DT4"), "LEE  ANN L");
    // Restart so the state takes its counters and key files from the files just written.
    fx.restart();

    PersonWork p = LoadPerson(fx.st.files, 1);
    p.record.name = pad("Ann Lee Grey", 40);
    p.record.occupation = pad("Weaver", 25);
    p.places[0].place = pad("Bath", 40);
    ASSERT_TRUE(StorePerson(fx.st, p).ok());

    // The expected record is the stored one with only the three edited fields changed.
    PersonRecord expected = stored;
    expected.name = pad("Ann Lee Grey", 40);
    expected.occupation = pad("Weaver", 25);
    expected.events[0].place = RecordRef::to(1);
    EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), expected.toBytes());
    EXPECT_EQ(fx.dataFile("LOCATEFL.DT4"), "1    1    " + pad("Bath", 40) + "     1 *\r\n");
    // The key is rebuilt from the new last word, so "Ann Lee Grey" files under GREY.
    EXPECT_EQ(fx.dataFile("ALPHFILE.DT4"), "GREY ANN L");
    // No new person number is taken for a stored person.
    EXPECT_EQ(fx.st.next.person, 2);
}

// Labels go in at fixed cells for each layout. AddFamily repeats the person labels for husband and
// wife (rows 4/12 and 8/16), while Modify has a single person block. The given attribute is set on
// the patched cells.
TEST(FamilyFormLabels, UserLabelsArePatchedAtBothFormsPositions) {
    Options o = NewOptions(true, "");
    o.setText(TextSetting::BaptizedLabel, "Christen:");
    o.setText(TextSetting::OccupationLabel, "Trade:");
    o.setText(TextSetting::MarriageOtherLabel, "Divorced:");
    Page add;
    PatchLabels(o, add, FormLayout::AddFamily, 0x1F);
    for (int row : {4, 12}) EXPECT_EQ(add.text(row, 3, 9), "Christen:");
    // A shorter label is blank-padded to the full label width of 11 so the old text is covered.
    for (int row : {8, 16}) EXPECT_EQ(add.text(row, 29, 11), "Trade:     ");
    EXPECT_EQ(add.text(19, 3, 9), "Divorced:");
    EXPECT_EQ(add.at(19, 3).attr, 0x1F);
    Page modify;
    PatchLabels(o, modify, FormLayout::Modify, 0x1F);
    EXPECT_EQ(modify.text(4, 3, 9), "Christen:");
    EXPECT_EQ(modify.text(15, 3, 9), "Divorced:");
    // Modify has no second person block, so row 12 stays untouched.
    EXPECT_EQ(modify.text(12, 3, 9), "         ");
}
