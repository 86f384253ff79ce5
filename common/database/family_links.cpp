#include "common/database/family_links.h"

namespace kw {

namespace {

template <std::size_t N>
std::optional<std::size_t> firstEmpty(const std::array<RecordRef, N>& slots) {
    for (std::size_t i = 0; i < N; ++i)
        if (slots[i].none()) return i;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> firstEmptySpouseSlot(const PersonRecord& person) { return firstEmpty(person.spouses); }

std::optional<std::size_t> firstEmptyChildSlot(const MarriageRecord& marriage) {
    return firstEmpty(marriage.children);
}

int sharedMarriage(const PersonRecord& husband, const PersonRecord& wife) {
    for (const auto& h : husband.spouses) {
        if (h.value() <= 0) continue;
        for (const auto& w : wife.spouses)
            if (w.value() == h.value()) return h.value();
    }
    return 0;
}

bool marriageNamesSpouse(const MarriageRecord& marriage, Spouse role, int personNumber) {
    const RecordRef& named = role == Spouse::Husband ? marriage.husband : marriage.wife;
    return named.value() == personNumber;
}

RecordRef otherSpouse(const MarriageRecord& marriage, Spouse role) {
    return role == Spouse::Husband ? marriage.wife : marriage.husband;
}

}  // namespace kw
