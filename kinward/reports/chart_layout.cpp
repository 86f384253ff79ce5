/*
 * Builds the fixed parts of the ancestor charts: row-to-generation and row-to-ahnentafel mapping,
 * the underline-and-bar template, the gathered ancestors, and the data lines under each name.
 * RowGeneration drives the template's placement by generation. Ancestors finds a row's person
 * through RowAhnentafel. Data lines go into a DataLineQueues slot and are taken one at a time with
 * first and moveUp.
 */
#include "kinward/reports/chart_layout.h"

#include "common/database/family_links.h"
#include "common/names_dates/dates.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/person_lines.h"

namespace kw {

namespace {

// The row of the father (above) and mother (below) of the person in row r.
int parentOffset(int row) { return 1 << (4 - RowGeneration(row)); }

// Writes c at a 1-based column, growing the line with blanks if it is too short.
void put(std::string& line, int column, char c) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() <= at) line.resize(at + 1, ' ');
    line[at] = c;
}

// Without wholePlaces the place is cut to 24 characters. With it, a place of 35 or more trimmed
// characters is printed without the "   in " prefix, so its full width fits.
std::string placeLine(std::string_view place, DataLineRules rules) {
    if (!rules.wholePlaces) return "   in " + std::string(place.substr(0, 24));
    const std::string whole = RightTrimmed(place);
    return whole.size() < 35 ? "   in " + whole : whole;
}

// A dated, placed event's two lines: the date line when the date is known
// or (before the last generation) the place is, the place line when the place is.
void eventLines(std::vector<std::string>& out, std::string_view label, const EventText& e, DataLineRules rules) {
    const bool hasPlace = !rules.lastGeneration && !IsBlank(e.place);
    if (e.date != BlankDate || hasPlace) out.push_back(std::string(label) + e.date);
    if (hasPlace) out.push_back(placeLine(e.place, rules));
}

}  // namespace

// Counts how often the row halves evenly. Row 16 halves four times, giving generation 1. Row 12
// halves twice to 3, giving generation 3. The row must be at least 1.
int RowGeneration(int row) {
    int g = 5;
    while (row % 2 == 0) {
        row /= 2;
        --g;
    }
    return g;
}

int RowAhnentafel(int row) {
    const int g = RowGeneration(row);
    // Generation g's rows start at 2^(5-g) and step by 2^(6-g), and its numbers start at 2^(g-1).
    // For row 12: 4 + (12 - 4) / 8 = 5.
    return (1 << (g - 1)) + (row - (1 << (5 - g))) / (1 << (6 - g));
}

ChartTemplate::ChartTemplate() {
    const GenerationColumns c = GenerationColumns::standard();
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        std::string& name = lines_[static_cast<std::size_t>(2 * r - 2)];
        if (g >= 2) {
            for (int col = c.at(g); col <= c.at(g) + 30; ++col) put(name, col, '_');
            // Column at(g) + 31 coincides with the next generation's couple bar column (39, 70 or
            // 101).
            if (g <= 4) put(name, c.at(g) + 31, '|');
        }
    }
    // The bar joining each couple runs from the father's second line down to
    // the mother's name line, where it stands in for her first underscore.
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        if (g > 4) continue;
        const int father = r - parentOffset(r), mother = r + parentOffset(r);
        for (int n = 2 * father; n <= 2 * mother - 1; ++n) {
            // The root's data lines stand where its bar would cross rows 16 to 18.
            if (r == kRootRow && n >= 31 && n <= 36) continue;
            put(lines_[static_cast<std::size_t>(n - 1)], c.at(g + 1), '|');
        }
    }
}

std::string ChartTemplate::window(int n, int from, int to) const {
    const std::string& l = line(n);
    const auto start = static_cast<std::size_t>(from - 1);
    if (start >= l.size()) return {};
    std::string part = l.substr(start, to == 0 ? std::string::npos : static_cast<std::size_t>(to - from + 1));
    part.resize(TrimmedLength(part));
    return part;
}

ChartTemplate ChartTemplate::widened() const {
    ChartTemplate wide;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string l = FitField(lines_[i], 100);
        const auto at = [&](int col) { return l[static_cast<std::size_t>(col - 1)]; };
        // Ten copies each of columns 31, 61 and 91 (blank or underscore) lengthen the underlines.
        // Old columns 39 and 70 move to 49 and 90, matching wideNames. Fitting to 100 has already
        // cut generation 5 at column 101.
        std::string w = l.substr(0, 30) + std::string(10, at(31)) + l.substr(30, 30) + std::string(10, at(61)) +
                        l.substr(60, 40) + std::string(10, at(91));
        w.resize(TrimmedLength(w));
        wide.lines_[i] = w;
    }
    return wide;
}

int Ancestors::marriageOfRow(int row) const {
    const int a = RowAhnentafel(row);
    // Only an even number, a husband, carries a marriage. Row 8 is number 2 and takes
    // parentsMarriage[1], the root's parents' marriage.
    if (a % 2 != 0 || at(a) == 0) return 0;
    return parentsMarriage.at(static_cast<std::size_t>(a / 2));
}

Ancestors GatherAncestors(const DataFileSet& files, int root, int generations) {
    const NextNumbers next = files.nextNumbers();
    Ancestors a;
    a.person[1] = root;
    // Ascending numbers reach each person after their child has filled them in. Five generations
    // read parents for numbers 1 to 15, filling 2 to 31.
    const int parentsUpTo = (1 << (generations - 1)) - 1;
    for (int k = 1; k <= parentsUpTo; ++k) {
        if (a.at(k) == 0) continue;
        const Parents parents = ParentsOf(files, next, files.readPerson(a.at(k)));
        const auto at = static_cast<std::size_t>(k);
        a.parentsMarriage[at] = parents.marriage;
        a.person[2 * at] = parents.father;
        a.person[2 * at + 1] = parents.mother;
    }
    return a;
}

ChartPerson ReadChartPerson(const DataFileSet& files, int number, int persons) {
    ChartPerson p;
    p.number = number;
    if (number < 1 || number > persons) return p;
    p.record = files.readPerson(number);
    if (!IsUnknownPerson(p.record)) p.name = p.record.name;
    return p;
}

std::vector<std::string> DataLines(const DataFileSet& files, const Options& options, const ChartPerson& p,
                                   int marriage, DataLineRules rules) {
    const std::vector<EventText> events = PersonEvents(files, options, p.record);
    std::vector<std::string> out;
    eventLines(out, " Born ", events[PersonRecord::Born], rules);
    if (!rules.lastGeneration && marriage > 0)
        eventLines(out, " Marr ", MarriageEvents(files, options, files.readMarriage(marriage))[MarriageRecord::Married],
                   rules);
    eventLines(out, " Died ", events[PersonRecord::Died], rules);
    return out;
}

void DataLineQueues::fill(int generation, const std::vector<std::string>& lines) {
    auto& q = slots(generation);
    // The root's queue starts full of its bar so the line continues below its data. Any lines
    // beyond 8 are dropped.
    q.fill(generation == 1 ? std::string(kRootBar) : std::string());
    for (std::size_t i = 0; i < lines.size() && i < q.size(); ++i) q[i] = lines[i];
}

void DataLineQueues::moveUp(int generation, bool rootCurrent) {
    auto& q = slots(generation);
    for (std::size_t i = 0; i + 1 < q.size(); ++i) q[i] = std::move(q[i + 1]);
    q.back() = rootCurrent && generation == 1 ? std::string(kRootBar) : std::string();
}


}  // namespace kw
