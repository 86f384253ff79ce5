#include <gtest/gtest.h>

#include <string>

#include "common/names_dates/names.h"

using namespace kw;

namespace {

std::string Padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

struct TextCase {
    const char* input;
    const char* expected;
};

}  // namespace

TEST(FindSurname, EachVariantFindsItsOwnSurname) {
    struct Case {
        const char* name;
        SurnameVariant variant;
        int start;
        int end;
    };
    // Positions are 1-based: start is the blank before the surname.
    const Case cases[] = {
        // jr is a suffix only where windows are compared in capitals.
        {"John Smith jr", SurnameVariant::Key, 11, 13},
        {"John Smith jr", SurnameVariant::Search, 5, 10},
        {"John Smith jr", SurnameVariant::Fit, 11, 13},
        {"John Smith jr", SurnameVariant::LastFirst, 5, 10},
        // JR. is a suffix everywhere (a word ending in ".").
        {"John Smith JR.", SurnameVariant::Key, 5, 10},
        {"John Smith JR.", SurnameVariant::Search, 5, 10},
        // iii is caught only by the search variant's capitals.
        {"John Smith iii", SurnameVariant::Search, 5, 10},
        {"John Smith iii", SurnameVariant::LastFirst, 11, 14},
        // Prefixes: none for the keys, VAN for fit, VAN DER for last first.
        {"Hans van der Berg", SurnameVariant::Key, 13, 17},
        {"Hans van der Berg", SurnameVariant::Search, 13, 17},
        {"Hans van der Berg", SurnameVariant::Fit, 13, 17},
        {"Hans van der Berg", SurnameVariant::LastFirst, 5, 17},
        {"Martin Van Buren", SurnameVariant::Fit, 7, 16},
        {"Anne du Pont", SurnameVariant::Fit, 8, 12},
        {"Anne du Pont", SurnameVariant::LastFirst, 5, 12},
        // DER alone is not joined.
        {"Otto der Berg", SurnameVariant::LastFirst, 9, 13},
        {"Karl von der Linden", SurnameVariant::LastFirst, 5, 19},
        // A prefix as the first word is not joined (m < 2).
        {"Van Buren", SurnameVariant::LastFirst, 4, 9},
        // Lowest position of the blank: 5 for the keys, 3 otherwise.
        {"Al Jr", SurnameVariant::Key, 3, 5},
        {"Al Jr", SurnameVariant::Search, 3, 5},
        {"Al Jr", SurnameVariant::Fit, 1, 2},
        {"Al Jr", SurnameVariant::LastFirst, 1, 2},
        // The comma after the surname stays outside it in fit and last first.
        {"John Smith, Jr.", SurnameVariant::Fit, 5, 10},
        {"John Smith, Jr.", SurnameVariant::LastFirst, 5, 10},
        {"John Smith, Jr.", SurnameVariant::Key, 5, 11},
        {"Smith,", SurnameVariant::LastFirst, 1, 5},
        // A lone comma word: the comma goes with what follows, leaving the
        // surname empty (end on the blank before it).
        {"John ,", SurnameVariant::LastFirst, 5, 5},
        {"John Smith ,", SurnameVariant::LastFirst, 11, 11},
        {"John Smith ,", SurnameVariant::Fit, 11, 11},
        {"Jan Van ,", SurnameVariant::LastFirst, 4, 8},
        {"John Smith ,", SurnameVariant::Key, 11, 12},
        // One-word names, and a name of one letter.
        {"Smith", SurnameVariant::Key, 1, 5},
        {"A", SurnameVariant::Key, 1, 1},
        {"A  Jr.", SurnameVariant::LastFirst, 1, 1},
        {"", SurnameVariant::Key, 1, 1},
        {"Bartholomew Maximilian Fitzgerald-Smythe", SurnameVariant::Fit, 23, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " variant " + std::to_string(static_cast<int>(c.variant)));
        const SurnameSpan span = FindSurname(c.name, c.variant);
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.end, c.end);
    }
}

