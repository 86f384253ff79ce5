// How long the family group sheets take for every family of a family file
// of a few thousand persons, printed to a disk file, against one read of
// every record of the data files, measured in the same run.
// Run: build-bench/bench_group_sheets
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/names_dates/fixed_text.h"
#include "common/settings/options.h"
#include "kinward/kinward_state.h"
#include "kinward/reports/group_sheets.h"
#include "platform/headless_console.h"
#include "platform/host.h"

namespace {

using namespace kw;
// Processor time of this process (user and system): on a machine shared
// with other work it varies far less than the time on the wall.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

constexpr int kFounderCouples = 150;
constexpr int kChildrenPerCouple = 4;
constexpr int kGenerations = 5;

double Seconds(Clock::time_point since) { return Clock::now() - since; }

// Generated families: founder couples, each with four children; the sons
// of one couple marry the daughters of the next, generation after
// generation. Every person has a birth date and place, every fifth a
// message line, every marriage a date and place.
class FamilyWriter {
public:
    explicit FamilyWriter(DataFileSet& files) : files_(files) {}

    int person(const std::string& name, char sex, int year, int parentsMarriage) {
        PersonRecord p;
        p.name = FitField(name, 40);
        p.sex = sex;
        p.events[PersonRecord::Born].date = FitField("12 Mar " + std::to_string(year), 15);
        p.parents = parentsMarriage ? RecordRef::to(parentsMarriage) : RecordRef();
        p.occupation = FitField(sex == 'M' ? "Farmer" : "Weaver", 25);
        std::array<EventPlace, PersonRecord::kEvents> places;
        places[PersonRecord::Born] = {FitField("Parish of St. Mary, County Durham", 40), FitField("", 5)};
        const int n = files_.savePerson(0, p, places).number;
        if (n % 5 == 0) {
            std::array<std::string, PersonRecord::kMessageSlots> lines;
            lines.fill(std::string(78, ' '));
            lines[0] = FitField("*Named in the parish register with both parents", 78);
            static_cast<void>(files_.saveMessageLines(p, lines));
            static_cast<void>(files_.writePerson(n, p));
        }
        return n;
    }

    int marry(int husband, int wife, int year) {
        MarriageRecord rec;
        rec.husband = RecordRef::to(husband);
        rec.wife = RecordRef::to(wife);
        rec.events[MarriageRecord::Married].date = FitField(std::to_string(year), 15);
        std::array<EventPlace, MarriageRecord::kEvents> places;
        places[MarriageRecord::Married] = {FitField("Durham Cathedral", 40), FitField("", 5)};
        const int m = files_.saveMarriage(0, rec, places).number;
        for (int spouse : {husband, wife}) {
            PersonRecord p = files_.readPerson(spouse);
            p.spouses[0] = RecordRef::to(m);
            static_cast<void>(files_.writePerson(spouse, p));
        }
        return m;
    }

    void addChild(int m, std::size_t slot, int child) {
        MarriageRecord rec = files_.readMarriage(m);
        rec.children[slot] = RecordRef::to(child);
        static_cast<void>(files_.writeMarriage(m, rec));
    }

    int persons() const { return files_.next().person - 1; }

private:
    DataFileSet& files_;
};

void WriteFamilies(DataFileSet& files) {
    FamilyWriter w(files);
    std::vector<int> couples;
    for (int i = 0; i < kFounderCouples; ++i) {
        const int husband = w.person("Adam Founder" + std::to_string(i), 'M', 1700, 0);
        const int wife = w.person("Eve Founder" + std::to_string(i), 'F', 1702, 0);
        couples.push_back(w.marry(husband, wife, 1720));
    }
    for (int g = 1; g < kGenerations; ++g) {
        std::vector<int> sons, daughters;
        for (int m : couples) {
            for (int c = 0; c < kChildrenPerCouple; ++c) {
                const char sex = c % 2 == 0 ? 'M' : 'F';
                const int child = w.person((sex == 'M' ? "John Child" : "Mary Child") + std::to_string(m) + "x" +
                                               std::to_string(c),
                                           sex, 1720 + 25 * g, m);
                w.addChild(m, static_cast<std::size_t>(c), child);
                (sex == 'M' ? sons : daughters).push_back(child);
            }
        }
        couples.clear();
        // Half the children marry within the file, so the file grows slowly.
        for (std::size_t i = 0; i + 1 < sons.size() && couples.size() < kFounderCouples; i += 2)
            couples.push_back(w.marry(sons[i], daughters[i + 1], 1745 + 25 * g));
    }
    std::printf("family file: %d persons\n", w.persons());
}

// One read of every record of the four record files.
double ReadEverything(const DataFileSet& files) {
    const NextNumbers next = files.nextNumbers();
    const auto start = Clock::now();
    std::size_t bytes = 0;
    for (int n = 1; n < next.person; ++n) bytes += files.readPerson(n).name.size();
    for (int n = 1; n < next.marriage; ++n) bytes += files.readMarriage(n).number.size();
    for (int n = 1; n < next.message; ++n) bytes += files.readMessage(n).text.size();
    for (int n = 1; n < next.location; ++n) bytes += files.readLocation(n).place.size();
    const double t = Seconds(start);
    if (bytes == 0) std::printf("nothing read\n");
    return t;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/kw_bench_sheetsXXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return 1;
    HeadlessConsole console;
    HeadlessHost host;
    KinwardState st(console, host, dir);
    st.options = NewOptions(true, "");
    static_cast<void>(SaveOptions(st.options, std::string(dir) + "/FOPTIONS.DT4"));
    st.applyOptions();
    if (!st.reopenFiles()) return 1;
    WriteFamilies(st.files);
    if (!st.reopenFiles()) return 1;
    st.files.setNext(st.files.nextNumbers());

    // The read is short; take the best of several.
    double read = 1e9;
    for (int i = 0; i < 9; ++i) read = std::min(read, ReadEverything(st.files));

    // Group sheets, one per marriage, for everyone in the file; the best of
    // five runs, each to a new file.
    st.output = OutputDevice(DeviceKind::DiskWithCodes);
    double sheets = 1e9;
    std::uintmax_t size = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "SHEETS" + std::to_string(i) + ".TXT";
        KeyScript& keys = console.script();
        keys.press(keys::Esc).line(name).press(keys::F1);
        keys.line("R").type("1").press(keys::Enter).press(keys::Enter);
        const auto start = Clock::now();
        GroupSheets(ReportContextOf(st));
        sheets = std::min(sheets, Seconds(start));
        size = std::filesystem::file_size(std::string(dir) + "/" + name);
    }

    std::printf("processor time, the best of several runs\n");
    std::printf("read every record once: %.4f s\n", read);
    std::printf("group sheets for every family: %.4f s (%ju bytes)\n", sheets, size);
    std::printf("ratio: %.2f\n", sheets / read);
    std::filesystem::remove_all(dir);
    return 0;
}
