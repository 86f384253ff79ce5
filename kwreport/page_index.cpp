/*
 * Keeps, for each person number, the first two different pages he was entered on and the name he
 * was first entered with, in two vectors indexed by that number and grown when a higher number
 * arrives.
 */
#include "kwreport/page_index.h"

namespace kw {

void PageIndex::enter(int person, int page, std::string_view name) {
    // Numbers below 1 are dropped, so slot 0 is never filled.
    if (person < 1) return;
    const auto at = static_cast<std::size_t>(person);
    if (at >= pages_.size()) {
        pages_.resize(at + 1);
        names_.resize(at + 1);
    }
    // A later entry never renames him.
    if (names_[at].empty()) names_[at] = name;
    Pages& p = pages_[at];
    if (p.first == 0)
        p.first = page;
    else if (p.first != page && p.second == 0)
        p.second = page;
}

PageIndex::Pages PageIndex::pages(int person) const {
    if (person < 1 || static_cast<std::size_t>(person) >= pages_.size()) return {};
    return pages_[static_cast<std::size_t>(person)];
}

const std::string& PageIndex::name(int person) const {
    static const std::string none;
    if (person < 1 || static_cast<std::size_t>(person) >= names_.size()) return none;
    return names_[static_cast<std::size_t>(person)];
}

}  // namespace kw
