/*
 * Tests the link repairs that turn the raw GEDCOM links of a draft (FAMS, FAMC and CHIL entries,
 * and each family's husband and wife) into settled spouses, sexes, marriage slots and parent–child
 * links. Draft builds persons and families with known labels and line numbers. The small render
 * helpers flatten the resulting DraftLinks and the GedcomLog into short strings, so each case is a
 * single string compare. Each test fills only the fields that its repair reads, calls that repair
 * once, and checks both the links that are left and every log entry.
 */
#include "kwgedcom/link_repairs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace kw;

namespace {

// Persons P0, P1 ... of the sexes given ('?' for none), on lines 10, 11 ...;
// families F0, F1 ... with the spouses given (-1 for none), on lines
// 100, 101 ...
struct Couple {
    // Indexes into persons; -1 means the family names nobody in that role.
    int husband = -1;
    int wife = -1;
};

DraftLinks Draft(std::string_view sexes, const std::vector<Couple>& couples) {
    DraftLinks links;
    for (std::size_t p = 0; p < sexes.size(); ++p) {
        PersonLinks& person = links.persons.emplace_back();
        person.label = "P" + std::to_string(p);
        person.line = 10 + static_cast<int>(p);
        person.sex = sexes[p];
    }
    for (std::size_t f = 0; f < couples.size(); ++f) {
        FamilyLinks& family = links.families.emplace_back();
        family.label = "F" + std::to_string(f);
        family.line = 100 + static_cast<int>(f);
        family.husband = couples[f].husband;
        family.wife = couples[f].wife;
    }
    return links;
}

void Fams(DraftLinks& links, int person, int family) {
    links.persons[static_cast<std::size_t>(person)].fams.emplace_back(family, 50 + person);
}

// -1 is shown as "-", so a family with no spouses renders as "-+-".
std::string Who(int p) { return p < 0 ? "-" : "P" + std::to_string(p); }

// "P0+P1 -+P2": each family's husband and wife.
std::string Spouses(const DraftLinks& links) {
    std::string out;
    // A separating space goes before every family except the first, so an empty draft gives "".
    for (const FamilyLinks& f : links.families) out += (out.empty() ? "" : " ") + Who(f.husband) + "+" + Who(f.wife);
    return out;
}

// One character per person in index order, for example "MF".
std::string Sexes(const DraftLinks& links) {
    std::string out;
    for (const PersonLinks& p : links.persons) out += p.sex;
    return out;
}

// "P0:F1,F0 P1:": each person's marriages in slot order.
std::string Marriages(const DraftLinks& links) {
    std::string out;
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        out += (out.empty() ? "" : " ") + Who(static_cast<int>(p)) + ":";
        const std::vector<int>& m = links.persons[p].marriages;
        for (std::size_t k = 0; k < m.size(); ++k) out += (k == 0 ? "F" : ",F") + std::to_string(m[k]);
    }
    return out;
}

// "F0:P2,P3 P2<F0 P3<F0a": each family's children in slot order, then each
// linked child's parents' family, "a" when adopted.
std::string Children(const DraftLinks& links) {
    std::string out;
    for (std::size_t f = 0; f < links.families.size(); ++f) {
        out += (out.empty() ? "F" : " F") + std::to_string(f) + ":";
        const std::vector<int>& c = links.families[f].children;
        for (std::size_t k = 0; k < c.size(); ++k) out += (k == 0 ? "" : ",") + Who(c[k]);
    }
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        const PersonLinks& d = links.persons[p];
        // Only persons whose parents field is set (>= 0) are listed after the families.
        if (d.parents >= 0) out += " " + Who(static_cast<int>(p)) + "<F" + std::to_string(d.parents) + (d.adopted ? "a" : "");
    }
    return out;
}

// Every entry as "line kind: text", one a line.
std::string Entries(const GedcomLog& log) {
    std::string out;
    // Entries are appended in the order forEach yields them, each ending with a newline; a log
    // with no entries gives "".
    log.forEach([&](const LogEntry& e) {
        out += std::to_string(e.line) + " " + std::string(LogKindName(e.kind)) + ": " + std::string(e.text) + "\n";
    });
    return out;
}

