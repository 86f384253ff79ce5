// The family website's speed: kwweb writing the whole site of royal92 (3,294
// persons) and of a family of 18,020 persons made from copies of royal92 and
// pres2020, best of a few runs each, wall-clock and processor time, and the
// most memory a run took (the whole process at its peak); beside
// it Gramps' narrated web report of royal92, when gramps is on the PATH.
// Run from the repository root:
//   build-bench/bench_web [FIXTURE-DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmarks/bench_frame.h"
#include "benchmarks/made_family.h"

namespace {

using namespace kwbench;

constexpr int kRounds = 3;
constexpr int kLargest = 18020;

struct Best {
    double ms = 1e300;
    double cpuMs = 1e300;
    long peakKb = 0;  // the largest of the runs
    std::string output;  // the last run's standard output
};

// Best of kRounds runs of program in dir; each run writes into a new folder
// (what the program finds there is its own affair: kwweb replaces its site).
Best Measure(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& dir,
             const fs::path& work) {
    Best best;
    for (int round = 0; round < kRounds; ++round) {
        const ProcessRun run = Run(program, arguments, dir, work / "run.out", work / "run.err");
        if (run.status != 0)
            Fail(program.string() + " failed:\n" + ReadAll(work / "run.out") + ReadAll(work / "run.err"));
        best.ms = std::min(best.ms, run.ms);
        best.cpuMs = std::min(best.cpuMs, run.cpuMs);
        best.peakKb = std::max(best.peakKb, run.peakKb);
        best.output = ReadAll(work / "run.out");
    }
    return best;
}

fs::path Import(const fs::path& kwgedcom, const fs::path& gedcom, const fs::path& dir, const fs::path& work) {
    fs::create_directories(dir);
    const ProcessRun run = Run(kwgedcom, {"import", gedcom.string(), dir.string()}, dir, work / "import.out",
                               work / "import.err");
    if (run.status != 0) Fail("kwgedcom import " + gedcom.string() + " failed:\n" + ReadAll(work / "import.err"));
    return dir;
}

int PersonsIn(const fs::path& dir) {
    return static_cast<int>(fs::file_size(dir / "FAMLFILE.DT4") / 230);
}

void Row(const char* what, int persons, const Best& best, double limitMs) {
    std::printf("%-34s %7d %10.0f %10.0f %10ld   %s\n", what, persons, best.ms, best.cpuMs, best.peakKb,
                limitMs <= 0 ? "" : (best.ms < limitMs ? "under the limit" : "OVER the limit"));
}

int Bench(const std::vector<std::string>& arguments) {
    const fs::path kwweb = BuiltProgram("kwweb");
    const fs::path kwgedcom = BuiltProgram("kwgedcom");
    const fs::path fixtures = FixtureDir(arguments.empty() ? fs::path() : fs::path(arguments[0]));
    RequireAll({kwweb, kwgedcom, fixtures / "royal92.ged", fixtures / "pres2020.ged"});
    const WorkDirectory scratch("kw_bench_web", false);
    const fs::path& work = scratch.path();

    const fs::path royal = Import(kwgedcom, fixtures / "royal92.ged", work / "royal92", work);
    const fs::path presidents = Import(kwgedcom, fixtures / "pres2020.ged", work / "pres2020", work);
    const std::vector<std::vector<GedcomRecord>> sources = {RecordsOf(ReadAll(fixtures / "royal92.ged")),
                                                            RecordsOf(ReadAll(fixtures / "pres2020.ged"))};
    const fs::path largeGedcom = work / "large.ged";
    WriteAll(largeGedcom, MadeFamily(sources, {PersonsIn(royal), PersonsIn(presidents)}, kLargest));
    const fs::path large = Import(kwgedcom, largeGedcom, work / "large", work);

    // Wall-clock time is what the limits speak of; on a machine busy with
    // other work it grows well past the processor time, hence the load.
    std::printf("kwweb: the whole website, best of %d runs (load average %s)\n", kRounds,
                ReadAll("/proc/loadavg").substr(0, 14).c_str());
    std::printf("%-34s %7s %10s %10s %10s\n", "family", "persons", "wall ms", "cpu ms", "peak KB");
    const Best royalSite = Measure(kwweb, {royal.string(), (work / "royal92-site").string()}, royal, work);
    Row("royal92", PersonsIn(royal), royalSite, 1000);
    const Best largeSite = Measure(kwweb, {large.string(), (work / "large-site").string()}, large, work);
    Row("copies of royal92 and pres2020", PersonsIn(large), largeSite, 5000);
    std::printf("  %s", largeSite.output.c_str());

    if (std::system("command -v gramps >/dev/null 2>&1") != 0) {
        std::printf("Gramps' web report: gramps is not installed (Debian package gramps), not measured\n");
        return 0;
    }
    // Gramps keeps its family trees in a folder of its own: one made for the run.
    const fs::path grampsHome = work / "gramps-home";
    fs::create_directories(grampsHome);
    setenv("GRAMPSHOME", grampsHome.c_str(), 1);
    const fs::path gramps = "/usr/bin/gramps";
    const ProcessRun made = Run(gramps, {"-y", "-C", "royal92", "-i", (fixtures / "royal92.ged").string()}, work,
                                work / "gramps.out", work / "gramps.err");
    if (made.status != 0) {
        std::printf("Gramps' web report: the import failed, not measured\n%s", ReadAll(work / "gramps.err").c_str());
        return 0;
    }
    const Best grampsSite = Measure(
        gramps, {"-y", "-O", "royal92", "-a", "report", "-p", "name=navwebpage,target=" + (work / "gramps-site").string()},
        work, work);
    Row("royal92, Gramps' narrated web site", PersonsIn(royal), grampsSite, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return kwbench::BenchMain("bench_web", argc, argv, Bench); }
