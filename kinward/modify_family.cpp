/*
 * Works out what Modify person shows beside the form: the age from the stored dates, and the
 * children list as positioned pieces of text. ChildrenList picks one, two or three columns by the
 * child count and lays out each child through AddEntry. AddEntry takes a name already cut by
 * FirstWords and places the code number either right after the name or in a column of its own.
 */
#include "kinward/modify_family.h"

#include <algorithm>

#include "common/names_dates/dates.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// The name up to its first blank at or after position from + 1, at most
// width characters.
std::string FirstWords(std::string_view name, std::size_t from, std::size_t width) {
    const std::string whole = RightTrimmed(name);
    // The search starts at index from, so blanks before it do not cut. With from 3 and width 15,
    // "JO ANN SMITH" gives "JO ANN". A name with no later blank is cut at width.
    const std::size_t blank = whole.find(' ', from);
    return whole.substr(0, std::min(blank, width));
}

// The "A" of an adopted child stands in the column before the entry's label.
void AddEntry(std::vector<ListText>& out, const ListedChild& child, int row, int col, std::string label,
              std::string name, int codeColumn) {
    // The adopted marker goes one column left of the label.
    if (child.adopted) out.push_back({row, col - 1, "A", false});
    const int nameColumn = col + static_cast<int>(label.size());
    out.push_back({row, col, std::move(label), true});
    if (codeColumn == 0) {
        // With codeColumn 0 the code follows the name after one blank, for example "MARY (12)".
        out.push_back({row, nameColumn, name + " " + CodeInParentheses(child.number), false});
        return;
    }
    out.push_back({row, nameColumn, std::move(name), false});
    out.push_back({row, codeColumn, CodeInParentheses(child.number), false});
}

}  // namespace

std::string CodeInParentheses(int number) {
    std::string text(1, '(');
    text += std::to_string(number);
    text += ')';
    return text;
}

std::optional<int> AgeOnForm(std::string_view born, std::string_view died, const CivilDate& today, int dateFormat) {
    // Format 0 keeps dates as typed, so no age is given.
    if (IsBlank(born) || dateFormat == 0) return std::nullopt;
    const DateParts birth = SplitStoredDate(born, dateFormat);
    if (birth.year == 0) return std::nullopt;
    CivilDate end = today;
    if (!IsBlank(died)) {
        const DateParts death = SplitStoredDate(died, dateFormat);
        if (death.year == 0) return std::nullopt;
        end = CivilDate{death.year, death.month, death.day};
    }
    int age = end.year - birth.year;
    // A birthday not yet reached takes off a year: born 1900-06-10 and ending 1950-06-09 gives 49.
    if (end.month < birth.month || (end.month == birth.month && end.day < birth.day)) --age;
    if (age <= -10 || age >= 125) return std::nullopt;
    return age;
}

std::vector<ListText> ChildrenList(std::span<const ListedChild> children) {
    std::vector<ListText> out;
    // Children past the marriage's slot count are dropped.
    const std::size_t count = std::min<std::size_t>(children.size(), MarriageRecord::kChildSlots);
    for (std::size_t i = 0; i < count; ++i) {
        const ListedChild& child = children[i];
        const int n = static_cast<int>(i) + 1;
        // Each column runs rows 17 to 24; i % 8 returns to row 17 for children 9 and 17.
        const int row = 17 + static_cast<int>(i % 8);
        const std::string number = std::to_string(n);
        if (count <= 8) {
            AddEntry(out, child, row, 3, "Child " + number + ": ", RightTrimmed(child.name), 0);
        } else if (count <= 16) {
            if (n <= 8)
                AddEntry(out, child, row, 3, "Child " + number + ": ", FirstWords(child.name, 3, 15), 27);
            else  // "Child  9" gets the extra blank that lines the colons up with "Child 10"
                AddEntry(out, child, row, 41, "Child " + std::string(n < 10 ? " " : "") + number + ": ",
                         FirstWords(child.name, 3, 15), 67);
        } else {  // three narrow columns: the name only up to its very first blank
            static constexpr int kLabelAt[] = {2, 27, 53};
            static constexpr int kCodeAt[] = {16, 42, 68};
            // i / 8 picks the column: child 17 (i = 16) takes label column 53 and code column 68.
            AddEntry(out, child, row, kLabelAt[i / 8], number + ": ", FirstWords(child.name, 0, 9), kCodeAt[i / 8]);
        }
    }
    return out;
}

}  // namespace kw
