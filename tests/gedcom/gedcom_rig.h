#pragma once
// What the GEDCOM tests share: the real files of the fixtures, planning an
// import from a text, looking for a log entry, and the soundness of the
// links an import plans or writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "kwgedcom/gedcom_export.h"
#include "kwgedcom/gedcom_import.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/gedcom_log.h"
#include "kwgedcom/gedcom_names.h"
#include "kwgedcom/import_plan.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "platform/whole_file.h"
#include "support/test_support.h"

namespace kwtest {

inline std::string GedcomFixturePath(const std::string& name) {
    const char* root = std::getenv("KW_TEST_FIXTURES");
    return std::string(root ? root : "tests/fixtures") + "/gedcom/" + name;
}

inline std::string GedcomFixture(const std::string& name) { return readFile(GedcomFixturePath(name)); }

// The default settings: date format 1, lower-case months, default labels,
// numbering from 1, no file in the data directory.
inline kw::ImportSettings DefaultImportSettings() {
    kw::ImportSettings s;
    s.dates = kw::MakeDateSettings(1, 1);
    s.fileExists = [](std::string_view) { return false; };
    return s;
}

// An import's records as the plan hands them over, kept for a test to look at.
struct CollectedPlan : kw::ImportSink {
    int firstPerson = 1;
    int filePersons = 0;
    int addedSpouses = 0;
    int childLinks = 0;
    std::vector<kw::PlannedPerson> persons;  // numbered from firstPerson
    std::vector<kw::PlannedMarriage> marriages;
    std::vector<kw::PlannedFile> files;

