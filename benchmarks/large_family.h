#pragma once
// A large family for the report benchmarks, written straight into the data
// files of a program state: the descendants of one couple over six
// generations (five children to each couple, every child with children
// married), about 4,700 persons with birth places, marriage places and
// message lines. Also the baseline both benchmarks measure against, one
// read of every record of the data files, and the median of timings.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmarks/scratch_path.h"
#include "common/names_dates/names.h"
#include "common/settings/options.h"
#include "kwreport/kwreport_state.h"
#include "kwreport/report_context.h"
#include "platform/headless_console.h"

namespace kwbench {


using namespace kw;
using Clock = std::chrono::steady_clock;

constexpr int kChildren = 5;
constexpr int kGenerations = 6;

inline void Must(const Status& s) {
    if (!s) throw std::runtime_error(s.reason());
}

// The family, written straight into the data files.
class FamilyWriter {
public:
    explicit FamilyWriter(KwReportState& st) : st_(st) {}

    int person(const std::string& name, char sex, int born) {
        PersonRecord p;
        p.name = FitField(name, kNameLength);
        p.sex = sex;
        p.events[PersonRecord::Born].date = FitField(std::to_string(born), 15);
        std::array<EventPlace, PersonRecord::kEvents> places{};
        places[PersonRecord::Born].place = "Town " + std::to_string(st_.files.next().person % 97);
        const FileResult saved = st_.files.savePerson(0, p, places);
        Must(saved.status);
        if (saved.number % 3 == 0) {
            std::array<std::string, PersonRecord::kMessageSlots> lines{};
            lines[0] = "Remembered for a long life in " + places[PersonRecord::Born].place + ".";
            Must(st_.files.saveMessageLines(p, lines).status);
            Must(st_.files.writePerson(saved.number, p));
        }
        return saved.number;
    }

    void marry(int husband, int wife, const std::vector<int>& children) {
        MarriageRecord m;
        const int number = st_.files.next().marriage;
        m.number = NumberText(number);
        m.husband = RecordRef::to(husband);
        m.wife = RecordRef::to(wife);
        for (std::size_t i = 0; i < children.size(); ++i) m.children[i] = RecordRef::to(children[i]);
        std::array<EventPlace, MarriageRecord::kEvents> places{};
        places[MarriageRecord::Married].place = "Church " + std::to_string(number % 13);
        Must(st_.files.saveMarriage(0, m, places).status);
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
};

// One read of every record of the five data files.
inline double ReadEverything(const KwReportState& st) {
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

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A report program state over the large family in a fresh directory under
// the system's temporary one (scratch_path.h), output going to a disk file
// with codes.
struct LargeFamily {
    explicit LargeFamily(const std::string& name) : dir(ScratchPath(name)), st(console, host, Fresh(dir)) {
        st.options = NewOptions(true, "");
        Must(SaveOptions(st.options, (dir / "FOPTIONS.DT4").string()));
        st.applyOptions();
        st.lineEnd = ReportLineEnd(st.options.lineEnd());
        st.defaultOutputName = ReportOutputFileName(host.date);
        st.output = OutputDevice(kKwreportDevices, DeviceKind::DiskWithCodes);
        Must(st.reopenFiles());
        FamilyWriter family(st);
        family.descendant(1, 1700, "");
        st.files.setNext(st.files.nextNumbers());
        Must(st.index.rebuild(st.files.personFile(), st.files.alphaFile(), st.next.person - 1, {}));
    }
    ~LargeFamily() { std::filesystem::remove_all(dir); }

    static std::string Fresh(const std::filesystem::path& dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    std::string output() const { return (dir / "10DEC26.TXT").string(); }
    // What a report is given, as the menu gives it.
    KwReportContext report() { return ReportContextOf(st); }

    std::filesystem::path dir;
    HeadlessConsole console;
    HeadlessHost host;
    KwReportState st;
};

}  // namespace kwbench
