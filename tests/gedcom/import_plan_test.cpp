/*
 * Tests the step that turns GEDCOM text into a plan of fixed-width person and marriage records,
 * checking the records, the text files and the log it produces. Each test builds input as text,
 * runs Plan with a fresh GedcomLog and sometimes altered ImportSettings, then inspects the
 * resulting kwtest::CollectedPlan. The helpers Lines, P and ManyFamilies build input and look up a
 * person by number. The table tests (RoleCase, NoteCase, KeptCase) run each case on its own log
 * and tag every failure with the case name. Most tests end with ExpectSoundPlan, a whole-plan
 * check from the test rig.
 */
#include <gtest/gtest.h>

#include "gedcom/gedcom_rig.h"

using namespace kw;
using kwtest::ExpectSoundPlan;
using kwtest::Logged;
using kwtest::Name;
using kwtest::Plan;

namespace {

// Every line gets a trailing "\n", the last one included, so the text always ends with a newline;
// an empty list gives an empty string.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) out += std::string(l) + "\n";
    return out;
}

// Turns a person number into an index by subtracting plan.firstPerson. With firstPerson 11, person
// 13 is index 2. at() throws std::out_of_range for a number outside the plan, so an absent person
// fails the test instead of reading past the vector.
PersonRecord P(const kwtest::CollectedPlan& plan, int number) {
    return plan.persons.at(static_cast<std::size_t>(number - plan.firstPerson)).record;
}

