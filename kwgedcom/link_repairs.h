#pragma once
// The links of an import's persons and families as the GEDCOM file gives
// them, and the repairs that make them sound before any record is built.
// Each repair logs what it changes with the line it concerns:
//
//   LinkOneSidedSpouses  a FAMS the family does not answer takes a free place
//   TurnSpouses          a family with the spouses the wrong way round is turned
//   SettleSexes          a husband is a man and a wife a woman
//   OrderMarriages       a person's marriages in slot order, at most 8
//   LinkChildren         a person has one parents' family, a family at most 24 children
//   BreakCycles          no person is made his own ancestor
//
// Each repair takes the links as the ones before it leave them; RepairLinks
// runs all of them in that order. Persons and families are named by their
// index in DraftLinks; -1 is no one.
#include <string>
#include <utility>
#include <vector>

#include "kwgedcom/gedcom_log.h"

namespace kw {

// A child link as the file gives it: from the child (FAMC, to a family) or
// from the family (CHIL, to a person).
struct ChildLink {
    int target = -1;
    int line = 0;
    bool adopted = false;
};

struct PersonLinks {
    std::string label;  // "@I1@", or "the INDI of line 12"
    int line = 0;       // the INDI line
    char sex = '?';
    std::vector<std::pair<int, int>> fams;  // family, line
    std::vector<ChildLink> famc;
    // Filled by the repairs.
    int parents = -1;  // the parents' family
    bool adopted = false;
    bool listedAsChild = false;
    std::vector<int> marriages;  // families, in the order of the spouse slots
};

struct FamilyLinks {
    std::string label;
    int line = 0;  // the FAM line
    int husband = -1;
    int wife = -1;
    std::vector<ChildLink> chil;
    // Filled by the repairs.
    std::vector<int> children;  // the children linked, in slot order
};

struct DraftLinks {
    std::vector<PersonLinks> persons;
    std::vector<FamilyLinks> families;
};

void LinkOneSidedSpouses(DraftLinks& links, GedcomLog& log);
void TurnSpouses(DraftLinks& links, GedcomLog& log);
void SettleSexes(DraftLinks& links, GedcomLog& log);
void OrderMarriages(DraftLinks& links, GedcomLog& log);
void LinkChildren(DraftLinks& links, GedcomLog& log);
void BreakCycles(DraftLinks& links, GedcomLog& log);
void RepairLinks(DraftLinks& links, GedcomLog& log);

}  // namespace kw