    kw::Status begin(const kw::PlanCounts& counts) override {
        firstPerson = counts.firstPerson;
        filePersons = counts.filePersons;
        addedSpouses = counts.addedSpouses;
        childLinks = counts.childLinks;
        return {};
    }
    kw::Status file(const kw::PlannedFile& file) override {
        files.push_back(file);
        return {};
    }
    kw::Status person(const kw::PlannedPerson& person) override {
        persons.push_back(person);
        return {};
    }
    kw::Status marriage(const kw::PlannedMarriage& marriage) override {
        marriages.push_back(marriage);
        return {};
    }
};

inline CollectedPlan Plan(const std::string& gedcom, kw::GedcomLog& log,
                          const kw::ImportSettings& settings = DefaultImportSettings()) {
    CollectedPlan plan;
    const kw::Status planned = kw::PlanImport(kw::GedcomFile::scan(gedcom), settings, log, plan);
    if (!planned) throw std::runtime_error("planning failed: " + planned.reason());
    return plan;
}

// Whether the log has an entry of this kind at this line (0: any line)
// whose text holds the fragment.
inline bool Logged(const kw::GedcomLog& log, int line, kw::LogKind kind, std::string_view fragment) {
    bool found = false;
    log.forEach([&](const kw::LogEntry& e) {
        found = found || ((line == 0 || e.line == line) && e.kind == kind && e.text.find(fragment) != std::string_view::npos);
    });
    return found;
}

inline std::string Name(const kw::PersonRecord& p) { return kw::RightTrimmed(p.name); }

// Links as every program expects them: a spouse slot names a marriage that
// names the person back in the field of his sex, a child slot names a
// person whose parents link names the marriage, and the other way round.
// Persons first..last and marriages first..last are looked at; every link
// must name one of them.
struct Numbers {
    int first = 1;
    int last = 0;
    bool holds(int n) const { return n >= first && n <= last; }
};

template <class PersonAt, class MarriageAt>
void ExpectSoundLinks(Numbers persons, Numbers marriages, PersonAt personAt, MarriageAt marriageAt) {
    for (int n = persons.first; n <= persons.last; ++n) {
        const kw::PersonRecord p = personAt(n);
        for (const kw::RecordRef& slot : p.spouses) {
            if (slot.none()) continue;
            ASSERT_TRUE(marriages.holds(slot.value())) << "person " << n << " marriage " << slot.value();
            const kw::MarriageRecord m = marriageAt(slot.value());
            EXPECT_EQ((p.sex == 'M' ? m.husband : m.wife).value(), n) << "person " << n << " sex " << p.sex;
        }
        if (!p.parents.none()) {
            ASSERT_TRUE(marriages.holds(p.parents.value())) << "person " << n;
            const kw::MarriageRecord m = marriageAt(p.parents.value());
            int found = 0;
            for (const kw::RecordRef& c : m.children) found += c.value() == n ? 1 : 0;
            EXPECT_EQ(found, 1) << "person " << n << " in the children of marriage " << p.parents.value();
        }
    }
    for (int m = marriages.first; m <= marriages.last; ++m) {
        const kw::MarriageRecord rec = marriageAt(m);
        ASSERT_TRUE(persons.holds(rec.husband.value())) << "marriage " << m;
        ASSERT_TRUE(persons.holds(rec.wife.value())) << "marriage " << m;
        EXPECT_EQ(personAt(rec.husband.value()).sex, 'M') << "marriage " << m;
        EXPECT_NE(personAt(rec.wife.value()).sex, 'M') << "marriage " << m;
        bool gap = false;
        for (const kw::RecordRef& c : rec.children) {
            if (c.none()) {
                gap = true;
                continue;
            }
            EXPECT_FALSE(gap) << "marriage " << m << " has an empty child slot before a child";
            ASSERT_TRUE(persons.holds(c.value())) << "marriage " << m;
            EXPECT_EQ(personAt(c.value()).parents.value(), m) << "child " << c.value() << " of marriage " << m;
        }
    }
}

// No person is among his own ancestors: going up through parents links
// from him never comes back to him.
template <class PersonAt, class MarriageAt>
void ExpectNoOwnAncestor(Numbers persons, PersonAt personAt, MarriageAt marriageAt) {
    for (int start = persons.first; start <= persons.last; ++start) {
        std::vector<int> up{start};
        std::vector<bool> seen(static_cast<std::size_t>(persons.last + 1), false);
        while (!up.empty()) {
            const kw::RecordRef parents = personAt(up.back()).parents;
            up.pop_back();
            if (parents.none()) continue;
            const kw::MarriageRecord m = marriageAt(parents.value());
            for (const int p : {m.husband.value(), m.wife.value()}) {
                ASSERT_NE(p, start) << "person " << start << " is his own ancestor";
                if (!persons.holds(p) || seen[static_cast<std::size_t>(p)]) continue;
                seen[static_cast<std::size_t>(p)] = true;
                up.push_back(p);
            }
        }
    }
}

inline void ExpectSoundPlan(const CollectedPlan& plan, int firstMarriage = 1) {
    const int first = plan.firstPerson;
    auto personAt = [&](int n) { return plan.persons.at(static_cast<std::size_t>(n - first)).record; };
    auto marriageAt = [&](int m) { return plan.marriages.at(static_cast<std::size_t>(m - firstMarriage)).record; };
    ExpectNoOwnAncestor({first, first + static_cast<int>(plan.persons.size()) - 1}, personAt, marriageAt);
    ExpectSoundLinks(
        {first, first + static_cast<int>(plan.persons.size()) - 1},
        {firstMarriage, firstMarriage + static_cast<int>(plan.marriages.size()) - 1},
        [&](int n) { return plan.persons.at(static_cast<std::size_t>(n - first)).record; },
        [&](int m) { return plan.marriages.at(static_cast<std::size_t>(m - firstMarriage)).record; });
}

inline constexpr std::array<std::string_view, 5> kDataFileNames = {
    kw::kPersonFileName, kw::kMarriageFileName, kw::kMessageFileName, kw::kLocationFileName, kw::kAlphaFileName};

// Imports a GEDCOM text into a data directory, as the program does with the
// options given (the defaults: date format 1, lower-case months).
inline kw::ImportOutcome ImportText(const std::string& gedcom, const std::string& dataDir, kw::GedcomLog& log,
                                    const kw::Options& options = kw::Options()) {
    TempDir source;
    writeFile(source.file("in.ged"), gedcom);
    kw::ImportRequest request;
    request.gedcomPath = source.file("in.ged");
    request.dataDir = dataDir;
    request.options = options;
    request.dates = kw::MakeDateSettings(options.dateFormat(), options.months());
    kw::HeadlessHost host;
    return kw::ImportGedcom(request, host, log);
}

// Exports the data files of a directory; "$$" files are looked for there.
inline std::string ExportDir(const std::string& dataDir, kw::GedcomLog& log, const kw::Options& options = kw::Options()) {
    kw::HeadlessHost host;
    const kw::DosPaths paths(host, dataDir);
    kw::DataFileSet files;
    if (!files.open(paths, "", kw::RecordFile::Mode::ReadOnly)) throw std::runtime_error("no data files in " + dataDir);
    kw::ExportCounts counts;
    const kw::TextFileReader reader = [&](std::string_view name) -> std::optional<std::string> {
        const kw::ResolvedPath p = paths.resolve(name);
        if (!p.found) return std::nullopt;
        kw::WholeFile f = kw::ReadWholeFile(p.hostPath, 1 << 20);
        if (!f.ok()) return std::nullopt;
        return f.bytes;
    };
    return kw::ExportGedcom(files, {kw::MakeDateSettings(options.dateFormat(), options.months()), options}, reader,
                            log, counts);
}

// The data files of a directory, read with the record layer.
class DataFiles {
public:
    explicit DataFiles(const std::string& dir) : paths_(host_, dir) {
        if (!files.open(paths_, "", kw::RecordFile::Mode::ReadOnly)) throw std::runtime_error("no data files in " + dir);
    }
    int persons() const { return files.nextNumbers().person - 1; }
    int marriages() const { return files.nextNumbers().marriage - 1; }
    void expectSoundLinks() const {
        ExpectSoundLinks({1, persons()}, {1, marriages()}, [&](int n) { return files.readPerson(n); },
                         [&](int m) { return files.readMarriage(m); });
        ExpectNoOwnAncestor({1, persons()}, [&](int n) { return files.readPerson(n); },
                            [&](int m) { return files.readMarriage(m); });
        // The programs' own walk from a person to his family finds nothing damaged.
        for (int n = 1; n <= persons(); ++n)
            ASSERT_FALSE(kw::ReadFamilyContext(files, n, files.readPerson(n)).damaged) << "person " << n;
    }
    kw::DataFileSet files;

private:
    kw::HeadlessHost host_;
    kw::DosPaths paths_;
};

}  // namespace kwtest