// firstPerson 11 and firstMarriage 4 move the numbering off 1, so John, Mary and Ann must come out
// as persons 11, 12 and 13 and the family as marriage 4. Links must carry these numbers, not the
// file's @I1@ or @F1@ labels.
TEST(ImportPlan, AFamilyBecomesRecordsAsDataEntryFillsThem) {
    GedcomLog log;
    ImportSettings settings = kwtest::DefaultImportSettings();
    settings.firstPerson = 11;
    settings.firstMarriage = 4;
    // The trailing numbers are GEDCOM line numbers, the same numbers the log uses for its entries.
    const kwtest::CollectedPlan plan = Plan(Lines({
                                     "0 HEAD",                              // 1
                                     "0 @I1@ INDI",                         // 2
                                     "1 NAME John Albert /Smith/ Jr.",      // 3
                                     "1 SEX M",                             // 4
                                     "1 BIRT",                              // 5
                                     "2 DATE 5 MAY 1954",                   // 6
                                     "2 PLAC Springfield, Ohio",            // 7
                                     "1 CHR",                               // 8
                                     "2 DATE 1 JUN 1954",                   // 9
                                     "1 DEAT",                              // 10
                                     "2 DATE 2000",                         // 11
                                     "1 OCCU Miller",                       // 12
                                     "1 REFN A-12",                         // 13
                                     "1 NOTE First line",                   // 14
                                     "2 CONT *Second line",                 // 15
                                     "1 FAMS @F1@",                         // 16
                                     "0 @I2@ INDI",                         // 17
                                     "1 NAME Mary /Lee/",                   // 18
                                     "1 SEX F",                             // 19
                                     "1 FAMS @F1@",                         // 20
                                     "0 @I3@ INDI",                         // 21
                                     "1 NAME Ann /Smith/",                  // 22
                                     "1 SEX F",                             // 23
                                     "1 FAMC @F1@",                         // 24
                                     "2 PEDI adopted",                      // 25
                                     "0 @F1@ FAM",                          // 26
                                     "1 HUSB @I1@",                         // 27
                                     "1 WIFE @I2@",                         // 28
                                     "1 MARR",                              // 29
                                     "2 DATE ABT 1975",                     // 30
                                     "2 PLAC Dayton",                       // 31
                                     "1 DIV",                               // 32
                                     "2 DATE 1980",                         // 33
                                     "1 CHIL @I3@",                         // 34
                                     "0 TRLR",                              // 35
                                 }),
                                 log, settings);
    // A well-formed family must leave the log empty. The rendered log is streamed with the failure
    // so the stray entries can be seen.
    ASSERT_EQ(plan.persons.size(), 3u);
    ASSERT_EQ(plan.marriages.size(), 1u);
    EXPECT_EQ(log.total(), 0) << log.render("");

    const PersonRecord& john = P(plan, 11);
    // The slashes around the surname are dropped, and the given names, surname and suffix keep
    // their order.
    EXPECT_EQ(Name(john), "John Albert Smith Jr.");
    EXPECT_EQ(john.sex, 'M');
    // A full date fills a 15-character field with a two-character day. " 5-May-1954" is 11
    // characters, so four spaces follow. A year alone is only padded, as the Died date shows.
    EXPECT_EQ(john.events[PersonRecord::Born].date, " 5-May-1954    ");
    // Places live in the planned person beside the record, not in PersonRecord. plan.persons[0] is
    // the same person as P(plan, 11).
    EXPECT_EQ(plan.persons[0].places[PersonRecord::Born].place, FitField("Springfield, Ohio", 40));
    EXPECT_EQ(john.events[PersonRecord::Baptized].date, " 1-Jun-1954    ");
    EXPECT_EQ(john.events[PersonRecord::Died].date, FitField("2000", 15));
    EXPECT_EQ(john.occupation, FitField("Miller", 25));
    EXPECT_EQ(john.reference, FitField("A-12", 15));
    // NOTE and its CONT become message lines of 78 characters. A leading '*' is kept as text, and
    // the first unused line stays blank.
    EXPECT_EQ(plan.persons[0].lines[0], FitField("First line", 78));
    EXPECT_EQ(plan.persons[0].lines[1], FitField("*Second line", 78));
    EXPECT_TRUE(IsBlank(plan.persons[0].lines[2]));
    // FAMS @F1@ becomes a link to marriage 4, the first number firstMarriage gives, and the second
    // spouse slot stays empty.
    EXPECT_EQ(john.spouses[0], RecordRef::to(4));
    EXPECT_TRUE(john.spouses[1].none());
    // What data entry leaves blank stays blank: the number is the writer's to give.
    EXPECT_EQ(john.number, "     ");
    EXPECT_EQ(john.reservedText, std::string(12, ' '));
    EXPECT_TRUE(john.messages[0].none());

    const PersonRecord& ann = P(plan, 13);
    // FAMC links Ann to marriage 4, and PEDI adopted becomes the flag 'A'.
    EXPECT_EQ(ann.parents, RecordRef::to(4));
    EXPECT_EQ(ann.adopted, 'A');

    const MarriageRecord m = plan.marriages[0].record;
    // Unlike the person number left blank above, the marriage number is filled in, left-aligned in
    // five characters.
    EXPECT_EQ(m.number, "4    ");
    EXPECT_EQ(m.husband, RecordRef::to(11));
    EXPECT_EQ(m.wife, RecordRef::to(12));
    EXPECT_EQ(m.children[0], RecordRef::to(13));
    EXPECT_TRUE(m.children[1].none());
    // A qualified date such as "ABT 1975" is kept as its text, padded to 15 characters.
    EXPECT_EQ(m.events[MarriageRecord::Married].date, "ABT 1975       ");
    EXPECT_EQ(plan.marriages[0].places[MarriageRecord::Married].place, FitField("Dayton", 40));
    // DIV has no field of its own, so its date goes to the marriage's Other event slot.
    EXPECT_EQ(m.events[MarriageRecord::Other].date, FitField("1980", 15));
    EXPECT_EQ(plan.childLinks, 1);
    // Here the check is passed 4, the same value as settings.firstMarriage.
    ExpectSoundPlan(plan, 4);
}

