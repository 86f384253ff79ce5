// How long a name search takes in a full index: 18,020 persons, the most the
// person file may hold. Run: build/bench_find_by_name
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "benchmarks/scratch_path.h"
#include "common/database/alpha_index.h"
#include "common/names_dates/names.h"
#include "platform/record_file.h"

namespace {

using namespace kw;

// A surname of five letters that differs for every number.
std::string surnameOf(int n) {
    std::string s(5, 'A');
    for (int i = 4; i >= 0; --i, n /= 26) s[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
    return s;
}

// A full index in memory; the keys are written to a scratch file as the
// program would write them.
AlphaIndex& fullIndex() {
    static AlphaIndex index = [] {
        AlphaIndex idx;
        RecordFile file;
        const std::string path = kwbench::ScratchPath("kw_bench_alphfile.dt4").string();
        if (!file.open(path) || !file.truncate(0)) throw std::runtime_error("cannot write " + path);
        idx.load(file, 0);
        for (int n = 1; n <= AlphaIndex::kCapacity; ++n) {
            std::string name = "Mary " + surnameOf(n);
            if (Status stored = idx.put(n, NameKey(name), file); !stored) throw std::runtime_error(path + ": " + stored.reason());
        }
        // The searches read the index in memory only.
        file.close();
        std::filesystem::remove(path);
        return idx;
    }();
    return index;
}

void WholeIndexWithoutAMatch(benchmark::State& state) {
    AlphaIndex& index = fullIndex();
    const std::string key = SearchKey("Nobody Atall");
    for (auto _ : state) benchmark::DoNotOptimize(FindByName(index, key, 1));
}
BENCHMARK(WholeIndexWithoutAMatch);

void LastPersonOfTheIndex(benchmark::State& state) {
    AlphaIndex& index = fullIndex();
    const std::string key = SearchKey("Mary " + surnameOf(AlphaIndex::kCapacity));
    for (auto _ : state) benchmark::DoNotOptimize(FindByName(index, key, 1));
}
BENCHMARK(LastPersonOfTheIndex);

}  // namespace

BENCHMARK_MAIN();
