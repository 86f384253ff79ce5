// How long the descendant report takes over a family of several thousand
// persons: the root's whole descent with relationships computed, written to
// a disk file without printer codes. It is set beside one read of every
// record of the data files, timed in the same run.
// Run: build-bench/bench_descendant_report
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmarks/scratch_path.h"
#include "common/names_dates/names.h"
#include "kinward/kinward_state.h"
#include "kinward/reports/descendant_report.h"
#include "platform/headless_console.h"
#include "platform/host.h"

namespace {

using namespace kw;

// Processor time of this program so far, and time on the clock, in milliseconds.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One timing in both measures.
struct Timing {
    double cpu = 0;
    double wall = 0;
};

// Times f in both measures.
template <class F>
Timing Timed(F f) {
    const double cpu = CpuMs();
    const double wall = WallMs();
    f();
    return {CpuMs() - cpu, WallMs() - wall};
}

constexpr int kGenerationsBelowRoot = 7;
constexpr int kChildrenEach = 3;
// The machine may be shared: each figure is the best of many runs, in
// processor time (the system's work on the program's behalf included).
constexpr int kRuns = 15;

struct Family {
    std::vector<PersonRecord> persons;
    std::vector<MarriageRecord> marriages;
    int deepest = 0;  // the last person of the deepest generation
};

int AddPerson(Family& f, const std::string& name, char sex, int year) {
    PersonRecord p;
    const int n = static_cast<int>(f.persons.size()) + 1;
    p.number = NumberText(n);
    p.name = FitField(name, kNameLength);
    p.sex = sex;
    p.events[PersonRecord::Born].date = FitField("14-Mar-" + std::to_string(year), 15);
    if (year < 1900) p.events[PersonRecord::Died].date = FitField("02-Nov-" + std::to_string(year + 70), 15);
    f.persons.push_back(p);
    return n;
}

// Each descendant above the deepest generation marries an outsider and has
// three children: 3,280 descendants and 1,093 spouses.
Family Generate() {
    Family f;
    struct Open {
        int person;
        int depth;
    };
    std::deque<Open> open{{AddPerson(f, "Josiah Ezra Hollister", 'M', 1700), 0}};
    while (!open.empty()) {
        const Open p = open.front();
        open.pop_front();
        if (p.depth == kGenerationsBelowRoot) {
            f.deepest = p.person;
            continue;
        }
        const int year = 1700 + 25 * (p.depth + 1);
        const bool man = f.persons[static_cast<std::size_t>(p.person - 1)].sex == 'M';
        const int spouse = AddPerson(f, man ? "Abigail Ruth Denning" : "Samuel Reed Whitcomb", man ? 'F' : 'M', year - 25);
        MarriageRecord m;
        const int number = static_cast<int>(f.marriages.size()) + 1;
        m.number = NumberText(number);
        m.husband = RecordRef::to(man ? p.person : spouse);
        m.wife = RecordRef::to(man ? spouse : p.person);
        m.events[MarriageRecord::Married].date = FitField("10-Sep-" + std::to_string(year - 5), 15);
        for (int c = 0; c < kChildrenEach; ++c) {
            const int child = AddPerson(f, "Child " + std::to_string(c + 1) + " Hollister", c % 2 ? 'F' : 'M', year);
            f.persons[static_cast<std::size_t>(child - 1)].parents = RecordRef::to(number);
            m.children[static_cast<std::size_t>(c)] = RecordRef::to(child);
            open.push_back({child, p.depth + 1});
        }
        f.persons[static_cast<std::size_t>(p.person - 1)].spouses[0] = RecordRef::to(number);
        f.persons[static_cast<std::size_t>(spouse - 1)].spouses[0] = RecordRef::to(number);
        f.marriages.push_back(m);
    }
    return f;
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFamily(const std::filesystem::path& dir, const Family& f) {
    std::string people, keys, families;
    for (const auto& p : f.persons) {
        people += p.toBytes();
        keys += NameKey(p.name);
    }
    for (const auto& m : f.marriages) families += m.toBytes();
    WriteWhole(dir / "FAMLFILE.DT4", people);
    WriteWhole(dir / "ALPHFILE.DT4", keys);
    WriteWhole(dir / "MARRFILE.DT4", families);
    if (!SaveOptions(NewOptions(true, ""), (dir / "FOPTIONS.DT4").string()))
        throw std::runtime_error("cannot write the options");
}

// The baseline: every record of the data files read once.
Timing ReadEveryRecord(KinwardState& st) {
    std::size_t touched = 0;
    const Timing t = Timed([&] {
        const NextNumbers next = st.files.nextNumbers();
        for (int n = 1; n < next.person; ++n) touched += st.files.readPerson(n).name.size();
        for (int n = 1; n < next.marriage; ++n) touched += st.files.readMarriage(n).number.size();
        for (int n = 1; n < next.message; ++n) touched += st.files.readMessage(n).text.size();
        for (int n = 1; n < next.location; ++n) touched += st.files.readLocation(n).place.size();
    });
    if (touched == 0) throw std::runtime_error("no records were read");
    return t;
}

// The report as a user runs it: the root, relationships to the deepest
// person, every other answer as offered, a disk file without codes.
Timing RunReport(KinwardState& st, HeadlessConsole& console, const std::filesystem::path& dir, int compared) {
    std::filesystem::remove(dir / "OUT.TXT");
    KeyScript& keys = console.script();
    keys.line("1").press(keys::Enter, 7).type("Y").line(std::to_string(compared)).press(keys::Enter, 2);
    keys.press(keys::Esc).line("OUT.TXT");
    const Timing t = Timed([&] { DescendantReport(ReportContextOf(st)); });
    if (console.keysLeft() != 0 || std::filesystem::file_size(dir / "OUT.TXT") == 0)
        throw std::runtime_error("the report did not run as scripted");
    return t;
}

}  // namespace

int main() {
    try {
        const std::filesystem::path dir = kwbench::ScratchPath("kw_bench_descendants");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const Family family = Generate();
        WriteFamily(dir, family);

        HeadlessConsole console;
        HeadlessHost host;
        KinwardState st(console, host, dir.string());
        st.options = NewOptions(true, "");
        st.applyOptions();
        if (!st.reopenFiles()) throw std::runtime_error("cannot open the data files");
        st.files.setNext(st.files.nextNumbers());
        st.index.load(st.files.alphaFile(), st.next.person - 1);
        st.output.select(OutputDevice::Kind::DiskWithoutCodes);

        Timing read{1e9, 1e9}, report{1e9, 1e9};
        for (int run = 0; run < kRuns; ++run) {
            const Timing r = ReadEveryRecord(st);
            const Timing d = RunReport(st, console, dir, family.deepest);
            read = {std::min(read.cpu, r.cpu), std::min(read.wall, r.wall)};
            report = {std::min(report.cpu, d.cpu), std::min(report.wall, d.wall)};
        }
        const auto outline = std::filesystem::file_size(dir / "OUT.TXT");
        std::printf("family: %zu persons, %zu marriages; outline %ju bytes\n", family.persons.size(),
                    family.marriages.size(), static_cast<std::uintmax_t>(outline));
        std::printf("comparison person: #%d, the last one the search meets\n", family.deepest);
        std::printf("one read of every record: %.2f ms processor, %.2f ms clock (best of %d)\n", read.cpu, read.wall,
                    kRuns);
        std::printf("descendant report, relationships on, disk without codes: %.2f ms processor, %.2f ms clock\n",
                    report.cpu, report.wall);
        std::printf("ratio: %.2f processor, %.2f clock (target: within 3)\n", report.cpu / read.cpu,
                    report.wall / read.wall);
        std::filesystem::remove_all(dir);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_descendant_report: %s\n", e.what());
        return 1;
    }
}