// The labels pick the event for a slot. With Baptized labelled "Christen:", CHR fills it and the
// earlier BAPM is dropped. With Other labelled "   Census:" (leading blanks), CENS beats RESI.
// With the occupation field labelled "Religion:", RELI fills it and OCCU is dropped. EVEN with a
// TYPE finds no slot.
TEST(ImportPlan, TheLabelsOfTheOptionsDecideWhichEventFillsARenamedField) {
    ImportSettings settings = kwtest::DefaultImportSettings();
    settings.options.setText(TextSetting::BaptizedLabel, "Christen:");
    settings.options.setText(TextSetting::OtherLabel, "   Census:");
    settings.options.setText(TextSetting::OccupationLabel, "Religion:");
    GedcomLog log;
    const kwtest::CollectedPlan plan = Plan(Lines({
                                     "0 @I1@ INDI",            // 1
                                     "1 NAME A /B/",           // 2
                                     "1 BAPM",                 // 3
                                     "2 DATE 1901",            // 4
                                     "1 CHR",                  // 5
                                     "2 DATE 1900",            // 6
                                     "1 RESI",                 // 7
                                     "2 DATE 1905",            // 8
                                     "1 CENS",                 // 9
                                     "2 DATE 1910",            // 10
                                     "1 OCCU Farmer",          // 11
                                     "1 RELI Quaker",          // 12
                                     "1 EVEN",                 // 13
                                     "2 TYPE Graduation",      // 14
                                     "2 DATE 1920",            // 15
                                     "0 TRLR",
                                 }),
                                 log, settings);
    // No firstPerson is set here, so the default settings are expected to number the lone person
    // 1.
    const PersonRecord& p = P(plan, 1);
    EXPECT_EQ(p.events[PersonRecord::Baptized].date, FitField("1900", 15));  // CHR, not the BAPM before it
    EXPECT_EQ(p.events[PersonRecord::Other].date, FitField("1910", 15));     // CENS, not the RESI before it
    EXPECT_EQ(p.occupation, FitField("Quaker", 25));
    // Each dropped tag is logged at its own line (3, 7, 11 and 13), even when a later line won the
    // slot.
    EXPECT_TRUE(Logged(log, 3, LogKind::Dropped, "BAPM"));
    EXPECT_TRUE(Logged(log, 7, LogKind::Dropped, "RESI"));
    EXPECT_TRUE(Logged(log, 11, LogKind::Dropped, "OCCU Farmer"));
    EXPECT_TRUE(Logged(log, 13, LogKind::Dropped, "EVEN"));
}

// One case of the husband and wife repairs: a GEDCOM body without TRLR, the outcome expected, and
// one log entry expected.
struct RoleCase {
    std::string name;
    std::string gedcom;
    // Expected: sex of persons 1.., husband and wife of marriage 1, and a log fragment.
    std::string sexes;
    // husband and wife are the expected person numbers in marriage 1, counted in file order from
    // 1.
    int husband;
    int wife;
    LogKind kind;
    std::string logged;
};

// Traces: "turned" keeps each person's sex and swaps the roles, so the husband is person 2. "wife
// marked M" changes I2 to F. "no sex" makes I1 M and the SEX U wife F. "lone woman" moves I1 to
// wife and adds a man as person 2. "FAMS the family lacks" takes I1 in as the wife because her
// FAMS names F1.
TEST(ImportPlan, AHusbandIsAManAndAWifeAWomanWhateverTheFileSays) {
    const std::vector<RoleCase> cases = {
        {"turned", "0 @I1@ INDI\n1 SEX F\n0 @I2@ INDI\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n", "FM", 2, 1,
         LogKind::Adjusted, "turned"},
        {"wife marked M", "0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n", "MF", 1,
         2, LogKind::Adjusted, "@I2@ has SEX M: stored as F"},
        {"no sex", "0 @I1@ INDI\n0 @I2@ INDI\n1 SEX U\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n", "MF", 1, 2,
         LogKind::Adjusted, "@I1@ has no SEX: stored as M"},
        {"lone woman as husband", "0 @I1@ INDI\n1 SEX F\n0 @F1@ FAM\n1 HUSB @I1@\n", "FM", 2, 1, LogKind::Added,
         "no husband"},
        {"FAMS the family lacks", "0 @I1@ INDI\n1 SEX F\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I2@\n",
         "FM", 2, 1, LogKind::Adjusted, "@I1@ is linked to @F1@ as its wife"},
    };
    for (const RoleCase& c : cases) {
        GedcomLog log;
        // The cases lack HEAD and end before TRLR, which is added here.
        const kwtest::CollectedPlan plan = Plan(c.gedcom + "0 TRLR\n", log);
        ASSERT_EQ(plan.marriages.size(), 1u) << c.name;
        std::string sexes;
        // One character per person in plan order, so "FM" means person 1 is F and person 2 is M.
        for (const PlannedPerson& p : plan.persons) sexes += p.record.sex;
        EXPECT_EQ(sexes, c.sexes) << c.name;
        EXPECT_EQ(plan.marriages[0].record.husband.value(), c.husband) << c.name;
        EXPECT_EQ(plan.marriages[0].record.wife.value(), c.wife) << c.name;
        EXPECT_TRUE(Logged(log, 0, c.kind, c.logged)) << c.name << "\n" << log.render("");
        ExpectSoundPlan(plan);
    }
}

