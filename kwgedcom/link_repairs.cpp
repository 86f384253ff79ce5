#include "kwgedcom/link_repairs.h"

#include <algorithm>
#include <cstddef>

#include "common/database/records.h"

namespace kw {

namespace {

constexpr std::size_t kMaxMarriages = PersonRecord::kSpouseSlots;
constexpr std::size_t kMaxChildren = MarriageRecord::kChildSlots;

bool IsSpouse(const FamilyLinks& f, int p) { return f.husband == p || f.wife == p; }

}  // namespace

// A FAMS whose family does not name the person: he takes the free place
// that fits his sex, if there is one.
void LinkOneSidedSpouses(DraftLinks& links, GedcomLog& log) {
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        const int pi = static_cast<int>(p);
        const char sex = links.persons[p].sex;
        for (const auto& [fi, line] : links.persons[p].fams) {
            FamilyLinks& f = links.families[static_cast<std::size_t>(fi)];
            if (IsSpouse(f, pi)) continue;
            int* place = nullptr;
            if (sex != 'F' && f.husband < 0) place = &f.husband;
            else if (sex != 'M' && f.wife < 0) place = &f.wife;
            if (place == nullptr) {
                log.add(line, LogKind::Dropped, "FAMS " + f.label + " of " + links.persons[p].label +
                                                     " dropped: the family names other spouses");
                continue;
            }
            *place = pi;
            log.add(line, LogKind::Adjusted, links.persons[p].label + " is linked to " + f.label + " as its " +
                                                  (place == &f.husband ? "husband" : "wife") +
                                                  ": the family did not name him or her");
        }
    }
}

// Spouses standing the wrong way round are turned.
void TurnSpouses(DraftLinks& links, GedcomLog& log) {
    auto sexOf = [&](int p) { return p < 0 ? ' ' : links.persons[static_cast<std::size_t>(p)].sex; };
    for (FamilyLinks& f : links.families) {
        const char h = sexOf(f.husband);
        const char w = sexOf(f.wife);
        const bool turn = (h == 'F' && w != 'F') || (w == 'M' && h != 'M');
        if (!turn) continue;
        std::swap(f.husband, f.wife);
        log.add(f.line, LogKind::Adjusted, "the spouses of " + f.label + " are turned: the husband is the man");
    }
}

// A husband is stored as a man and a wife as a woman, which is how every
// program finds a spouse's marriages. A person's sex follows the role he
// has when the file says otherwise or nothing; one who is a husband in one
// family and a wife in another keeps the first role.
void SettleSexes(DraftLinks& links, GedcomLog& log) {
    std::vector<std::vector<std::pair<int, bool>>> roles(links.persons.size());  // family, as husband
    for (std::size_t fi = 0; fi < links.families.size(); ++fi) {
        const FamilyLinks& f = links.families[fi];
        if (f.husband >= 0) roles[static_cast<std::size_t>(f.husband)].emplace_back(static_cast<int>(fi), true);
        if (f.wife >= 0) roles[static_cast<std::size_t>(f.wife)].emplace_back(static_cast<int>(fi), false);
    }
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        PersonLinks& d = links.persons[p];
        if (roles[p].empty()) continue;
        const bool asHusband = std::any_of(roles[p].begin(), roles[p].end(), [](const auto& r) { return r.second; });
        const bool asWife = std::any_of(roles[p].begin(), roles[p].end(), [](const auto& r) { return !r.second; });
        char wanted = asHusband ? 'M' : 'F';
        if (asHusband && asWife) wanted = d.sex == 'M' || d.sex == 'F' ? d.sex : (roles[p].front().second ? 'M' : 'F');
        if (d.sex != wanted) {
            const FamilyLinks& f = links.families[static_cast<std::size_t>(roles[p].front().first)];
            log.add(d.line, LogKind::Adjusted,
                     d.label + (d.sex == '?' ? " has no SEX" : std::string(" has SEX ") + d.sex) + ": stored as " +
                         wanted + ", the " + (wanted == 'M' ? "husband" : "wife") + " in " + f.label);
            d.sex = wanted;
        }
        for (const auto& [fi, husband] : roles[p]) {
            if (husband == (wanted == 'M')) continue;
            FamilyLinks& f = links.families[static_cast<std::size_t>(fi)];
            (husband ? f.husband : f.wife) = -1;
            log.add(f.line, LogKind::Dropped,
                     d.label + " is not linked as the " + (husband ? "husband" : "wife") + " of " + f.label +
                         ": in another family the same person is the " + (husband ? "wife" : "husband"));
        }
    }
}

// The spouse slots follow the person's FAMS lines, then the families that
// name him without one; past the eighth a marriage is not linked.
void OrderMarriages(DraftLinks& links, GedcomLog& log) {
    std::vector<std::vector<int>> spouseOf(links.persons.size());
    for (std::size_t fi = 0; fi < links.families.size(); ++fi)
        for (int p : {links.families[fi].husband, links.families[fi].wife})
            if (p >= 0) spouseOf[static_cast<std::size_t>(p)].push_back(static_cast<int>(fi));
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        PersonLinks& d = links.persons[p];
        for (const auto& fams : d.fams)
            if (IsSpouse(links.families[static_cast<std::size_t>(fams.first)], static_cast<int>(p)) &&
                std::find(d.marriages.begin(), d.marriages.end(), fams.first) == d.marriages.end())
                d.marriages.push_back(fams.first);
        for (int fi : spouseOf[p])
            if (std::find(d.marriages.begin(), d.marriages.end(), fi) == d.marriages.end()) d.marriages.push_back(fi);
        while (d.marriages.size() > kMaxMarriages) {
            FamilyLinks& f = links.families[static_cast<std::size_t>(d.marriages.back())];
            (f.husband == static_cast<int>(p) ? f.husband : f.wife) = -1;
            log.add(f.line, LogKind::Cut,
                     d.label + " has more than 8 marriages: not linked as a spouse of " + f.label);
            d.marriages.pop_back();
        }
    }
}

