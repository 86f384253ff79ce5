// How long a GEDCOM import takes: each real file of the test fixtures and a
// made-up file of 18,000 persons (near the limit of 18,020), each imported
// into an empty data directory. The baseline, measured in the same run, is
// reading and parsing the file alone (read, character set, lines and tree).
// The import's time is also given as processor time: the rest is waiting,
// mostly for the disk to take the files before they are put in place. Beside
// the time stands the most heap memory the import held at once, as this
// program's own operator new counts it, and that peak as a multiple of the
// file's size; a file of 72,000 persons shows what refusing one over the
// limit takes.
// Run: build-bench/bench_gedcom_import [FIXTURE-DIR]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "benchmarks/bench_frame.h"
#include "kwgedcom/character_sets.h"
#include "kwgedcom/gedcom_import.h"
#include "kwgedcom/gedcom_lines.h"
#include "platform/host.h"
#include "platform/whole_file.h"

// The heap this program holds, counted by its own operator new and delete.
namespace heap {
std::size_t live = 0;
std::size_t peak = 0;
void Taken(void* p) {
    live += malloc_usable_size(p);
    peak = std::max(peak, live);
}
void Given(void* p) { live -= malloc_usable_size(p); }
}  // namespace heap

void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    heap::Taken(p);
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    heap::Given(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Families of husband, wife and one child, each person with dates and
// places and every tenth with a note: 18,000 persons for 6,000 families.
std::string MadeFamilies(int families) {
    std::string g = "0 HEAD\n1 CHAR UTF-8\n";
    for (int f = 1; f <= families; ++f) {
        const int h = 3 * f - 2, w = 3 * f - 1, c = 3 * f;
        const std::string fam = "@F" + std::to_string(f) + "@";
        auto person = [&](int n, const char* given, char sex, int year, const std::string& link) {
            g += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME " + given + " /Surname" + std::to_string(f % 700) +
                 "/\n1 SEX " + sex + "\n1 BIRT\n2 DATE " + std::to_string(1 + n % 28) + " MAR " + std::to_string(year) +
                 "\n2 PLAC Town " + std::to_string(n % 500) + ", County, State\n1 DEAT\n2 DATE ABT " +
                 std::to_string(year + 70) + "\n" + link + "\n";
            if (n % 10 == 0) g += "1 NOTE A note on person " + std::to_string(n) + "\n2 CONT and a second line\n";
        };
        person(h, "John Adam", 'M', 1800 + f % 100, "1 FAMS " + fam);
        person(w, "Mary Ann", 'F', 1802 + f % 100, "1 FAMS " + fam);
        person(c, "Peter", 'M', 1830 + f % 100, "1 FAMC " + fam);
        g += "0 " + fam + " FAM\n1 HUSB @I" + std::to_string(h) + "@\n1 WIFE @I" + std::to_string(w) +
             "@\n1 MARR\n2 DATE 1825\n2 PLAC Church\n1 CHIL @I" + std::to_string(c) + "@\n";
    }
    return g + "0 TRLR\n";
}

struct Timing {
    double best = 1e300;
    void take(Clock::duration d) { best = std::min(best, Milliseconds(d)); }
};

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The import of a file into an empty data directory, kRounds times; one
// that is to be refused must be, and one that is not must be done.
void Measure(const std::string& name, const fs::path& file, const fs::path& work, bool refused = false) {
    kw::HeadlessHost host;
    Timing parse, import, importCpu;
    std::size_t peak = 0;
    std::size_t persons = 0;
    std::size_t bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        const kw::WholeFile read = kw::ReadWholeFile(file.string(), kw::kLargestGedcomFile);
        const kw::CharacterSetChoice choice = kw::DetectCharacterSet(read.bytes);
        kw::DecodedText decoded = kw::DecodeToUtf8(read.bytes, choice);
        const kw::GedcomFile scanned = kw::GedcomFile::scan(std::move(decoded.utf8));
        parse.take(Clock::now() - start);
        bytes = read.bytes.size();
        if (scanned.records().empty()) std::printf("(no records)\n");
    }
    for (int round = 0; round < kRounds; ++round) {
        const fs::path dir = work / (name + std::to_string(round));
        fs::create_directories(dir);
        kw::ImportRequest request;
        request.gedcomPath = file.string();
        request.dataDir = dir.string();
        request.dates = kw::MakeDateSettings(1, 1);
        const std::size_t before = heap::live;
        heap::peak = heap::live;
        kw::ImportOutcome outcome;
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        {
            kw::GedcomLog log;
            outcome = kw::ImportGedcom(request, host, log);
        }
        import.take(Clock::now() - start);
        importCpu.best = std::min(importCpu.best, 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        peak = std::max(peak, heap::peak - before);
        if (outcome.ok() == refused) {
            std::printf("%s: import %s: %s\n", name.c_str(), refused ? "not refused" : "failed",
                        outcome.status.reason().c_str());
            std::exit(1);
        }
        persons = static_cast<std::size_t>(outcome.filePersons + outcome.addedSpouses);
        fs::remove_all(dir);
    }
    std::printf("%-24s %9zu bytes %6zu persons   read+parse %7.2f ms   %s %8.2f ms (processor %7.2f ms)   "
                "ratio %5.1f   peak heap %6.1f MB = %4.1f x the file\n",
                name.c_str(), bytes, persons, parse.best, refused ? "refusal" : "import ", import.best, importCpu.best,
                import.best / parse.best, Megabytes(peak), static_cast<double>(peak) / static_cast<double>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path fixtures = kwbench::FixtureDir(argc > 1 ? fs::path(argv[1]) : fs::path());
    const fs::path work = kwbench::ScratchPath("kw_bench_gedcom");
    fs::create_directories(work);
    std::printf("GEDCOM import, best of %d runs each, into an empty data directory\n", kRounds);
    for (const char* name : {"royal92.ged", "pres2020.ged", "gramps_example.ged"}) {
        if (!fs::exists(fixtures / name)) {
            std::printf("%s not found in %s (give the fixture directory as the argument)\n", name, fixtures.c_str());
            return 1;
        }
        Measure(name, fixtures / name, work);
    }
    const fs::path made = work / "near_limit.ged";
    std::ofstream(made, std::ios::binary) << MadeFamilies(6000);
    Measure("18,000 persons (made)", made, work);
    const fs::path over = work / "over_limit.ged";
    std::ofstream(over, std::ios::binary) << MadeFamilies(24000);
    Measure("72,000 persons (refused)", over, work, true);
    fs::remove_all(work);
    return 0;
}