// Trace: persons 1 and 2 come from the file. F1 has only a child, so an unknown husband (3) and
// wife (4) are added. F2 has only a husband, so a wife (5) is added. F3 has no members and is
// skipped. That gives three added spouses and five persons.
TEST(ImportPlan, AMissingSpouseIsAnUnknownPersonNumberedAfterTheFilesPersons) {
    GedcomLog log;
    const kwtest::CollectedPlan plan = Plan(Lines({
                                     "0 @I1@ INDI",     // 1
                                     "1 NAME Kid /A/",  // 2
                                     "0 @I2@ INDI",     // 3
                                     "1 NAME Dad /A/",  // 4
                                     "1 SEX M",         // 5
                                     "0 @F1@ FAM",      // 6
                                     "1 CHIL @I1@",     // 7
                                     "0 @F2@ FAM",      // 8
                                     "1 HUSB @I2@",     // 9
                                     "0 @F3@ FAM",      // 10
                                     "1 NOTE nobody",   // 11
                                     "0 TRLR",
                                 }),
                                 log);
    ASSERT_EQ(plan.persons.size(), 5u);
    EXPECT_EQ(plan.filePersons, 2);
    EXPECT_EQ(plan.addedSpouses, 3);
    ASSERT_EQ(plan.marriages.size(), 2u);  // the empty family is skipped
    // An added spouse is named "*UNKNOWN" and takes the sex of its role: person 3 M as husband,
    // person 4 F as wife.
    EXPECT_EQ(Name(P(plan, 3)), "*UNKNOWN");
    EXPECT_EQ(P(plan, 3).sex, 'M');
    EXPECT_EQ(P(plan, 4).sex, 'F');
    EXPECT_EQ(plan.marriages[0].record.husband.value(), 3);
    EXPECT_EQ(plan.marriages[0].record.wife.value(), 4);
    EXPECT_EQ(plan.marriages[1].record.wife.value(), 5);
    EXPECT_TRUE(Logged(log, 6, LogKind::Added, "no husband: *UNKNOWN (person 3)"));
    EXPECT_TRUE(Logged(log, 10, LogKind::Skipped, "@F3@ skipped"));
    ExpectSoundPlan(plan);
}

// Builds one man, I1, who is HUSB of every family and names each in a FAMS, plus children C1 to Cn
// who all point to F1 by FAMC. Only F1 lists the children by CHIL. Persons are numbered in file
// order, so Ck is person k + 1.
std::string ManyFamilies(int marriages, int children) {
    std::string g = "0 @I1@ INDI\n1 NAME Big /Family/\n1 SEX M\n";
    for (int m = 1; m <= marriages; ++m) g += "1 FAMS @F" + std::to_string(m) + "@\n";
    for (int c = 1; c <= children; ++c) g += "0 @C" + std::to_string(c) + "@ INDI\n1 FAMC @F1@\n";
    for (int m = 1; m <= marriages; ++m) {
        g += "0 @F" + std::to_string(m) + "@ FAM\n1 HUSB @I1@\n";
        if (m == 1)
            for (int c = 1; c <= children; ++c) g += "1 CHIL @C" + std::to_string(c) + "@\n";
    }
    return g + "0 TRLR\n";
}

TEST(ImportPlan, EightMarriagesAndTwentyFourChildrenAreAllARecordHolds) {
    GedcomLog log;
    // Nine marriages and 25 children go one past the record limits of 8 spouses and 24 children.
    const kwtest::CollectedPlan plan = Plan(ManyFamilies(9, 25), log);
    const PersonRecord& big = P(plan, 1);
    // Spouse slot k holds marriage k + 1, so the first eight families fill all eight slots in file
    // order.
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(big.spouses[k].value(), static_cast<int>(k) + 1);
    // The ninth family loses its husband, and with nobody left it is not kept.
    ASSERT_EQ(plan.marriages.size(), 8u);
    EXPECT_TRUE(Logged(log, 0, LogKind::Cut, "@I1@ has more than 8 marriages: not linked as a spouse of @F9@"));
    EXPECT_TRUE(Logged(log, 0, LogKind::Skipped, "@F9@ skipped"));
    // Each of the eight kept families has only a husband, so each gets an added wife.
    EXPECT_EQ(plan.addedSpouses, 8);
    // Children 1 to 24 are persons 2 to 25; the 25th has no parents.
    EXPECT_EQ(plan.marriages[0].record.children[23].value(), 25);
    // C25 is person 26. Its FAMC is not honoured once F1 is full, so it has no parents.
    EXPECT_TRUE(P(plan, 26).parents.none());
    EXPECT_EQ(plan.childLinks, 24);
    EXPECT_TRUE(Logged(log, 0, LogKind::Cut, "@F1@ has more than 24 children: @C25@ is not linked to it"));
    ExpectSoundPlan(plan);
}