// A person is the child of one family: the first FAMC names it, else the
// first family listing him as CHIL. Children keep the order of the CHIL
// lines; one named only by his FAMC comes last. Past the 24th a child is
// not linked.
void LinkChildren(DraftLinks& links, GedcomLog& log) {
    for (PersonLinks& d : links.persons) {
        for (const ChildLink& link : d.famc) {
            if (d.parents < 0) {
                d.parents = link.target;
                d.adopted = link.adopted;
            } else if (link.target != d.parents) {
                log.add(link.line, LogKind::Dropped,
                         "FAMC " + links.families[static_cast<std::size_t>(link.target)].label + " of " + d.label +
                             " dropped: a person has one parents' family, here " +
                             links.families[static_cast<std::size_t>(d.parents)].label);
            }
        }
    }
    for (std::size_t fi = 0; fi < links.families.size(); ++fi) {
        FamilyLinks& f = links.families[fi];
        for (const ChildLink& c : f.chil) {
            PersonLinks& d = links.persons[static_cast<std::size_t>(c.target)];
            if (d.parents < 0) d.parents = static_cast<int>(fi);
            if (d.parents != static_cast<int>(fi)) {
                log.add(c.line, LogKind::Dropped,
                         "CHIL " + d.label + " of " + f.label + " dropped: the child of " +
                             links.families[static_cast<std::size_t>(d.parents)].label);
            } else if (d.listedAsChild) {
                log.add(c.line, LogKind::Dropped, "CHIL " + d.label + " dropped: listed twice in " + f.label);
            } else {
                d.listedAsChild = true;
                d.adopted = d.adopted || c.adopted;
                f.children.push_back(c.target);
            }
        }
    }
    for (std::size_t p = 0; p < links.persons.size(); ++p) {
        PersonLinks& d = links.persons[p];
        if (d.parents < 0 || d.listedAsChild) continue;
        FamilyLinks& f = links.families[static_cast<std::size_t>(d.parents)];
        f.children.push_back(static_cast<int>(p));
        log.add(d.famc.front().line, LogKind::Adjusted,
                 d.label + " is linked as the last child of " + f.label + ": the family did not list him or her");
    }
    for (FamilyLinks& f : links.families) {
        while (f.children.size() > kMaxChildren) {
            PersonLinks& d = links.persons[static_cast<std::size_t>(f.children.back())];
            d.parents = -1;
            d.adopted = false;
            log.add(f.line, LogKind::Cut, f.label + " has more than 24 children: " + d.label + " is not linked to it");
            f.children.pop_back();
        }
    }
}

// A child link that would make a person his own ancestor (through any
// number of generations) is not made. A depth-first walk from parents to
// children finds such a link as one leading back to a person whose
// descendants are being walked.
void BreakCycles(DraftLinks& links, GedcomLog& log) {
    enum Colour : unsigned char { Unseen, Walking, Done };
    std::vector<Colour> colour(links.persons.size(), Unseen);
    struct Frame {
        int person;
        std::size_t marriage = 0;
        std::size_t child = 0;
    };
    std::vector<Frame> stack;
    for (std::size_t start = 0; start < links.persons.size(); ++start) {
        if (colour[start] != Unseen) continue;
        colour[start] = Walking;
        stack.push_back({static_cast<int>(start)});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const PersonLinks& d = links.persons[static_cast<std::size_t>(top.person)];
            if (top.marriage == d.marriages.size()) {
                colour[static_cast<std::size_t>(top.person)] = Done;
                stack.pop_back();
                continue;
            }
            FamilyLinks& f = links.families[static_cast<std::size_t>(d.marriages[top.marriage])];
            if (top.child == f.children.size()) {
                ++top.marriage;
                top.child = 0;
                continue;
            }
            int& child = f.children[top.child++];
            if (child < 0) continue;
            if (colour[static_cast<std::size_t>(child)] == Walking) {
                PersonLinks& c = links.persons[static_cast<std::size_t>(child)];
                log.add(f.line, LogKind::Dropped,
                         c.label + " is not linked as a child of " + f.label + ": it would make " + c.label +
                             " his or her own ancestor");
                c.parents = -1;
                c.adopted = false;
                child = -1;  // taken out when the walk is over, as other walks may stand in this list
            } else if (colour[static_cast<std::size_t>(child)] == Unseen) {
                colour[static_cast<std::size_t>(child)] = Walking;
                stack.push_back({child});
            }
        }
    }
    for (FamilyLinks& f : links.families) std::erase(f.children, -1);
}

void RepairLinks(DraftLinks& links, GedcomLog& log) {
    LinkOneSidedSpouses(links, log);
    TurnSpouses(links, log);
    SettleSexes(links, log);
    OrderMarriages(links, log);
    LinkChildren(links, log);
    BreakCycles(links, log);
}

}  // namespace kw
