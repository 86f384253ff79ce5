/*
 * Checks how GEDCOM names, whose surname sits between slashes, turn into typed names and back. A
 * typed name longer than the 40-byte field is shortened by reducing middle names to initials
 * before the surname is cut. A stored name goes out with its surname marked only where reading
 * that text back gives the same field.
 */
#include <gtest/gtest.h>

#include "common/names_dates/fixed_text.h"
#include "kwgedcom/gedcom_names.h"

using namespace kw;

namespace {

// A slash with no partner is dropped. Without any slash the text is kept as written except for
// trailing blanks, so the leading blanks and the inner double blank remain.
TEST(GedcomNames, AGedcomNameIsTypedGivenNamesFirst) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"John Albert /Smith/", "John Albert Smith"},
        {"John /Smith/ Jr.", "John Smith Jr."},
        {"John /Smith/, Jr.", "John Smith, Jr."},
        {"/Smith/", "Smith"},
        {"Albert Augustus Charles//", "Albert Augustus Charles"},
        {"Martin /Van Buren/", "Martin Van Buren"},
        {"Gerald R/Jr/Ford/", "Gerald R Jr Ford"},  // inner slashes read as blanks
        {"Anna /Endsley", "Anna Endsley"},          // a slash that does not close
        {"  John   Smith  ", "  John   Smith"},     // no slashes: as it stands
        {"   //", ""},
    };
    for (const auto& [gedcom, typed] : cases) EXPECT_EQ(SplitGedcomName(gedcom).text(), typed) << gedcom;
}

// Worked example: "Friedrich Wilhelm Viktor Albert Hohenzollern III" is 48 bytes. Reducing Albert
// to "A." gives 44 bytes, which is still too long, so Viktor becomes "V." too, giving exactly 40.
// When only given names are present to shorten and they are too short to help, the surname is cut:
// "A " plus 38 x's fills the field.
TEST(GedcomNames, ANameTooLongLosesItsMiddleNamesBeforeItsSurname) {
    struct Case {
        std::string gedcom;
        std::string stored;
        bool shortened;
    };
    const std::vector<Case> cases = {
        {"John /Smith/", "John Smith", false},
        {"Ann Maria Sophia Wilhelmina /Mountbatten-Windsor/", "Ann Maria Sophia W. Mountbatten-Windsor", true},
        {"Friedrich Wilhelm Viktor Albert /Hohenzollern/ III", "Friedrich Wilhelm V. A. Hohenzollern III", true},
        {"A /" + std::string(45, 'x') + "/", "A " + std::string(38, 'x'), true},
    };
    for (const Case& c : cases) {
        const FittedName fitted = FitTypedName(SplitGedcomName(c.gedcom));
        // Stored names are compared blank-padded to the 40-byte field, the same form FitTypedName
        // produces.
        EXPECT_EQ(fitted.name, FitField(c.stored, 40)) << c.gedcom;
        EXPECT_EQ(fitted.shortened, c.shortened) << c.gedcom;
    }
}

TEST(GedcomNames, ANameFieldGoesOutWithItsSurnameMarkedWhenThatReadsBackTheSame) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"John Albert Smith Jr.", "John Albert /Smith/ Jr."},
        {"Martin Van Buren", "Martin /Van Buren/"},
        {"Hans van der Berg", "Hans /van der Berg/"},
        {"John Smith, Jr.", "John /Smith/, Jr."},
        {"Florence", "Florence"},
        {"*UNKNOWN", "*UNKNOWN"},
        {"John  Smith", "John  Smith"},  // two blanks would not come back: no slashes
        {"", ""},
    };
    // Each case is checked both ways: the field's GEDCOM form, and that form read back to the same
    // padded field.
    for (const auto& [name, gedcom] : cases) {
        EXPECT_EQ(GedcomName(FitField(name, 40)), gedcom) << name;
        EXPECT_EQ(FitTypedName(SplitGedcomName(gedcom)).name, FitField(name, 40)) << name;
    }
    // GEDCOM has no way to write a slash inside a name: it comes back a blank.
    EXPECT_EQ(GedcomName(FitField("A/B Smith", 40)), "A/B Smith");
    EXPECT_EQ(SplitGedcomName("A/B Smith").text(), "A B Smith");
}

}  // namespace