// Input: G fathers S in F1, S fathers N in F2, N fathers G in F3, and F3 also lists N. That makes
// the loop G, S, N, G, and N a child of his own marriage.
TEST(ImportPlan, LinksThatWouldMakeAPersonHisOwnAncestorAreNotMade) {
    GedcomLog log;
    // Grandson is the father of his own grandfather, and a man is a child of his own marriage.
    const kwtest::CollectedPlan plan = Plan(Lines({
                                     "0 @G@ INDI",    // 1
                                     "1 SEX M",       // 2
                                     "0 @S@ INDI",    // 3
                                     "1 SEX M",       // 4
                                     "0 @N@ INDI",    // 5
                                     "1 SEX M",       // 6
                                     "0 @F1@ FAM",    // 7
                                     "1 HUSB @G@",    // 8
                                     "1 CHIL @S@",    // 9
                                     "0 @F2@ FAM",    // 10
                                     "1 HUSB @S@",    // 11
                                     "1 CHIL @N@",    // 12
                                     "0 @F3@ FAM",    // 13
                                     "1 HUSB @N@",    // 14
                                     "1 CHIL @G@",    // 15
                                     "1 CHIL @N@",    // 16
                                     "0 TRLR",
                                 }),
                                 log);
    // One link of the loop is left out; N, a child of his own family, is kept where he was first listed.
    int linked = 0;
    // Counts the filled child slots over every marriage. Of the four CHIL lines, the repeated N
    // and one link of the loop must go, which leaves 2.
    for (const PlannedMarriage& m : plan.marriages)
        for (const RecordRef& c : m.record.children) linked += c.none() ? 0 : 1;
    EXPECT_EQ(linked, 2);
    EXPECT_TRUE(Logged(log, 0, LogKind::Dropped, "his or her own ancestor"));
    EXPECT_TRUE(Logged(log, 16, LogKind::Dropped, "CHIL @N@ of @F3@ dropped: the child of @F2@"));
    ExpectSoundPlan(plan);
}

// Each malformed line gets its own kind of log entry at its own line: a pointer to no record, a
// value that is not a pointer, a NOTE to no note, a second INDI @I1@, HUSB pointing at a family, a
// repeated CHIL, and an unknown tag or SOUR record dropped together with the lines beneath it.
TEST(ImportPlan, PointersToNothingAndDuplicateRecordsAreLoggedWithTheirLines) {
    GedcomLog log;
    const kwtest::CollectedPlan plan = Plan(Lines({
                                     "0 @I1@ INDI",         // 1
                                     "1 NAME A /B/",        // 2
                                     "1 FAMS @F9@",         // 3
                                     "1 FAMC F1",           // 4
                                     "1 NOTE @N7@",         // 5
                                     "0 @I1@ INDI",         // 6
                                     "1 NAME Twin /B/",     // 7
                                     "0 @F1@ FAM",          // 8
                                     "1 HUSB @F1@",         // 9
                                     "1 CHIL @I1@",         // 10
                                     "1 CHIL @I1@",         // 11
                                     "1 _UNKNOWN_TAG x",    // 12
                                     "2 MORE y",            // 13
                                     "0 @S1@ SOUR",         // 14
                                     "1 TITL A book",       // 15
                                     "0 TRLR",
                                 }),
                                 log);
    EXPECT_TRUE(Logged(log, 3, LogKind::Dangling, "FAMS @F9@ points to no record of the file"));
    EXPECT_TRUE(Logged(log, 4, LogKind::Dangling, "FAMC \"F1\" is not a pointer"));
    EXPECT_TRUE(Logged(log, 5, LogKind::Dangling, "NOTE @N7@ points to no note"));
    EXPECT_TRUE(Logged(log, 6, LogKind::Skipped, "INDI @I1@ skipped"));
    EXPECT_TRUE(Logged(log, 9, LogKind::Dangling, "HUSB @F1@ points to a family, not a person"));
    EXPECT_TRUE(Logged(log, 11, LogKind::Dropped, "listed twice"));
    EXPECT_TRUE(Logged(log, 12, LogKind::Dropped, "_UNKNOWN_TAG x (with 1 line below it) dropped"));
    EXPECT_TRUE(Logged(log, 14, LogKind::Dropped, "SOUR (with 1 line below it) dropped"));
    // The second INDI @I1@ is skipped, so only the first, "A B", is a file person.
    ASSERT_EQ(plan.filePersons, 1);
    EXPECT_EQ(Name(P(plan, 1)), "A B");
    // The first CHIL @I1@ is kept, so person 1's parents are marriage 1, even though the family's
    // HUSB points at itself.
    EXPECT_EQ(P(plan, 1).parents.value(), 1);
    ExpectSoundPlan(plan);
}