TEST(NameKey, BuildsFiveSurnameAndFiveNameCapitals) {
    const TextCase cases[] = {
        {"John Albert Smith Jr.", "SMITHJOHN "},
        {"Mary Van Buren", "BURENMARY "},
        {"Ann Lee", "LEE  ANN L"},
        {"John Henry Smith", "SMITHJOHN "},
        {"Mary Ann Lee", "LEE  MARY "},
        {"Smith", "SMITHSMITH"},
        {"John Smith Jr.", "SMITHJOHN "},
        {"John Smith Jr", "SMITHJOHN "},
        {"John Smith III", "SMITHJOHN "},
        {"John Smith IV", "SMITHJOHN "},
        {"John Smith SR", "SMITHJOHN "},
        {"John Smith Esq.", "SMITHJOHN "},
        // Suffix windows are case-exact here.
        {"John Smith jr", "JR   JOHN "},
        {"John Smith sr", "SR   JOHN "},
        {"John Smith Iv", "IV   JOHN "},
        // The blank before Jr is at position 3, below 5: Jr is the surname.
        {"Al Jr", "JR   AL JR"},
        // A last word ending in "." is never the surname.
        {"Smith John J.", "JOHN SMITH"},
        // The surname half takes five characters whatever follows.
        {"John Lee Jr.", "LEE JJOHN "},
        {"Bartholomew Maximilian Fitzgerald-Smythe", "FITZGBARTH"},
        {"Bartholomew Maximilian Fitzgerald-Smythe Jr.", "FITZGBARTH"},
        // Names made of suffixes only.
        {"Jr. Sr. III", "SR. IJR. S"},
        {"... ...", "...  ... ."},
        {"", "          "},
        {"A", "A    A    "},
        {"john o'neil", "O'NEIJOHN "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(NameKey(c.input), c.expected);
    }
}

TEST(SearchKey, QuestionMarksStandForAnyHalf) {
    const TextCase cases[] = {
        {"John Smith", "SMITHJOHN "},
        {"John Smith jr", "SMITHJOHN "},
        {"John Smith JR.", "SMITHJOHN "},
        {"John Smith iii", "SMITHJOHN "},
        {"John Smith sr.", "SMITHJOHN "},
        {"? Smith", "SMITH?    "},
        {"John ?", "?    JOHN "},
        {"? ?", "?    ?    "},
        {"?", "?    ?    "},
        {"", "          "},
        {"Al Jr", "JR   AL JR"},
        {"Smith John J.", "JOHN SMITH"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(SearchKey(c.input), c.expected);
    }
}

TEST(PickerSearchKey, SuffixTestIsTheStoredKeysOne) {
    const TextCase cases[] = {
        // Lower-case jr is the surname, as in the stored key of that name.
        {"John Smith jr", "JR   JOHN "},
        {"John Smith Jr", "SMITHJOHN "},
        {"John Smith iii", "III  JOHN "},
        {"John Smith JR.", "SMITHJOHN "},
        {"? Smith", "SMITH?    "},
        {"John ?", "?    JOHN "},
        {"? ?", "?    ?    "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PickerSearchKey(c.input), c.expected);
        if (std::string(c.input).find('?') == std::string::npos) {
            EXPECT_EQ(PickerSearchKey(c.input), NameKey(c.input));
        }
    }
}

TEST(LastNameFirst, PutsTheSurnameFirstAndKeepsWhatFollows) {
    const TextCase cases[] = {
        {"John Albert Smith Jr.", "Smith, John Albert Jr."},
        {"Martin Van Buren", "Van Buren, Martin"},
        {"Hans van der Berg", "van der Berg, Hans"},
        {"Karl von der Linden", "von der Linden, Karl"},
        {"Otto der Berg", "Berg, Otto der"},
        {"John Smith, Jr.", "Smith, John, Jr."},
        {"Anne du Pont", "du Pont, Anne"},
        {"Mary St. John", "St. John, Mary"},
        {"Sean Mac Kay", "Mac Kay, Sean"},
        {"Van Buren", "Buren, Van"},
        {"John Smith jr", "Smith, John jr"},
        {"John Smith III", "Smith, John III"},
        {"John Smith iii", "iii, John Smith"},
        {"John  Smith", "Smith, John "},
        {"John Smith ,", ", John Smith,"},
        {"Bartholomew Maximilian Fitzgerald-Smythe", "Fitzgerald-Smythe, Bartholomew Maximilian"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(LastNameFirst(c.input), Padded(c.expected, 41));
    }
}

TEST(LastNameFirst, OneWordAndBlankNamesComeBackUnchanged) {
    for (const char* name : {"Smith", "", "Al Jr", "A", "Smith,Jr"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LastNameFirst(name), Padded(name, 40));
    }
}

TEST(FitName, ShortensStepByStep) {
    struct Case {
        const char* name;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"John Albert Smith Jr.", 40, "John Albert Smith Jr."},
        {"John Albert Smith Jr.", 21, "John Albert Smith Jr."},
        // One character too long: the suffix goes first.
        {"John Albert Smith Jr.", 20, "John Albert Smith"},
        {"John Albert Smith Jr.", 18, "John Albert Smith"},
        {"John Albert Smith Jr.", 14, "John A. Smith"},
        {"John Albert Smith Jr.", 12, "John Smith"},
        {"John Albert Smith Jr.", 9, "J. Smith"},
        {"John Albert Smith Jr.", 7, "Smith"},
        {"John Albert Smith Jr.", 4, "Smit"},
        {"John Albert Smith Jr.", 0, ""},
        {"John Albert Smith Jr.", -3, ""},
        // A nickname is dropped, not made an initial.
        {"Mary (Polly) Smith", 16, "Mary Smith"},
        // VAN joins the surname; DU and DER do not here.
        {"Martin Van Buren", 12, "M. Van Buren"},
        {"Anne du Pont", 8, "A. Pont"},
        {"Hans van der Berg", 10, "Hans Berg"},
        // Lower-case jr is not a suffix here: it is the surname.
        {"John Smith jr", 11, "John S. jr"},
        // The comma after the surname goes with the suffix.
        {"John Smith, Jr.", 12, "John Smith"},
        // A lone comma word leaves no surname to add.
        {"John ,", 5, "John "},
        {"Bartholomew", 5, "Barth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.width));
        const std::string fitted = FitName(c.name, c.width);
        const std::size_t room = static_cast<std::size_t>(std::max(c.width, 0));
        // A name that fits comes back as its first width characters, blanks included.
        if (std::string(c.expected) == c.name) {
            EXPECT_EQ(fitted, Padded(c.name, std::min<std::size_t>(room, 40)));
        } else {
            EXPECT_EQ(fitted, c.expected);
        }
    }
}

TEST(ReportSurnameFirst, UsesTheSecondProgramsWordLists) {
    const TextCase cases[] = {
        {"John Albert Smith Jr.", "Smith, John Albert Jr."},
        {"Martin Van Buren", "Van Buren, Martin"},
        {"Sean Mac Kay", "Mac Kay, Sean"},
        {"Mary St. John", "St. John, Mary"},
        // No look-through of DER, and neither DU nor LE is a prefix.
        {"Hans van der Berg", "Berg, Hans van der"},
        {"Anne du Pont", "Pont, Anne du"},
        {"Jean le Blanc", "Blanc, Jean le"},
        // Suffix windows as typed: Jr and Sr are suffixes, jr and sr are not.
        {"John Smith Jr", "Smith, John Jr"},
        {"John Smith Sr", "Smith, John Sr"},
        {"John Smith jr", "jr, John Smith"},
        {"John Smith IV", "Smith, John IV"},
        {"John Smith, Jr.", "Smith, John, Jr."},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ReportSurnameFirst(c.input), Padded(c.expected, 41));
    }
    for (const char* name : {"Smith", "", "Al Jr"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReportSurnameFirst(name), Padded(name, 40));
    }
}

TEST(ReportFitName, JoinsNoLeToTheSurname) {
    // FitName keeps "Le Blanc" whole; the second program's variant does not.
    EXPECT_EQ(FitName("Jean Baptiste Le Blanc", 14), "Jean Le Blanc");
    EXPECT_EQ(ReportFitName("Jean Baptiste Le Blanc", 14), "Jean B. Blanc");
    EXPECT_EQ(ReportFitName("Martin Van Buren", 12), "M. Van Buren");
    EXPECT_EQ(ReportFitName("John Albert Smith Jr.", 14), "John A. Smith");
}

TEST(SoundexCode, CodesTheSurnameWithItsPrefix) {
    const TextCase cases[] = {
        {"Martin Van Buren", "V516 "},
        {"John Smith", "S530 "},
        {"Ann Pfister", "P236 "},
        {"John Pfister Jr.", "P236 "},
        {"John Smith, Jr.", "S530 "},
        {"Hans van der Berg", "V536 "},
        {"Anne du Pont", "D153 "},
        {"Ann Lee", "L000 "},
        {"Jan Tymczak", "T522 "},
        // H between two letters of one group lets the digit appear twice.
        {"Tom Ashcraft", "A226 "},
        {"Ed Lloyd", "L300 "},
        {"Smith", "     "},
        {"", "     "},
        // A one-word name with a comma still holds a comma.
        {"Smith,Jr", "S530 "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(SoundexCode(c.input), c.expected);
    }
}
