#pragma once
// What Modify person shows around one person beyond the family navigation
// of the database layer: the age on the form and the layout of the
// children list.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/family_links.h"
#include "common/database/records.h"
#include "platform/host.h"

namespace kw {

// The age shown at row 8: years from the birth date to today, or to the
// death date when one is stored; none when either date has no usable year,
// when dates are kept as typed (format 0), or when the result is outside
// -10 < age < 125 (dates typed wrongly).
std::optional<int> AgeOnForm(std::string_view born, std::string_view died, const CivilDate& today, int dateFormat);

struct ListedChild {
    int number = 0;
    std::string name;  // the 40-character name field
    bool adopted = false;
};

// A piece of the children list: labels take the form colour, names and
// numbers the data colour.
struct ListText {
    int row = 0;
    int col = 0;
    std::string text;
    bool label = false;
    friend bool operator==(const ListText&, const ListText&) = default;
};

// A code number as the form shows it: "(12)".
std::string CodeInParentheses(int number);

// The children on rows 17 to 24: one column for up to 8 children, two for 9
// to 16 (names cut at their first blank from position 4 on), three for 17
// to 24 (names cut at their first blank).
std::vector<ListText> ChildrenList(std::span<const ListedChild> children);

}  // namespace kw