// lines are the expected message lines of person 1, with missing ones expected blank, and files
// are the text files the plan must create.
struct NoteCase {
    std::string name;
    std::string notes;  // NOTE structures of person 1
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

// The log lists the entries of one line in the order they came: what
// reading the person said of his INDI line before what the repairs said.
TEST(ImportPlan, ALinesOwnEntriesComeBeforeWhatTheRepairsSayOfIt) {
    GedcomLog log;
    Plan(Lines({
             "0 HEAD",                         // 1
             "0 @I1@ INDI",                    // 2
             "1 NAME A /B/",                   // 3
             "1 FAMS @F1@",                    // 4
             "1 NOTE l1",                      // 5
             "2 CONT l2", "2 CONT l3", "2 CONT l4", "2 CONT l5", "2 CONT l6",
             "1 NOTE x", "2 _FILE A.TXT",      // 11
             "1 NOTE y", "2 _FILE B.TXT",      // 13
             "0 @F1@ FAM", "1 HUSB @I1@",      // 15
             "0 TRLR",
         }),
         log);
    std::vector<std::string> line2;
    log.forEach([&](const LogEntry& e) {
        // Only the text before the first ':' is kept. A text without ':' makes find return npos,
        // and substr then keeps the whole text.
        if (e.line == 2) line2.emplace_back(e.text.substr(0, e.text.find(':')));
    });
    EXPECT_EQ(line2, (std::vector<std::string>{"2 lines of notes do not fit the 7 message lines", "@I1@ has no SEX"}))
        << log.render("");
    const std::string rendered = log.render("");
    // The rendered form is "line N: kind: text", so the order is checked in the rendered log as
    // well as in forEach order.
    EXPECT_LT(rendered.find("line 2: adjusted: 2 lines of notes"), rendered.find("line 2: adjusted: @I1@ has no SEX"));
}

// Traces: word70 + " tail" is 75 characters and adding " end" would make 79, past 78, so the line
// wraps at the last blank. "short" plus ten lines is 11, over seven, so the long note goes to
// KW00001.TXT with CRLF line ends and a "$$" line names it. A _FILE name is upper-cased, loses its
// directories and blanks, and gets the extension TXT. A taken name gets a 1 before the extension.
// A "$$" line naming a file the import does not make gets a leading space. TITL comes before the
// notes.
TEST(ImportPlan, NotesFillTheMessageLinesAndWhatDoesNotFitGoesToATextFile) {
    const std::string word70 = std::string(70, 'w');
    std::string tenLines = "1 NOTE line 1\n";
    for (int i = 2; i <= 10; ++i) tenLines += "2 CONT line " + std::to_string(i) + "\n";
    const std::vector<NoteCase> cases = {
        {"short notes one after another", "1 NOTE one\n2 CONT two\n1 NOTE three\n", {"one", "two", "three"}, {}},
        {"a long line wraps at a blank", "1 NOTE " + word70 + " tail end\n", {word70 + " tail", "end"}, {}},
        {"blank lines between lines stay, blank lines at the end go", "1 NOTE a\n2 CONT\n2 CONT b\n2 CONT\n",
         {"a", "", "b"}, {}},
        {"too long for 7 lines", "1 NOTE short\n" + tenLines,
         {"short", "$$KW00001.TXT"},
         {{"KW00001.TXT", "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 8\r\n"
                          "line 9\r\nline 10\r\n"}}},
        {"a note that was a text file", "1 NOTE see file\n2 CONT $$c:\\kw\\walter.txt\n1 NOTE Diary\n2 CONT of 1937\n2 _FILE walter.txt\n",
         {"see file", "$$WALTER.TXT"}, {{"WALTER.TXT", "Diary\r\nof 1937\r\n"}}},
        {"a $$ line naming a file the import does not make", "1 NOTE $$/etc/passwd\n", {" $$/etc/passwd"}, {}},
        {"a file name with a path and odd characters", "1 NOTE x\n2 _FILE ../../etc/pass wd.text\n",
         {"$$PASSWD.TXT"}, {{"PASSWD.TXT", "x\r\n"}}},
        {"a file name of the programs' own", "1 NOTE x\n2 _FILE FOPTIONS.DT4\n", {"$$FOPTIONS.TXT"},
         {{"FOPTIONS.TXT", "x\r\n"}}},
        {"a file name taken already", "1 NOTE x\n2 _FILE TAKEN.TXT\n", {"$$TAKEN1.TXT"}, {{"TAKEN1.TXT", "x\r\n"}}},
        {"titles come first", "1 TITL Earl of Somewhere\n1 NOTE note\n", {"Title: Earl of Somewhere", "note"}, {}},
    };
    for (const NoteCase& c : cases) {
        ImportSettings settings = kwtest::DefaultImportSettings();
        // Only TAKEN.TXT is reported as present, for every case.
        settings.fileExists = [](std::string_view name) { return name == "TAKEN.TXT"; };
        GedcomLog log;
        const kwtest::CollectedPlan plan = Plan("0 @I1@ INDI\n1 NAME A /B/\n" + c.notes + "0 TRLR\n", log, settings);
        ASSERT_EQ(plan.persons.size(), 1u) << c.name;
        // All kMessageSlots lines are compared, so lines past the expected ones must be blank.
        for (std::size_t i = 0; i < PersonRecord::kMessageSlots; ++i)
            EXPECT_EQ(plan.persons[0].lines[i], FitField(i < c.lines.size() ? c.lines[i] : "", 78)) << c.name << " line " << i + 1;
        ASSERT_EQ(plan.files.size(), c.files.size()) << c.name;
        for (std::size_t f = 0; f < c.files.size(); ++f) {
            EXPECT_EQ(plan.files[f].name, c.files[f].first) << c.name;
            EXPECT_EQ(plan.files[f].bytes, c.files[f].second) << c.name;
        }
    }
}

TEST(ImportPlan, AFileMadeInTheDataDirectoryIsNamedWithTheDataPathWhenItFits) {
    std::string tenLines = "1 NOTE 1\n";
    for (int i = 2; i <= 10; ++i) tenLines += "2 CONT " + std::to_string(i) + "\n";
    const std::string longPath = std::string(30, 'D') + "\\";
    for (const auto& [prefix, line] : {std::pair<std::string, std::string>{"C:\\KW\\", "$$C:\\KW\\KW00001.TXT"},
                                       {longPath, "$$KW00001.TXT"}}) {
        ImportSettings settings = kwtest::DefaultImportSettings();
        settings.textFilePrefix = prefix;
        GedcomLog log;
        const kwtest::CollectedPlan plan = Plan("0 @I1@ INDI\n" + tenLines + "0 TRLR\n", log, settings);
        EXPECT_EQ(plan.persons[0].lines[0], FitField(line, 78)) << prefix;
        // A bool compared with a bool: the entry must appear for the long prefix and must not
        // appear for the short one.
        EXPECT_EQ(Logged(log, 0, LogKind::Adjusted, "too long for a $$ line"), prefix == longPath);
    }
}

}  // namespace

