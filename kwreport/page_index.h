#pragma once
// The pages on which each person appeared in a paged register or indented
// report: the first and a second page per person number, 0 for none. The
// sorted name index is printed from it.
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class PageIndex {
public:
    struct Pages {
        int first = 0;
        int second = 0;
    };

    // Emptied at the start of every report.
    void clear() {
        pages_.clear();
        names_.clear();
    }
    // A person seen on a page: the page becomes his first one, or his second
    // when he has a different first page and no second yet. His name is
    // kept for the index, so it need not be read again.
    void enter(int person, int page, std::string_view name);
    Pages pages(int person) const;
    // The name he was entered with; empty when he was not.
    const std::string& name(int person) const;
    // One past the highest person number entered.
    int end() const { return static_cast<int>(pages_.size()); }

private:
    std::vector<Pages> pages_;  // person n at n
    std::vector<std::string> names_;
};

}  // namespace kw
