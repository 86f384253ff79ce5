/*
 * Finds where a chosen person R stands among the root's descendants and turns each place into a
 * KinLine. FindComparisonLine asks for R through AskReportPerson, then SearchComparisonLine runs a
 * DescendantWalk from the root one level deeper than kDeepestLevel, filling the caller's
 * DescentRecords as it goes. Each time R turns up as a child of the walked person, a line is built
 * from the walk's line plus R, and from the first entry of each table row down to R's level.
 * KinLineOf builds the same kind of line for whoever the walk stands on.
 */
#include "kinward/reports/comparison_line.h"

#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/program/person_selection.h"
#include "common/reports/person_lines.h"

namespace kw {

namespace {

// Screen rows: the question on 11 with its answer field from column 41, the searching message on
// 13, progress on 14 and the over-depth warning on 15.
constexpr int kQuestionRow = 11;
constexpr int kFieldColumn = 41;
constexpr int kSearchRow = 13;
constexpr int kProgressRow = 14;
// The comparison table's levels: R is looked for down to level 20.
constexpr int kDeepestLevel = 20;

KinLine LineFrom(const PersonRecord& person, const Parents& parents, std::vector<int> nodes,
                 std::vector<int> firstEntries) {
    KinLine line;
    line.nodes = std::move(nodes);
    line.firstEntries = std::move(firstEntries);
    line.sex = person.sex;
    line.parents = parents.marriage;
    line.father = parents.father;
    line.mother = parents.mother;
    return line;
}

// Takes the front of every walk row from 0 to lastLevel inclusive, so the result has lastLevel + 1
// entries; each of those rows must hold at least one entry.
std::vector<int> FirstEntries(const DescendantWalk& walk, int lastLevel) {
    std::vector<int> first;
    for (int level = 0; level <= lastLevel; ++level) first.push_back(walk.row(level).front());
    return first;
}

}  // namespace

int AskReportPerson(const KinwardReportContext& st, int row, int column) {
    const std::uint8_t form = st.colours().formText();
    for (;;) {
        std::string typed(kNameLength, ' ');
        st.screen.at(row, column, typed, form);
        st.editor.edit(row, column, typed);
        if (IsBlank(typed)) return 0;
        int n = LenientNumber(typed);
        // Text that reads as 0 but has more than 2 characters goes to the picker, and a picker
        // that finds nobody asks again. Text of 2 characters or fewer that reads as 0, such as
        // "ab", falls through to the range check and is refused.
        if (n == 0 && TrimmedLength(typed) > 2) {
            n = st.picker().pick(typed);
            if (n == 0) continue;
        }
        // 0 and every number from st.next.person upward are refused: with next.person 120, 119 is
        // accepted and 120 is not.
        if (n < 1 || n >= st.next.person) {
            st.screen.at(row + 2, 35, "INVALID NUMBER", form);
            st.console.pause(2000);
            return 0;
        }
        st.screen.at(row, column, std::string(kNameLength, ' '), form);
        st.screen.at(row, column, PrintedName(st.files.readPerson(n)) + " #" + std::to_string(n), form);
        return n;
    }
}

KinLine KinLineOf(const DescendantWalk& walk) {
    return LineFrom(walk.record(), walk.parents(), walk.line(), FirstEntries(walk, walk.level()));
}

std::optional<ComparisonPerson> SearchComparisonLine(const DataFileSet& files, const NextNumbers& next, int root, int r,
                                                     DescentRecords& records, Screen* progress, std::uint8_t colour) {
    const auto show = [&](int row, const std::string& text) {
        if (progress) progress->at(row, 1, text, colour);
    };
    ComparisonPerson found{r, files.readPerson(r).name, {}};
    DescendantWalk walk(files, root, kDeepestLevel + 1, &records);
    while (walk.next()) {
        // Meeting R at level 0 means R is the root itself, so its single line is just the root and
        // the search stops.
        if (walk.person() == r && walk.level() == 0) {
            found.lines.push_back(LineFrom(walk.record(), walk.parents(), {root}, {root}));
            break;
        }
        show(kProgressRow, std::string(RecordRef::to(walk.person()).text()) + " ");
        // At the deepest level the walked person's children are not examined.
        if (walk.level() == kDeepestLevel) {
            show(kProgressRow + 1, "problem xlevel too big");
            continue;
        }
        // Each opened person's children are looked through before going deeper.
        const auto children = walk.children();
        // Each hit adds a line in walk order, so a person whose parents both descend from the root
        // is met under each and gets two lines. The first entries reach one level past the walk,
        // which is R's level.
        if (std::find(children.begin(), children.end(), r) != children.end()) {
            std::vector<int> nodes = walk.line();
            nodes.push_back(r);
            const PersonRecord person = files.readPerson(r);
            found.lines.push_back(LineFrom(person, ParentsOf(files, next, person), std::move(nodes),
                                           FirstEntries(walk, walk.level() + 1)));
        }
    }
    if (found.lines.empty()) return std::nullopt;
    return found;
}

std::optional<ComparisonPerson> FindComparisonLine(const KinwardReportContext& st, int root, DescentRecords& records) {
    const std::uint8_t form = st.colours().formText();
    st.screen.at(kQuestionRow, 1, "Compute how each person is related to: ", form);
    const int r = AskReportPerson(st, kQuestionRow, kFieldColumn);
    if (r == 0) return std::nullopt;
    st.console.pause(1000);
    st.screen.at(kSearchRow, 1, "Searching for relationship between them.", form);
    std::optional<ComparisonPerson> found = SearchComparisonLine(st.files, st.next, root, r, records, &st.screen, form);
    if (found) {
        st.screen.at(kProgressRow, 1, "found relationship", form);
        return found;
    }
    st.screen.at(kProgressRow, 1, "did not find a relationship between them", form);
    st.screen.at(kProgressRow + 1, 1, "Push Enter", form);
    st.screen.color(form);
    st.screen.readLine();
    return std::nullopt;
}

}  // namespace kw
