#include "kwreport/page_index.h"

namespace kw {

void PageIndex::enter(int person, int page) {
    if (person < 1) return;
    if (static_cast<std::size_t>(person) >= pages_.size()) pages_.resize(static_cast<std::size_t>(person) + 1);
    Pages& p = pages_[static_cast<std::size_t>(person)];
    if (p.first == 0)
        p.first = page;
    else if (p.first != page && p.second == 0)
        p.second = page;
}

PageIndex::Pages PageIndex::pages(int person) const {
    if (person < 1 || static_cast<std::size_t>(person) >= pages_.size()) return {};
    return pages_[static_cast<std::size_t>(person)];
}

}  // namespace kw
