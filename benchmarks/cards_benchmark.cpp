// How long 3 by 5 cards take for every descendant of the root of a large
// family (large_family.h), written to a disk file with codes, against one
// read of every record of the data files measured in the same run.
// Run: build-bench/bench_cards
#include <cstdio>

#include "benchmarks/large_family.h"
#include "kwreport/cards.h"

namespace {

using namespace kwbench;
using namespace kw;

constexpr int kRuns = 15;

// The module with its defaults (no margin, no code numbers, no references),
// then "D" for the descendants of person 1, then the prompt left empty.
double DescendantCards(LargeFamily& f) {
    std::filesystem::remove(f.output());
    KeyScript& keys = f.console.script();
    keys.press(keys::Enter).line("").press(keys::Enter, 2).line("D").line("1").press(keys::Enter);
    const auto start = Clock::now();
    ThreeByFiveCards(f.report());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (f.console.keysLeft() != 0 || std::filesystem::file_size(f.output()) == 0)
        throw std::runtime_error("the cards did not run as scripted");
    return seconds;
}

}  // namespace

int main() {
    LargeFamily family("kw_bench_cards");
    std::vector<double> reads, cards;
    for (int run = 0; run < kRuns; ++run) {
        reads.push_back(ReadEverything(family.st));
        cards.push_back(DescendantCards(family));
    }
    const double read = Median(reads);
    const double all = Median(cards);
    std::printf("persons %d, marriages %d, cards file %zu bytes\n", family.st.next.person - 1,
                family.st.next.marriage - 1, static_cast<std::size_t>(std::filesystem::file_size(family.output())));
    std::printf("one read of every record   %8.2f ms\n", read * 1000);
    std::printf("cards for every descendant %8.2f ms  (%.2fx the read)\n", all * 1000, all / read);
    return 0;
}
