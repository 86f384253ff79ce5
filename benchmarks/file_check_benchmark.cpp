// How long the check of every data file takes on the largest family the
// files may hold (18,020 persons, each with a born place, married in pairs
// with two children to every marriage): start-up runs it before the menu,
// or, when the files are the bytes its last clean check found sound, only
// reads them once for their hash, or, when they are the very files that
// check saw, unchanged since, reads none of them. The floor is one plain
// read of the five files' bytes; one read of every record, taken apart into
// its fields, is beside it.
// Run: build-bench/bench_file_check
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "benchmarks/bench_frame.h"
#include "benchmarks/scratch_path.h"
#include "common/database/file_check.h"
#include "common/database/remembered_check.h"
#include "common/names_dates/names.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "platform/real_host.h"

namespace {

using namespace kw;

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

// Processor time, the best of several runs: on a machine others share, the
// least disturbed run is the truest.
template <class F>
double bestMilliseconds(F&& f) {
    double best = 1e300;
    for (int i = 0; i < 9; ++i) {
        const double start = kwbench::ProcessCpuMilliseconds();
        f();
        best = std::min(best, kwbench::ProcessCpuMilliseconds() - start);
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
    const double plain = bestMilliseconds([&] {
        for (std::size_t f = 0; f < kDataFiles; ++f) {
            const RecordFile& file = files.file(static_cast<DataFile>(f));
            sink += file.read(0, static_cast<std::size_t>(file.size())).size();
        }
    });
    const double records = bestMilliseconds([&] {
        const NextNumbers next = files.nextNumbers();
        for (int n = 1; n < next.person; ++n) sink += files.readPerson(n).name.size();
        for (int n = 1; n < next.marriage; ++n) sink += files.readMarriage(n).number.size();
        for (int n = 1; n < next.location; ++n) sink += files.readLocation(n).place.size();
        sink += files.alphaFile().read(0, static_cast<std::size_t>(files.alphaFile().size())).size();
    });
    int findings = 0;
    const double check = bestMilliseconds([&] { findings = static_cast<int>(CheckDataFiles(files).findings.size()); });
    const std::string record = dir + "/" + std::string(kCheckRecordFileName);
    // A record whose check began before the files were last changed (the
    // epoch): every file is racy and hashed, and the record written again.
    CheckDataFilesAtStartUp(files, record, 0);
    const double hashed = bestMilliseconds(
        [&] { findings += static_cast<int>(CheckDataFilesAtStartUp(files, record, 0).findings.size()); });
    // Once the files are older than the margin, a check that begins now is
    // written down, and the starts after it read no file.
    std::this_thread::sleep_for(std::chrono::nanoseconds(kRacyMarginNs) + std::chrono::milliseconds(100));
    const RealHost clock;
    CheckDataFilesAtStartUp(files, record, clock.nowNs());
    const double unchanged = bestMilliseconds(
        [&] { findings += static_cast<int>(CheckDataFilesAtStartUp(files, record, clock.nowNs()).findings.size()); });

    std::printf("one plain read of the five files: %8.2f ms\n", plain);
    std::printf("one read of every record:         %8.2f ms  (%.2f x the plain read)\n", records, records / plain);
    std::printf("whole check of every file:        %8.2f ms  (%.2f x the plain read; %d findings)\n", check,
                check / plain, findings);
    std::printf("start-up's check, files hashed:   %8.2f ms  (%.2f x the plain read)\n", hashed, hashed / plain);
    std::printf("start-up's check, files unchanged:%8.2f ms  (%.2f x the plain read)\n", unchanged, unchanged / plain);
    std::filesystem::remove_all(dir);
    return sink == 0 || findings != 0 ? 1 : 0;
}