TEST(LinkRepairs, AFamsTheFamilyDoesNotAnswerTakesTheFreePlaceOfItsSex) {
    struct Case {
        const char* name;
        std::string sexes;
        Couple family;
        std::string spouses;
        std::string log;
    };
    // The sex chooses the place: M goes to husband and F to wife. With no sex, husband is tried
    // first and then wife. When the place of the person's sex is already taken, the FAMS is
    // dropped and the family is left as it was; a family that already names the person logs
    // nothing.
    const Case cases[] = {
        {"man, no husband", "MF", {-1, 1}, "P0+P1", "50 adjusted: P0 is linked to F0 as its husband: the family did not name him or her\n"},
        {"woman, no wife", "FM", {1, -1}, "P1+P0", "50 adjusted: P0 is linked to F0 as its wife: the family did not name him or her\n"},
        {"no sex, both free", "?", {-1, -1}, "P0+-", "50 adjusted: P0 is linked to F0 as its husband: the family did not name him or her\n"},
        {"no sex, husband taken", "?M", {1, -1}, "P1+P0", "50 adjusted: P0 is linked to F0 as its wife: the family did not name him or her\n"},
        {"man, husband taken", "MM", {1, -1}, "P1+-", "50 dropped: FAMS F0 of P0 dropped: the family names other spouses\n"},
        {"already named", "MF", {0, 1}, "P0+P1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftLinks links = Draft(c.sexes, {c.family});
        Fams(links, 0, 0);
        GedcomLog log;
        LinkOneSidedSpouses(links, log);
        EXPECT_EQ(Spouses(links), c.spouses);
        EXPECT_EQ(Entries(log), c.log);
    }
}

TEST(LinkRepairs, SpousesTheWrongWayRoundAreTurned) {
    struct Case {
        std::string sexes;  // of P0, P1
        Couple family;
        std::string spouses;
    };
    const Case cases[] = {
        {"FM", {0, 1}, "P1+P0"}, {"F?", {0, 1}, "P1+P0"}, {"?M", {0, 1}, "P1+P0"}, {"F", {0, -1}, "-+P0"},
        {"M", {-1, 0}, "P0+-"},  {"MF", {0, 1}, "P0+P1"}, {"FF", {0, 1}, "P0+P1"}, {"MM", {0, 1}, "P0+P1"},
        {"??", {0, 1}, "P0+P1"}, {"M?", {0, 1}, "P0+P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sexes + " " + c.spouses);
        DraftLinks links = Draft(c.sexes, {c.family});
        GedcomLog log;
        TurnSpouses(links, log);
        EXPECT_EQ(Spouses(links), c.spouses);
        // A case counts as turned when the spouses differ from those of an untouched draft. For
        // example, "FM" with {0,1} becomes P1+P0 and must log once, while "FF" and "MM" stay as
        // they are and must log nothing.
        const bool turned = c.spouses != Spouses(Draft(c.sexes, {c.family}));
        EXPECT_EQ(Entries(log), turned ? "100 adjusted: the spouses of F0 are turned: the husband is the man\n" : "");
    }
}

TEST(LinkRepairs, AHusbandIsStoredAsAManAndAWifeAsAWoman) {
    struct Case {
        const char* name;
        std::string sexes;
        std::vector<Couple> families;
        std::string settled;
        std::string spouses;
        std::string log;
    };
    // A person with no sex takes the sex of the first role they hold and is dropped from the other
    // role. A person whose sex is given keeps the role that matches it, so in "a woman" P0 leaves
    // F0's husband place and stays wife of F1. A person with no family keeps '?'.
    const Case cases[] = {
        {"no sex", "??", {{0, 1}}, "MF", "P0+P1",
         "10 adjusted: P0 has no SEX: stored as M, the husband in F0\n"
         "11 adjusted: P1 has no SEX: stored as F, the wife in F0\n"},
        {"two women", "FF", {{0, 1}}, "MF", "P0+P1", "10 adjusted: P0 has SEX F: stored as M, the husband in F0\n"},
        {"husband and wife, no sex: the first role", "?FM", {{0, 1}, {2, 0}}, "MFM", "P0+P1 P2+-",
         "10 adjusted: P0 has no SEX: stored as M, the husband in F0\n"
         "101 dropped: P0 is not linked as the wife of F1: in another family the same person is the husband\n"},
        {"husband and wife, a woman", "FFM", {{0, 1}, {2, 0}}, "FFM", "-+P1 P2+P0",
         "100 dropped: P0 is not linked as the husband of F0: in another family the same person is the wife\n"},
        {"no family", "?M", {{1, -1}}, "?M", "P1+-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftLinks links = Draft(c.sexes, c.families);
        GedcomLog log;
        SettleSexes(links, log);
        EXPECT_EQ(Sexes(links), c.settled);
        EXPECT_EQ(Spouses(links), c.spouses);
        EXPECT_EQ(Entries(log), c.log);
    }
}

TEST(LinkRepairs, MarriagesFollowTheFamsLinesThenTheFamiliesNamingThePerson) {
    // F0 is P0+P1, F1 is P0+P2, F2 is P0 alone and F3 has only wife P2. P0's slots take his FAMS
    // order first (F2, F0), then F1, the family that names him without a FAMS.
    DraftLinks links = Draft("MFF?", {{0, 1}, {0, 2}, {0, -1}, {-1, 2}});
    Fams(links, 0, 2);
    Fams(links, 0, 0);
    Fams(links, 0, 0);  // twice: one slot
    Fams(links, 3, 0);  // not a spouse there: no slot
    GedcomLog log;
    OrderMarriages(links, log);
    EXPECT_EQ(Marriages(links), "P0:F2,F0,F1 P1:F0 P2:F1,F3 P3:");
    EXPECT_EQ(Entries(log), "");
}

TEST(LinkRepairs, PastTheEighthAMarriageIsNotLinked) {
    std::vector<Couple> families;
    for (int f = 0; f < 9; ++f) families.push_back({0, -1});
    DraftLinks links = Draft("M", families);
    GedcomLog log;
    OrderMarriages(links, log);
    EXPECT_EQ(Marriages(links), "P0:F0,F1,F2,F3,F4,F5,F6,F7");
    // The cut family also loses P0 as husband, which is why its last entry renders as "-+-".
    EXPECT_EQ(Spouses(links), "P0+- P0+- P0+- P0+- P0+- P0+- P0+- P0+- -+-");
    EXPECT_EQ(Entries(log), "108 cut: P0 has more than 8 marriages: not linked as a spouse of F8\n");
}

TEST(LinkRepairs, APersonIsTheChildOfOneFamily) {
    struct Case {
        const char* name;
        // FAMC lines (family, adopted) of P2 and P3; CHIL lines of F0 and F1.
        std::vector<ChildLink> famc2, famc3, chil0, chil1;
        std::string children;
        std::string log;
    };
    const Case cases[] = {
        {"both ways", {{0, 60, false}}, {{0, 61, false}}, {{2, 70, false}, {3, 71, false}}, {}, "F0:P2,P3 F1: P2<F0 P3<F0", ""},
        {"CHIL order wins", {{0, 60, false}}, {{0, 61, false}}, {{3, 70, false}, {2, 71, false}}, {}, "F0:P3,P2 F1: P2<F0 P3<F0", ""},
        {"FAMC only: last", {{0, 60, false}}, {}, {{3, 70, false}}, {}, "F0:P3,P2 F1: P2<F0 P3<F0",
         "60 adjusted: P2 is linked as the last child of F0: the family did not list him or her\n"},
        {"CHIL only", {}, {}, {{2, 70, false}}, {{3, 80, false}}, "F0:P2 F1:P3 P2<F0 P3<F1", ""},
        {"first FAMC wins", {{1, 60, false}, {0, 61, false}}, {}, {{2, 70, false}}, {{2, 80, false}}, "F0: F1:P2 P2<F1",
         "61 dropped: FAMC F0 of P2 dropped: a person has one parents' family, here F1\n"
         "70 dropped: CHIL P2 of F0 dropped: the child of F1\n"},
        {"first CHIL wins", {}, {}, {{2, 70, false}}, {{2, 80, false}}, "F0:P2 F1: P2<F0",
         "80 dropped: CHIL P2 of F1 dropped: the child of F0\n"},
        {"listed twice", {}, {}, {{2, 70, false}, {2, 71, false}}, {}, "F0:P2 F1: P2<F0", "71 dropped: CHIL P2 dropped: listed twice in F0\n"},
        {"adopted by FAMC", {{0, 60, true}}, {}, {{2, 70, false}}, {}, "F0:P2 F1: P2<F0a", ""},
        {"adopted by CHIL", {{0, 60, false}}, {}, {{2, 70, true}}, {}, "F0:P2 F1: P2<F0a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftLinks links = Draft("MFMF", {{0, 1}, {-1, -1}});
        links.persons[2].famc = c.famc2;
        links.persons[3].famc = c.famc3;
        links.families[0].chil = c.chil0;
        links.families[1].chil = c.chil1;
        GedcomLog log;
        LinkChildren(links, log);
        EXPECT_EQ(Children(links), c.children);
        EXPECT_EQ(Entries(log), c.log);
    }
}

TEST(LinkRepairs, PastTheTwentyFourthAChildIsNotLinked) {
    DraftLinks links = Draft(std::string(25, 'M'), {{-1, -1}});
    for (int p = 0; p < 25; ++p) links.families[0].chil.push_back({p, 200 + p, false});
    links.persons[24].famc.push_back({0, 60, true});
    GedcomLog log;
    LinkChildren(links, log);
    EXPECT_EQ(links.families[0].children.size(), 24u);
    EXPECT_EQ(links.families[0].children.back(), 23);
    EXPECT_EQ(links.persons[23].parents, 0);
    EXPECT_EQ(links.persons[24].parents, -1);
    EXPECT_FALSE(links.persons[24].adopted);
    EXPECT_EQ(Entries(log), "100 cut: F0 has more than 24 children: P24 is not linked to it\n");
}

TEST(LinkRepairs, NoPersonIsMadeHisOwnAncestor) {
    struct Case {
        const char* name;
        std::vector<Couple> families;
        std::vector<std::vector<int>> children;  // of each family
        std::string left;
        std::string log;
    };
    const Case cases[] = {
        {"his own child", {{0, -1}}, {{0}}, "F0:", "100 dropped: P0 is not linked as a child of F0: it would make P0 his or her own ancestor\n"},
        {"his own grandchild", {{0, -1}, {1, -1}}, {{1}, {0}}, "F0:P1 F1: P1<F0",
         "101 dropped: P0 is not linked as a child of F1: it would make P0 his or her own ancestor\n"},
        {"three generations", {{0, -1}, {1, -1}, {2, -1}}, {{1}, {2}, {0, 3}}, "F0:P1 F1:P2 F2:P3 P1<F0 P2<F1 P3<F2",
         "102 dropped: P0 is not linked as a child of F2: it would make P0 his or her own ancestor\n"},
        // Cousins who marry reach their grandchild two ways: no cycle.
        {"cousins marry", {{0, -1}, {1, -1}, {2, -1}, {3, 4}}, {{1, 2}, {3}, {4}, {5}}, "F0:P1,P2 F1:P3 F2:P4 F3:P5 P1<F0 P2<F0 P3<F1 P4<F2 P5<F3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // P4 is the only woman, so in the cousins case she can be the wife of F3.
        DraftLinks links = Draft("MMMMFM", c.families);
        for (std::size_t f = 0; f < c.families.size(); ++f) {
            for (int child : c.children[f]) {
                // Children, parents and marriages are set directly, as a settled draft would hold
                // them, because BreakCycles reads these fields rather than FAMC or CHIL.
                links.families[f].children.push_back(child);
                links.persons[static_cast<std::size_t>(child)].parents = static_cast<int>(f);
            }
            // Each spouse gets the family in marriages; a side of -1 is skipped.
            for (int spouse : {c.families[f].husband, c.families[f].wife})
                if (spouse >= 0) links.persons[static_cast<std::size_t>(spouse)].marriages.push_back(static_cast<int>(f));
        }
        GedcomLog log;
        BreakCycles(links, log);
        EXPECT_EQ(Children(links), c.left);
        EXPECT_EQ(Entries(log), c.log);
    }
}

}  // namespace
