// How long the check of every data file takes on the largest family the
// files may hold (18,020 persons, each with a born place, married in pairs
// with two children to every marriage): start-up runs it before the menu.
// The baseline is one read of every record of the five files.
// Run: build-bench/bench_file_check
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "benchmarks/scratch_path.h"
#include "common/database/file_check.h"
#include "common/names_dates/names.h"
#include "platform/dos_paths.h"
#include "platform/host.h"

namespace {

using namespace kw;
using Clock = std::chrono::steady_clock;

void must(const Status& s) {
    if (!s) throw std::runtime_error(s.reason());
}

// Persons 1..n: pairs married (marriage m joins persons 4m-3 and 4m-2 as
// parents of 4m-1 and 4m), each with a born place of his own.
void writeLargestFamily(const std::string& dir) {
    HeadlessHost host;
    DataFileSet files;
    must(files.open(DosPaths(host, dir), ""));
    std::string persons, marriages, locations, keys;
    for (int n = 1; n <= kMaxPersons; ++n) {
        PersonRecord p;
        p.number = NumberText(n);
        p.name = FitField("Person " + std::to_string(n) + " Smith", 40);
        p.sex = n % 2 == 1 ? 'M' : 'F';
        p.events[PersonRecord::Born].place = RecordRef::to(n);
        const int m = (n + 3) / 4;
        if (n % 4 == 1 || n % 4 == 2) p.spouses[0] = RecordRef::to(m);
        else p.parents = RecordRef::to(m);
        persons += p.toBytes();
        keys += NameKey(p.name);
        LocationRecord l;
        l.number = NumberText(n);
        l.owner = NumberText(n);
        l.place = FitField("Town " + std::to_string(n), LocationRecord::kPlaceWidth);
        l.eventSlot = '1';
        locations += l.toBytes();
    }
    for (int m = 1; 4 * m <= kMaxPersons; ++m) {
        MarriageRecord r;
        r.number = NumberText(m);
        r.husband = RecordRef::to(4 * m - 3);
        r.wife = RecordRef::to(4 * m - 2);
        r.children[0] = RecordRef::to(4 * m - 1);
        r.children[1] = RecordRef::to(4 * m);
        marriages += r.toBytes();
    }
    must(files.file(DataFile::Persons).write(0, persons));
    must(files.file(DataFile::Marriages).write(0, marriages));
    must(files.file(DataFile::Locations).write(0, locations));
    must(files.file(DataFile::Alpha).write(0, keys));
}

template <class F>
double bestMilliseconds(F&& f) {
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    const std::string dir = kwbench::ScratchPath("kw_bench_file_check").string();
    std::filesystem::create_directories(dir);
    writeLargestFamily(dir);
    HeadlessHost host;
    DataFileSet files;
    must(files.open(DosPaths(host, dir), ""));

    std::size_t sink = 0;
    const double baseline = bestMilliseconds([&] {
        const NextNumbers next = files.nextNumbers();
        for (int n = 1; n < next.person; ++n) sink += files.readPerson(n).name.size();
        for (int n = 1; n < next.marriage; ++n) sink += files.readMarriage(n).number.size();
        for (int n = 1; n < next.location; ++n) sink += files.readLocation(n).place.size();
        sink += files.alphaFile().read(0, static_cast<std::size_t>(files.alphaFile().size())).size();
    });
    int findings = 0;
    const double check = bestMilliseconds([&] { findings = static_cast<int>(CheckDataFiles(files).findings.size()); });

    std::printf("one read of every record: %8.1f ms\n", baseline);
    std::printf("check of every file:      %8.1f ms  (%.2f x the read; %d findings)\n", check, check / baseline,
                findings);
    std::filesystem::remove_all(dir);
    return sink == 0 || findings != 0 ? 1 : 0;
}
