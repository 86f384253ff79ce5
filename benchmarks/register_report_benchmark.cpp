// How long the register report takes over a large family (large_family.h),
// written to a disk file with page numbers and followed by its sorted name
// index, against one read of every record of the data files measured in the
// same run. Run: build-bench/bench_register_report
#include <cstdio>

#include "benchmarks/large_family.h"
#include "kwreport/register_report.h"

namespace {

using namespace kwbench;
using namespace kw;

constexpr int kRuns = 15;

// The report of person 1 to a disk file with codes, every question answered
// with its default (57 lines a page, page numbers), then the index written,
// sorted and printed in two columns.
double RegisterWithIndex(LargeFamily& f) {
    std::filesystem::remove(f.output());
    KeyScript& keys = f.console.script();
    keys.press(keys::Enter).line("1").press(keys::Enter, 16);
    keys.line("Y").press(keys::Enter).type("R");
    const auto start = Clock::now();
    RegisterReport(f.report());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (f.console.keysLeft() != 0 || std::filesystem::file_size(f.output()) == 0)
        throw std::runtime_error("the report did not run as scripted");
    return seconds;
}

}  // namespace

int main() {
    LargeFamily family("kw_bench_register");
    // The median of several runs of each, taken in turns, so that other work
    // on the machine weighs on both alike.
    std::vector<double> reads, reports;
    for (int run = 0; run < kRuns; ++run) {
        reads.push_back(ReadEverything(family.st));
        reports.push_back(RegisterWithIndex(family));
    }
    const double read = Median(reads);
    const double report = Median(reports);
    std::printf("persons %d, marriages %d, index lines %zu\n", family.st.next.person - 1, family.st.next.marriage - 1,
                static_cast<std::size_t>(std::filesystem::file_size(family.dir / "KWINDEX2.DTA") / 37));
    std::printf("one read of every record   %8.2f ms\n", read * 1000);
    std::printf("register report with index %8.2f ms  (%.2fx the read)\n", report * 1000, report / read);
    return 0;
}