namespace {

// What a file holds is kept where the records have room for it, or logged;
// nothing goes without a word.
struct KeptCase {
    // A check that reads one string out of the plan. expected is the string it must give, and
    // logged is the fragment of the single log entry the case must leave.
    std::string name;
    std::string records;  // after the header
    std::function<std::string(const kwtest::CollectedPlan&)> seen;
    std::string expected;
    std::string logged;  // a fragment of the one log entry; empty: nothing is logged
};

// The check field of the first marriage's Other place slot. at(0) throws if the plan has no
// marriage.
std::string OtherCheck(const kwtest::CollectedPlan& plan) { return plan.marriages.at(0).places[MarriageRecord::Other].check; }
// The date in the Other slot, with its padding trimmed so that it can be compared with "1980".
std::string OtherDate(const kwtest::CollectedPlan& plan) { return RightTrimmed(plan.marriages.at(0).record.events[MarriageRecord::Other].date); }

// Traces: DIV with or without Y marks the Other check field "*DIV " and logs nothing. DIV N keeps
// nothing and logs its dropped text. _CHK fills the check field in place of the tag and logs that.
// ENGA and a person's EMIG mark the check field with their tags. A blank CONT stays a blank
// message line. A SUBM record is dropped with a log entry, except the one whose name is "Kinward
// user", which leaves no entry. A name given as "//" gets NoSurnameMark in reserved215, and a name
// with a surname leaves six blanks there.
TEST(ImportPlan, WhatTheFileHoldsIsKeptOrLogged) {
    const std::string couple = "0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n0 @I2@ INDI\n1 NAME C /D/\n1 SEX F\n"
                               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
    const std::vector<KeptCase> cases = {
        {"a divorce known, nothing more", couple + "1 DIV Y\n", OtherCheck, "*DIV ", ""},
        {"a divorce without Y", couple + "1 DIV\n", OtherCheck, "*DIV ", ""},
        {"a dated divorce", couple + "1 DIV\n2 DATE 1980\n", [](const kwtest::CollectedPlan& p) { return OtherDate(p) + "|" + OtherCheck(p); },
         "1980|*DIV ", ""},
        {"an engagement in the Other slot", couple + "1 ENGA\n2 PLAC Reno\n",
         [](const kwtest::CollectedPlan& p) { return RightTrimmed(p.marriages.at(0).places[1].place) + "|" + OtherCheck(p); },
         "Reno|*ENGA", ""},
        {"not divorced", couple + "1 DIV N\n", OtherCheck, "     ", "the text \"N\" of DIV dropped"},
        {"a divorce with a check field of its own", couple + "1 DIV\n2 _CHK ok\n", OtherCheck, "ok   ",
         "DIV is kept in the Other slot without its tag: the check field holds \"ok\""},
        {"a person's emigration in the Other slot", "0 @I1@ INDI\n1 NAME A /B/\n1 EMIG\n2 DATE 1900\n",
         [](const kwtest::CollectedPlan& p) { return p.persons.at(0).places[PersonRecord::Other].check; }, "*EMIG", ""},
        {"a paragraph break in a note", "0 @I1@ INDI\n1 NAME A /B/\n1 NOTE First\n2 CONT\n2 CONT Second\n",
         [](const kwtest::CollectedPlan& p) {
             return RightTrimmed(p.persons.at(0).lines[0]) + "|" + RightTrimmed(p.persons.at(0).lines[1]) + "|" +
                    RightTrimmed(p.persons.at(0).lines[2]);
         },
         "First||Second", ""},
        {"the submitter and his notice", "0 @U1@ SUBM\n1 NAME Denis Reid\n1 COMM You may pass it on\n",
         [](const kwtest::CollectedPlan& p) { return std::to_string(p.persons.size()); }, "0",
         "SUBM (with 2 lines below it) dropped: who sent the file"},
        {"the submitter an export writes", "0 @U1@ SUBM\n1 NAME Kinward user\n",
         [](const kwtest::CollectedPlan& p) { return std::to_string(p.persons.size()); }, "0", ""},
        {"a name without a surname", "0 @I1@ INDI\n1 NAME Albert Augustus Charles//\n",
         [](const kwtest::CollectedPlan& p) { return Name(p.persons.at(0).record) + "|" + p.persons.at(0).record.reserved215; },
         "Albert Augustus Charles|" + NoSurnameMark(FitField("Albert Augustus Charles", 40)), ""},
        {"a name with a surname", "0 @I1@ INDI\n1 NAME Albert /Charles/\n",
         [](const kwtest::CollectedPlan& p) { return Name(p.persons.at(0).record) + "|" + p.persons.at(0).record.reserved215; },
         "Albert Charles|      ", ""},
    };
    for (const KeptCase& c : cases) {
        GedcomLog log;
        // Each case gets a HEAD in front and a TRLR at the end. The case must leave either no
        // entry or exactly one, of kind Dropped or Adjusted.
        const kwtest::CollectedPlan plan = Plan("0 HEAD\n" + c.records + "0 TRLR\n", log);
        EXPECT_EQ(c.seen(plan), c.expected) << c.name;
        if (c.logged.empty()) {
            EXPECT_EQ(log.total(), 0) << c.name << "\n" << log.render("");
        } else {
            EXPECT_EQ(log.total(), 1) << c.name << "\n" << log.render("");
            EXPECT_TRUE(Logged(log, 0, LogKind::Dropped, c.logged) || Logged(log, 0, LogKind::Adjusted, c.logged))
                << c.name << "\n" << log.render("");
        }
    }
}

}  // namespace
