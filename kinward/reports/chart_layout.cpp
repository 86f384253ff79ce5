#include "kinward/reports/chart_layout.h"

#include "common/names_dates/dates.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

// The row of the father (above) and mother (below) of the person in row r.
int parentOffset(int row) { return 1 << (4 - RowGeneration(row)); }

void put(std::string& line, int column, char c) {
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() <= at) line.resize(at + 1, ' ');
    line[at] = c;
}

bool blankPlace(const DataFileSet& files, const RecordRef& place) {
    return place.none() || IsBlank(files.readEventPlace(place).place);
}

std::string placeLine(const DataFileSet& files, const RecordRef& place, DataLineRules rules) {
    const std::string name = files.readEventPlace(place).place;
    if (!rules.wholePlaces) return "   in " + name.substr(0, 24);
    const std::string whole = name.substr(0, TrimmedLength(name));
    return whole.size() < 35 ? "   in " + whole : whole;
}

// A dated, placed event's two lines: the date line when the date is known
// or (before the last generation) the place is, the place line when the place is.
void eventLines(std::vector<std::string>& out, const DataFileSet& files, std::string_view label,
                const RecordEvent& e, DataLineRules rules) {
    const bool hasPlace = !rules.lastGeneration && !blankPlace(files, e.place);
    if (e.date != BlankDate || hasPlace) out.push_back(std::string(label) + e.date);
    if (hasPlace) out.push_back(placeLine(files, e.place, rules));
}

}  // namespace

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
    return (1 << (g - 1)) + (row - (1 << (5 - g))) / (1 << (6 - g));
}

ChartTemplate::ChartTemplate() {
    const GenerationColumns c = GenerationColumns::standard();
    for (int r = 1; r <= kChartRows; ++r) {
        const int g = RowGeneration(r);
        std::string& name = lines_[static_cast<std::size_t>(2 * r - 2)];
        if (g >= 2) {
            for (int col = c.at(g); col <= c.at(g) + 30; ++col) put(name, col, '_');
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
        std::string w = l.substr(0, 30) + std::string(10, at(31)) + l.substr(30, 30) + std::string(10, at(61)) +
                        l.substr(60, 40) + std::string(10, at(91));
        w.resize(TrimmedLength(w));
        wide.lines_[i] = w;
    }
    return wide;
}

int Ancestors::marriageOfRow(int row) const {
    const int a = RowAhnentafel(row);
    return a % 2 == 0 ? parentsMarriage.at(static_cast<std::size_t>(a / 2)) : 0;
}

Ancestors GatherAncestors(const DataFileSet& files, int root, int generations) {
    Ancestors a;
    a.person[1] = root;
    const int parentsUpTo = (1 << (generations - 1)) - 1;
    for (int k = 1; k <= parentsUpTo; ++k) {
        const int p = a.at(k);
        if (p <= 0) continue;
        const int m = files.readPerson(p).parents.value();
        if (m <= 0) continue;
        const MarriageRecord parents = files.readMarriage(m);
        a.parentsMarriage[static_cast<std::size_t>(k)] = m;
        a.person[static_cast<std::size_t>(2 * k)] = parents.husband.value();
        a.person[static_cast<std::size_t>(2 * k + 1)] = parents.wife.value();
    }
    return a;
}

ChartPerson ReadChartPerson(const DataFileSet& files, int number, int persons) {
    ChartPerson p;
    p.number = number;
    if (number < 1 || number > persons) return p;
    p.record = files.readPerson(number);
    if (UpperAscii(p.record.name.substr(0, 12)) != "*UNKNOWN    ") p.name = p.record.name;
    return p;
}

std::vector<std::string> DataLines(const DataFileSet& files, const ChartPerson& p, int marriage,
                                   DataLineRules rules) {
    std::vector<std::string> out;
    eventLines(out, files, " Born ", p.record.events[PersonRecord::Born], rules);
    if (!rules.lastGeneration && marriage > 0) {
        const RecordEvent married = files.readMarriage(marriage).events[MarriageRecord::Married];
        const bool hasPlace = !blankPlace(files, married.place);
        if (married.date != BlankDate || hasPlace) {
            out.push_back(" Marr " + married.date);
            if (hasPlace) out.push_back(placeLine(files, married.place, rules));
        }
    }
    eventLines(out, files, " Died ", p.record.events[PersonRecord::Died], rules);
    return out;
}

void DataLineQueues::fill(int generation, const std::vector<std::string>& lines) {
    auto& q = slots(generation);
    q.fill(generation == 1 ? std::string(kRootBar) : std::string());
    for (std::size_t i = 0; i < lines.size() && i < q.size(); ++i) q[i] = lines[i];
}

void DataLineQueues::moveUp(int generation, bool rootCurrent) {
    auto& q = slots(generation);
    for (std::size_t i = 0; i + 1 < q.size(); ++i) q[i] = std::move(q[i + 1]);
    q.back() = rootCurrent && generation == 1 ? std::string(kRootBar) : std::string();
}

std::string NumberTextOf(long long n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n); }
std::string PrintedNumber(long long n) { return NumberTextOf(n) + " "; }

}  // namespace kw
