/*
 * Checks the conversion between GEDCOM date values and 15-character stored date fields, under
 * settings built by MakeDateSettings from a date format number and a month-name switch. The import
 * table checks both the stored text and whether a note for the log appears. The export table
 * checks the GEDCOM text written for a stored date. The round-trip test requires every stored text
 * to survive export and import unchanged, without a note, under each setting. Expected texts are
 * written without padding, and FitField brings them to the 15-character field before each
 * comparison.
 */
#include <gtest/gtest.h>

#include "common/names_dates/fixed_text.h"
#include "kwgedcom/gedcom_dates.h"

using namespace kw;

namespace {

struct ImportCase {
    int format;
    // In the rows below, format 1 with months 1 stores "19-Aug-1946" and with months 0 stores
    // "05-AUG-1946", so this flag decides the case of month names.
    int months;
    std::string gedcom;
    std::string stored;  // without its trailing blanks
    bool noted;          // the log hears of it
};

TEST(GedcomDates, ADateComesInAsIfTypedInTheDateFormatOfTheOptions) {
    const std::vector<ImportCase> cases = {
        {1, 1, "19 AUG 1946", "19-Aug-1946", false},
        {1, 1, "5 AUG 1946", " 5-Aug-1946", false},
        {1, 0, "5 AUG 1946", "05-AUG-1946", false},
        {2, 1, "19 Aug 1946", "19 Aug 1946", false},
        {3, 1, "19 AUG 1946", "08/19/1946", false},
        {5, 1, "19 AUG 1946", "Aug-19-1946", false},
        {7, 0, "19 AUG 1946", "19-AUG-1946", false},
        {9, 1, "19 AUG 1946", "19-08-1946", false},
        {0, 1, "19 AUG 1946", "19 AUG 1946", false},
        // Parts missing.
        {1, 1, "AUG 1946", "__-Aug-1946", false},
        {3, 1, "AUG 1946", "08/__/1946", false},
        {1, 1, "1946", "1946", false},
        {1, 1, "800", "800", false},
        {1, 1, "19 AUG 800", "19 AUG 800", false},
        // Prefixes the date rules know.
        {1, 1, "ABT 1850", "ABT 1850", false},
        {1, 1, "EST 19 AUG 1946", "ABT 19-Aug-1946", false},
        {1, 1, "CAL AUG 1946", "ABT __-Aug-1946", false},
        {1, 1, "BEF 1 JAN 1900", "BEF  1-Jan-1900", false},
        {1, 1, "aft 1900", "AFT 1900", false},
        {0, 1, "BEF 31 DEC 1899", "BEF 31 DEC 1899", false},
        // Ranges keep their first date, said in the log.
        {1, 1, "BET 1900 AND 1910", "AFT 1900", true},
        {1, 1, "FROM 3 MAR 1900 TO 1910", " 3-Mar-1900", true},
        // Phrases and text.
        {1, 1, "(in the war)", "in the war", false},
        // A date with a comment keeps the date; the comment is logged.
        {1, 1, "INT 5 MAY 1954 (about May 54)", " 5-May-1954", true},
        {1, 1, "INT 5 MAY 1851 (about then)", " 5-May-1851", true},
        {1, 1, "INT 5 MAY 1954 (in the year of the great flood)", " 5-May-1954", true},
        // A phrase that is the date written another way is the stored text.
        {1, 1, "INT 2 NOV 1911 (02-Nov-1911)", "02-Nov-1911", false},
        {1, 1, "INT 9 MAY 1868 (5/9/1868)", "5/9/1868", false},
        {1, 1, "INT (about then)", "about then", false},
        // Calendars the stored dates do not hold: the date's own words.
        {1, 1, "@#DFRENCH R@ 12 VEND 4", "12 VEND 4", true},
        {1, 1, "@#DHEBREW@ 1 TSH 5700", "1 TSH 5700", true},
        {1, 1, "ABT @#DFRENCH R@ 1 VENDEMIAIRE 12", "ABT 1 VENDEMIAI", true},
        {1, 1, "@#DJULIAN@ 1 JAN 1700", " 1-Jan-1700", true},
        // A dual year is kept in the short form GEDCOM writes it in.
        {1, 1, "12 MAR 1637/1638", "12 MAR 1637/38", false},
        {1, 1, "ABT    1103/1104", "ABT 1103/04", false},
        {3, 1, "9 Jan 1744/45", "9 JAN 1744/45", false},
        {1, 1, "the spring after the flood", "the spring afte", true},
        {1, 1, "", "", false},
    };
    // Each row converts its GEDCOM text with its own settings, so a failure message names the
    // format and the input.
    for (const ImportCase& c : cases) {
        const ImportedDate d = DateFromGedcom(c.gedcom, MakeDateSettings(c.format, c.months));
        // Stored text longer than the field is cut at 15 characters. For example, "ABT 1
        // VENDEMIAIRE 12" becomes "ABT 1 VENDEMIAI", and "the spring after the flood" becomes "the
        // spring afte".
        EXPECT_EQ(d.text, FitField(c.stored, 15)) << c.format << " " << c.gedcom;
        // Only whether a note exists is compared here; the exact wording is checked for two inputs
        // below.
        EXPECT_EQ(!d.note.empty(), c.noted) << c.format << " " << c.gedcom << ": " << d.note;
    }
    // Format 1 with mixed-case months is the setting used for both exact note texts.
    const DateSettings settings = MakeDateSettings(1, 1);
    EXPECT_EQ(DateFromGedcom("@#DFRENCH R@ 12 VEND 4", settings).note,
              "the date \"@#DFRENCH R@ 12 VEND 4\" of the French republican calendar is kept as the text \"12 VEND 4\"");
    EXPECT_EQ(DateFromGedcom("INT 5 MAY 1851 (about then)", settings).note,
              "the phrase \"(about then)\" of the date \"INT 5 MAY 1851 (about then)\" is not kept: the date is");
}

// A stored field in a given format, and the GEDCOM value it should export as.
struct ExportCase {
    int format;
    std::string stored;
    std::string gedcom;
};

TEST(GedcomDates, AStoredDateGoesOutAsTheDateItMeans) {
    const std::vector<ExportCase> cases = {
        {1, " 3-Jun-1845", "3 JUN 1845"},
        {1, "__-Aug-1946", "AUG 1946"},
        {1, "ABT 1865", "ABT 1865"},
        {1, "BEF 19-Aug-1946", "BEF 19 AUG 1946"},
        {3, "08/19/1946", "19 AUG 1946"},
        {9, "19-08-1946", "19 AUG 1946"},
        {0, "19 AUG 1946", "19 AUG 1946"},
        // Texts a GEDCOM date would not give back carry themselves as the phrase.
        {1, "02-Nov-1911", "INT 2 NOV 1911 (02-Nov-1911)"},
        {1, "5/9/1868", "INT 9 MAY 1868 (5/9/1868)"},
        {1, "CIR 1850", "(CIR 1850)"},
        {1, "in the war", "(in the war)"},
        {1, "13-___-1990", "(13-___-1990)"},
        {1, "9 JAN 1744/45", "9 JAN 1744/45"},
        {1, "", ""},
    };
    // Each stored text is padded to the full field before export, as it would sit in a record, so
    // trailing blanks must not reach the GEDCOM value.
    for (const ExportCase& c : cases)
        EXPECT_EQ(DateToGedcom(FitField(c.stored, 15), MakeDateSettings(c.format, 1)), c.gedcom)
            << c.format << " " << c.stored;
}

TEST(GedcomDates, EveryStoredDateComesBackAsItWasStored) {
    const std::vector<std::string> stored = {
        " 3-Jun-1845", "03-JUN-1845", "__-Aug-1946", "?\?-___-1954", "ABT 1865", "abt  4-May-1954", "BEF05-04-1954",
        "CIR 1850", "1888", "  1888", "5/9/1868", "08/19/1946", "19 AUG 1946", "Aug-19-1946", "May 04 1954",
        "19-08-1946", "in the war", "(1900)", "a) odd (text", "AFT 12/25/1890", "INT 1900", "BET 1900 AND 19",
        "___-Aug-1946", "31-Feb-1900",
    };
    // 10 formats times 2 month settings times 24 texts gives 480 round trips, so a stored text
    // must survive even under a format other than the one it was typed in.
    for (int format = 0; format <= 9; ++format) {
        for (int months = 0; months <= 1; ++months) {
            const DateSettings settings = MakeDateSettings(format, months);
            for (const std::string& s : stored) {
                const std::string text = FitField(s, 15);
                const std::string gedcom = DateToGedcom(text, settings);
                const ImportedDate back = DateFromGedcom(gedcom, settings);
                // The comparison is against the padded field, so leading blanks such as those in "
                // 1888" must also survive the trip.
                EXPECT_EQ(back.text, text) << "format " << format << " months " << months << ": " << s << " as " << gedcom;
                EXPECT_TRUE(back.note.empty()) << gedcom << ": " << back.note;
            }
        }
    }
}

}  // namespace
