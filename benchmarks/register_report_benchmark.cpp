// How long the register report takes over a large family: the descendants of
// one couple over six generations (five children to each couple, every child
// with children married), about 4,700 persons with birth places and message
// lines, written to a disk file with page numbers and followed by its sorted
// name index. The baseline, measured in the same run, is one read of every
// record of the data files. Run: build-bench/bench_register_report
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/names_dates/names.h"
#include "common/settings/options.h"
#include "kwreport/kwreport_state.h"
#include "kwreport/register_report.h"
#include "platform/headless_console.h"

namespace {

using namespace kw;
using Clock = std::chrono::steady_clock;

constexpr int kChildren = 5;
constexpr int kGenerations = 6;
constexpr int kRuns = 15;

void Must(const Status& s) {
    if (!s) throw std::runtime_error(s.reason());
}

// The family, written straight into the data files.
class FamilyWriter {
public:
    explicit FamilyWriter(KwReportState& st) : st_(st), next_(st.files.nextNumbers()) {}

    int person(const std::string& name, char sex, int born) {
        PersonRecord p;
        p.name = FitField(name, kNameLength);
        p.sex = sex;
        p.events[PersonRecord::Born].date = FitField(std::to_string(born), 15);
        std::array<EventPlace, PersonRecord::kEvents> places{};
        places[PersonRecord::Born].place = "Town " + std::to_string(next_.person % 97);
        const FileResult saved = st_.files.savePerson(0, p, places, next_);
        Must(saved.status);
        if (saved.number % 3 == 0) {
            std::array<std::string, PersonRecord::kMessageSlots> lines{};
            lines[0] = "Remembered for a long life in " + places[PersonRecord::Born].place + ".";
            Must(st_.files.saveMessageLines(p, lines, next_).status);
            Must(st_.files.writePerson(saved.number, p));
        }
        return saved.number;
    }

    void marry(int husband, int wife, const std::vector<int>& children) {
        MarriageRecord m;
        const int number = next_.marriage++;
        m.number = NumberText(number);
        m.husband = RecordRef::to(husband);
        m.wife = RecordRef::to(wife);
        for (std::size_t i = 0; i < children.size(); ++i) m.children[i] = RecordRef::to(children[i]);
        std::array<EventPlace, MarriageRecord::kEvents> places{};
        places[MarriageRecord::Married].place = "Church " + std::to_string(number % 13);
        Must(st_.files.saveMarriage(number, m, places, next_).status);
        for (int n : {husband, wife}) link(n, [&](PersonRecord& p) {
                for (auto& slot : p.spouses)
                    if (slot.none()) {
                        slot = RecordRef::to(number);
                        break;
                    }
            });
        for (int c : children) link(c, [&](PersonRecord& p) { p.parents = RecordRef::to(number); });
    }

    // A descendant and, below the last generation, his wife and children.
    int descendant(int generation, int born, const std::string& line) {
        const int self = person("Child" + line + " Benchmark", 'M', born);
        if (generation < kGenerations) {
            const int wife = person("Wife" + line + " Other", 'F', born + 2);
            std::vector<int> children;
            for (int i = 1; i <= kChildren; ++i)
                children.push_back(descendant(generation + 1, born + 25 + i, line + std::to_string(i)));
            marry(self, wife, children);
        }
        return self;
    }

private:
    void link(int n, const std::function<void(PersonRecord&)>& change) {
        PersonRecord p = st_.files.readPerson(n);
        change(p);
        Must(st_.files.writePerson(n, p));
    }

    KwReportState& st_;
    NextNumbers next_;
};

// One read of every record of the five data files.
double ReadEverything(const KwReportState& st) {
    const auto start = Clock::now();
    std::size_t bytes = 0;
    const NextNumbers n = st.files.nextNumbers();
    for (int i = 1; i < n.person; ++i) bytes += st.files.readPerson(i).name.size();
    for (int i = 1; i < n.marriage; ++i) bytes += st.files.readMarriage(i).number.size();
    for (int i = 1; i < n.message; ++i) bytes += st.files.readMessage(i).text.size();
    for (int i = 1; i < n.location; ++i) bytes += st.files.readLocation(i).place.size();
    for (int i = 1; i < n.person; ++i) bytes += st.files.alphaFile().readRecord(i, kAlphaRecordLength).size();
    if (bytes == 0) throw std::runtime_error("nothing read");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The report of person 1 to a disk file with codes, every question answered
// with its default (57 lines a page, page numbers), then the index written,
// sorted and printed in two columns.
double RegisterWithIndex(KwReportState& st, HeadlessConsole& console, const std::string& output) {
    std::filesystem::remove(output);
    KeyScript& keys = console.script();
    keys.press(keys::Enter).line("1").press(keys::Enter, 16);
    keys.line("Y").press(keys::Enter).type("R");
    const auto start = Clock::now();
    RegisterReport(st);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (console.keysLeft() != 0 || std::filesystem::file_size(output) == 0)
        throw std::runtime_error("the report did not run as scripted");
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kw_bench_register";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    HeadlessConsole console;
    HeadlessHost host;
    KwReportState st(console, host, dir.string());
    st.options = NewOptions(true, "");
    Must(SaveOptions(st.options, (dir / "FOPTIONS.DT4").string()));
    st.applyOptions();
    st.lineEnd = ReportLineEnd(st.options.lineEnd());
    st.defaultOutputName = ReportOutputFileName(host.date);
    st.output = OutputDevice(kKwreportDevices, DeviceKind::DiskWithCodes);
    Must(st.reopenFiles());

    FamilyWriter family(st);
    family.descendant(1, 1700, "");
    st.next = st.files.nextNumbers();
    Must(st.index.rebuild(st.files.personFile(), st.files.alphaFile(), st.next.person - 1, {}));

    // The median of several runs of each, taken in turns, so that other work
    // on the machine weighs on both alike.
    std::vector<double> reads, reports;
    for (int run = 0; run < kRuns; ++run) {
        reads.push_back(ReadEverything(st));
        reports.push_back(RegisterWithIndex(st, console, (dir / "10DEC26.TXT").string()));
    }
    const double read = Median(reads);
    const double report = Median(reports);
    std::printf("persons %d, marriages %d, index lines %zu\n", st.next.person - 1, st.next.marriage - 1,
                static_cast<std::size_t>(std::filesystem::file_size(dir / "KWINDEX2.DTA") / 37));
    std::printf("one read of every record   %8.2f ms\n", read * 1000);
    std::printf("register report with index %8.2f ms  (%.2fx the read)\n", report * 1000, report / read);
    std::filesystem::remove_all(dir);
    return 0;
}
