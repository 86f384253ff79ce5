// How long the alphabetical list and a word search take over a family file
// at the limit of 18,020 persons, against one read of every record of the
// data files measured in the same run. Run: build-bench/bench_lists
//
// The family is generated: couples with children, a birth place for every
// person, a message line for every fifth. The alphabetical list is the
// whole user's road: prepare ALPHA1.DTA, sort it into ALPHA2.DTA, print it
// to a disk file. The word search looks for a word found nowhere, through
// persons and marriages, so every record is read and compared.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "benchmarks/scratch_path.h"
#include "common/database/alpha_index.h"
#include "common/names_dates/names.h"
#include "kinward/kinward_state.h"
#include "kinward/reports/name_lists.h"
#include "kinward/reports/word_search.h"
#include "platform/headless_console.h"
#include "platform/whole_file.h"

namespace {

using namespace kw;
using Clock = std::chrono::steady_clock;

constexpr int kPersons = kMaxPersons;

const char* const kGiven[] = {"John", "Mary", "William", "Elizabeth", "James", "Sarah", "George", "Anna",
                              "Thomas", "Margaret", "Henry", "Emma", "Charles", "Martha", "Samuel", "Ruth"};
const char* const kSurnames[] = {"Smith", "Hollister", "Reed", "Voss", "Pruitt", "Sayre", "Denning", "Whitcomb",
                                 "Brown", "Jones", "Miller", "Davis", "Wilson", "Taylor", "Clark", "Lewis"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The five data files of a generated family, written whole.
void writeFamily(const std::string& dir) {
    std::string persons, marriages, messages, locations, keys;
    int nextMarriage = 1, nextMessage = 1, nextLocation = 1;
    for (int n = 1; n <= kPersons; ++n) {
        PersonRecord p;
        p.number = NumberText(n);
        const bool husband = n % 2 == 1;
        p.sex = husband ? 'M' : 'F';
        p.name = FitField(std::string(kGiven[(n * 7) % 16]) + " " + kGiven[(n * 3) % 16] + " " + kSurnames[(n * 5) % 16], 40);
        p.events[PersonRecord::Born].date =
            FitField(std::to_string(10 + n % 18) + "-" + kMonths[n % 12] + "-" + std::to_string(1700 + n % 300), 15);
        LocationRecord place;
        place.number = NumberText(nextLocation);
        place.owner = p.number;
        place.place = FitField("Town " + std::to_string(n % 500) + ", Ohio", 40);
        place.eventSlot = '1';
        locations += place.toBytes();
        p.events[PersonRecord::Born].place = RecordRef::to(nextLocation++);
        if (n % 5 == 0) {
            MessageRecord line;
            line.number = NumberText(nextMessage);
            line.owner = p.number;
            line.text = FitField("Letters kept by the family, volume " + std::to_string(n), 78);
            messages += line.toBytes();
            p.messages[0] = RecordRef::to(nextMessage++);
        }
        // Persons 2k - 1 and 2k marry; their children are the next couple's pair.
        const int couple = (n + 1) / 2;
        p.spouses[0] = RecordRef::to(couple);
        if (couple > 1) p.parents = RecordRef::to(couple - 1);
        persons += p.toBytes();
        keys += NameKey(p.name);
        if (!husband) {
            MarriageRecord m;
            m.number = NumberText(nextMarriage);
            m.husband = RecordRef::to(n - 1);
            m.wife = RecordRef::to(n);
            if (n + 2 <= kPersons) {
                m.children[0] = RecordRef::to(n + 1);
                m.children[1] = RecordRef::to(n + 2);
            }
            marriages += m.toBytes();
            ++nextMarriage;
        }
    }
    for (const auto& [name, bytes] : {std::pair{"FAMLFILE.DT4", &persons}, std::pair{"MARRFILE.DT4", &marriages},
                                      std::pair{"MESSFILE.DT4", &messages}, std::pair{"LOCATEFL.DT4", &locations},
                                      std::pair{"ALPHFILE.DT4", &keys}}) {
        if (const Status written = ReplaceWholeFile(dir + "/" + name, *bytes); !written) {
            std::fprintf(stderr, "cannot write %s: %s\n", name, written.reason().c_str());
            std::exit(1);
        }
    }
}

// A program state on the generated files, as the main menu would hand it on.
struct Program {
    HeadlessConsole console;
    HeadlessHost host;
    KinwardState st;

    explicit Program(const std::string& dir) : st(console, host, dir) {
        const Options options = NewOptions(true, "");
        if (!SaveOptions(options, dir + "/FOPTIONS.DT4")) std::exit(1);
        st.options = options;
        st.applyOptions();
        if (!st.reopenFiles()) std::exit(1);
        st.files.setNext(st.files.nextNumbers());
        st.index.load(st.files.alphaFile(), st.next.person - 1);
        st.output = OutputDevice(DeviceKind::DiskWithoutCodes);
    }
};

double seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The baseline: every record of the four record files read once, by number.
double readEveryRecord(const std::string& dir) {
    Program p(dir);
    const NextNumbers next = p.st.next;
    std::size_t bytes = 0;
    const double t = seconds([&] {
        for (int n = 1; n < next.person; ++n) bytes += p.st.files.readPerson(n).name.size();
        for (int n = 1; n < next.marriage; ++n) bytes += p.st.files.readMarriage(n).number.size();
        for (int n = 1; n < next.message; ++n) bytes += p.st.files.readMessage(n).text.size();
        for (int n = 1; n < next.location; ++n) bytes += p.st.files.readLocation(n).place.size();
    });
    if (bytes == 0) std::exit(1);
    return t;
}

double alphabeticalList(const std::string& dir) {
    Program p(dir);
    // Prepare with all names, create, sort; back at the list menu print
    // choice 4 into the offered file, without the date.
    p.console.script().type("3").line("").line("").line("");
    p.console.script().type("4").press(keys::Enter).line("n");
    const double t = seconds([&] { NameLists(ReportContextOf(p.st)); });
    const std::string sorted = ReadWholeFile(dir + "/ALPHA2.DTA", 64u << 20).bytes;
    if (sorted.size() != static_cast<std::size_t>(kPersons) * kWorkLineLength || p.console.keysLeft() != 0) {
        std::fprintf(stderr, "the alphabetical list did not run through\n");
        std::exit(1);
    }
    return t;
}

double wordSearch(const std::string& dir) {
    Program p(dir);
    p.console.script().press(keys::Enter).type("1").type("nowhere at all").press(keys::Enter).line("");
    const double t = seconds([&] { WordSearch(ReportContextOf(p.st)); });
    if (p.console.keysLeft() != 0) {
        std::fprintf(stderr, "the word search did not run through\n");
        std::exit(1);
    }
    return t;
}

}  // namespace

int main() {
    const std::filesystem::path dir = kwbench::ScratchPath("kw_bench_lists");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeFamily(dir.string());

    const double baseline = readEveryRecord(dir.string());
    const double alpha = alphabeticalList(dir.string());
    const double search = wordSearch(dir.string());
    std::printf("%d persons\n", kPersons);
    std::printf("one read of every record: %8.1f ms\n", baseline * 1e3);
    std::printf("alphabetical list:        %8.1f ms  (%.2f x the read)\n", alpha * 1e3, alpha / baseline);
    std::printf("word search:              %8.1f ms  (%.2f x the read)\n", search * 1e3, search / baseline);
    std::filesystem::remove_all(dir);
    return 0;
}
