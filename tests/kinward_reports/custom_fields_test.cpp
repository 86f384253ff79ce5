// The field catalogue of the custom report: what each field prints for a
// person of a small family, and the headings and designer lines built on
// the user's labels.
#include <gtest/gtest.h>

#include <set>

#include "support/family_tree_fixture.h"
#include "kinward/reports/custom_fields.h"

namespace {

using kw::PersonRecord;
using kw::MarriageRecord;

// Ann Smith, daughter of John Albert Smith and Mary Jones, married first to
// Peter Brown (one child) and last to an unknown man; and a man alone.
struct AnnsFamily {
    // The tree must be declared first: in-class initializers run in declaration order, and every
    // later member calls t.person or t.marry.
    kwtest::FamilyTree t;
    int john = t.person("John Albert Smith", 'M', "12-MAR-1920");
    int mary = t.person("Mary Jones", 'F');
    int ann = t.person("Ann Smith", 'F', "05-MAY-1954");
    int peter = t.person("Peter Brown", 'M');
    int unknown = t.person("*UNKNOWN", 'M');
    int kid = t.person("Carl Brown", 'M');
    int loner = t.person("Zed Loner", 'M');
    // Ann is the child of the first couple. Her first marriage (to Peter, with Carl) feeds fields
    // 19 to 23 and 25. Her last marriage, to the *UNKNOWN man, feeds field 27.
    int parents = t.marry(john, mary, {ann});
    int first = t.marry(peter, ann, {kid});
    int last = t.marry(unknown, ann);

    AnnsFamily() {
        t.files.setNext(t.files.nextNumbers());
        t.edit(ann, [&](PersonRecord& p) {
            // FitField pads each text to the width of its record field, for example 15 for dates
            // and 25 for occupation, before storing it.
            p.events[PersonRecord::Baptized].date = kw::FitField("June 1954", 15);
            p.events[PersonRecord::Died].date = kw::FitField("12-JAN-2001", 15);
            p.reference = kw::FitField("R-17", 15);
            p.occupation = kw::FitField("Teacher", 25);
            (void)t.files.saveEventPlace(p.events[PersonRecord::Born].place, {"Boston, Mass.", "bc"}, p.number, 1);
            (void)t.files.saveEventPlace(p.events[PersonRecord::Died].place, {"Salem", "  dc "}, p.number, 3);
        });
        t.editMarriage(first, [&](MarriageRecord& m) {
            m.events[MarriageRecord::Married].date = kw::FitField("04-JUN-1975", 15);
            m.events[MarriageRecord::Other].date = kw::FitField("1990", 15);
            (void)t.files.saveEventPlace(m.events[MarriageRecord::Married].place, {"Lynn", "mc"}, m.number, 6);
        });
    }
};

// A printed field is its value fitted to the length plus one separating space, so it takes length
// + 1 characters. For example, number 3 at length 4 becomes "3    ".
std::string padded(std::string_view text, std::size_t width) { return kw::FitField(text, width) + " "; }

TEST(CustomFields, ValuesForAPersonWithParentsSpousesPlacesAndChecks) {
    AnnsFamily f;
    const kw::PersonWork ann = kw::LoadPerson(f.t.files, f.ann);
    struct Case {
        int field;
        int length;
        std::string value;
    };
    // Fields 32, 33 and 34 print the numbers of the father (1), the mother (2) and the first
    // spouse (Peter, person 4). Check fields 41, 43 and 46 print the texts saved above with slots
    // 1, 3 and 6, so slot n shows as field 40 + n. The text "  dc " keeps its leading blanks and
    // is fitted to 5 plus a space.
    const Case cases[] = {
        {1, 4, "3    "},
        {1, 2, "3  "},
        {2, 40, padded("Ann Smith", 40)},
        {2, 6, padded("Smith", 6)},
        {3, 40, padded("Smith, Ann", 40)},
        {3, 8, padded("Smith", 8)},  // fitted to 7 first: one word is not reordered
        {4, 1, "F "},
        {5, 15, padded("05-MAY-1954", 15)},
        {5, 4, "1954 "},   // a birth date of length 4 is its year
        {9, 4, "2001 "},
        {7, 4, "June "},   // other dates keep their first four characters
        {6, 40, padded("Boston, Mass.", 40)},
        {6, 6, "Boston "},
        {10, 10, padded("Salem", 10)},
        {8, 10, std::string(11, ' ')},
        {15, 15, padded("R-17", 15)},
        {16, 25, padded("Teacher", 25)},
        {17, 40, padded("John Albert Smith", 40)},
        {17, 12, padded("John Smith", 12)},
        {18, 40, padded("Mary Jones", 40)},
        {19, 40, padded("Peter Brown", 40)},  // she is "F": the husband
        {20, 15, padded("04-JUN-1975", 15)},
        {21, 40, padded("Lynn", 40)},
        {22, 15, padded("1990", 15)},
        {23, 40, std::string(41, ' ')},
        {24, 1, "2 "},
        {25, 2, "1  "},
        {26, 8, padded("S530", 8)},
        {27, 40, std::string(41, ' ')},  // the last husband is *UNKNOWN
        {30, 5, "     "},
        {30, 0, ""},
        {31, 0, ""},
        {28, 0, ""},
        {48, 5, ""},
        {32, 4, "1    "},
        {33, 4, "2    "},
        {34, 4, "4    "},
        {41, 5, "bc    "},
        {42, 5, "      "},
        {43, 5, "  dc  "},
        {46, 5, "mc    "},
        {47, 5, "      "},  // the Other event has no place
    };
    // The message names both field and length because the same field is checked at several
    // lengths.
    for (const Case& c : cases)
        EXPECT_EQ(kw::FieldValue(c.field, c.length, ann, f.t.files), c.value) << "field " << c.field << " length " << c.length;
}

// With no parents or marriages, every relation field prints only blanks, length + 1 of them, while
// the count fields 24 and 25 print 0.
TEST(CustomFields, APersonWithoutParentsOrMarriagesPrintsBlanksAndZeros) {
    AnnsFamily f;
    const kw::PersonWork john = kw::LoadPerson(f.t.files, f.john);
    const kw::PersonWork loner = kw::LoadPerson(f.t.files, f.loner);
    for (int field : {17, 18, 19, 20, 21, 27, 32, 33, 34, 46})
        EXPECT_EQ(kw::FieldValue(field, 4, loner, f.t.files), "     ") << field;
    EXPECT_EQ(kw::FieldValue(24, 1, loner, f.t.files), "0 ");
    EXPECT_EQ(kw::FieldValue(25, 2, loner, f.t.files), "0  ");
    // The partner field follows sex: for the man John, field 19 gives his wife, and for Ann it
    // gave her husband.
    EXPECT_EQ(kw::FieldValue(19, 10, john, f.t.files), padded("Mary Jones", 10));  // a man's partner is the wife
    EXPECT_EQ(kw::FieldValue(32, 4, loner, f.t.files), "     ");
}

// A name that is only the unknown marker, in any letter case, blanks name fields 2 and 3. With a
// surname after the marker the field is not blank, though its exact text is not pinned here.
TEST(CustomFields, TheUnknownStandInPrintsBlankButASurnameAfterItPrints) {
    kwtest::FamilyTree t;
    const int alone = t.person("*unknown", 'M');
    const int named = t.person("*UNKNOWN Jones", 'F');
    const kw::PersonWork a = kw::LoadPerson(t.files, alone);
    const kw::PersonWork n = kw::LoadPerson(t.files, named);
    for (int field : {2, 3}) {
        EXPECT_EQ(kw::FieldValue(field, 40, a, t.files), std::string(41, ' ')) << field;
        EXPECT_NE(kw::FieldValue(field, 40, n, t.files), std::string(41, ' ')) << field;
    }
}

// The user's label " Chr:" comes out as "Chr:" padded to the nine columns of "Baptized:", giving
// "Chr:     Place". Designer lines put the number left-justified in two columns and then "- ", so
// 8 gives "8 - " and 12 gives "12- ". Check fields 41 to 47 head as "ck" and the field minus 40,
// with no designer line. Field 29 has neither a heading nor a designer line.
TEST(CustomFields, HeadingsAndDesignerLinesUseTheUsersLabels) {
    kw::Options options;
    options.setText(kw::TextSetting::BaptizedLabel, " Chr:");
    const kw::FieldLabels user = kw::FieldLabels::from(options);
    const kw::FieldLabels defaults = kw::FieldLabels::from(kw::Options());
    struct Case {
        int field;
        const kw::FieldLabels& labels;
        std::string heading;
        std::string designer;
    };
    const Case cases[] = {
        {1, defaults, "Num", "1 - computer number"},
        {7, defaults, "Baptized:", "7 - Baptized: date"},
        {8, defaults, "Baptized: Place", "8 - Baptized: place"},
        {8, user, "Chr:     Place", "8 - Chr:     place"},
        {12, defaults, "Buried: Place", "12- Buried: place"},
        {16, defaults, "Occupation:", "16- Occupation:"},
        {23, defaults, "Other: Place", "23- Other: place"},
        {41, defaults, "ck 1", ""},
        {47, defaults, "ck 7", ""},
        {29, defaults, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kw::FieldHeading(c.field, c.labels), c.heading) << c.field;
        EXPECT_EQ(kw::DesignerText(c.field, c.labels), c.designer) << c.field;
    }
}

// Field 31 defaults to length 0 yet still prints, so a zero length alone does not make a field
// silent. The silent numbers always default to 0.
TEST(CustomFields, DefaultLengthsAndTheNumbersThatPrintNothing) {
    const kw::FieldLengths d = kw::DefaultLengths();
    EXPECT_EQ(d[1], 4);
    EXPECT_EQ(d[4], 1);
    EXPECT_EQ(d[25], 2);
    EXPECT_EQ(d[30], 5);
    EXPECT_EQ(d[31], 0);
    EXPECT_EQ(d[45], 5);
    const std::set<int> silent = {28, 29, 35, 36, 37, 38, 39, 40, 48, 49};
    for (int f = 1; f <= kw::kCustomFields; ++f) {
        EXPECT_EQ(kw::FieldPrints(f), !silent.contains(f)) << f;
        if (silent.contains(f)) {
            EXPECT_EQ(d[static_cast<std::size_t>(f)], 0) << f;
        }
    }
}

}  // namespace
