// Every report on real families and on families up to the limit of 18,020
// persons, each run as a user would script it: the built kinward or kwreport
// started with --keys (the scripts are in benchmarks/keys), its report
// written to a disk file without printer codes (kwreport's disk with tabs).
//
// The families: each GEDCOM file of the test data imported with kwgedcom,
// and families of 4,505, 9,010 and 18,020 persons made from copies of those
// files with their records renamed (the same every time).
//
// A report's time is the run with the report less the run of the same
// program that only starts and shows the menu, best of a few runs each; its ratio is to one plain
// read of the five data files' bytes, measured in the same run. Peak memory
// is the whole process's. Run from the repository root:
//   build-bench/bench_reports [--keep] [--lifelines] [FIXTURE-DIR]
// --keep leaves the families and the outputs in the temporary directory;
// --lifelines runs only the comparison with LifeLines.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/bench_frame.h"
#include "benchmarks/made_family.h"
#include "common/database/data_file_set.h"
#include "common/database/family_links.h"
#include "common/database/remembered_check.h"
#include "common/settings/options.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "platform/whole_file.h"

namespace {

using namespace kwbench;
namespace fs = std::filesystem;

// The runs beside LifeLines, whose reports take up to seconds.
constexpr int kRounds = 3;
// The table's runs take a few milliseconds and each report is reckoned less
// the start-up: more runs, so that one run slowed by other work on the
// machine weighs less.
constexpr int kTableRounds = 9;
// The sizes the growth of each report is followed over: a quarter, a half
// and the whole of the limit.
constexpr int kGrowthSizes[] = {kw::kMaxPersons / 4, kw::kMaxPersons / 2, kw::kMaxPersons};
constexpr const char* kGedcomFiles[] = {"royal92.ged", "pres2020.ged"};

struct Tools {
    fs::path kinward;
    fs::path kwreport;
    fs::path kwgedcom;
    fs::path plainRead;  // the plain read as a process of its own
    fs::path keys;      // benchmarks/keys
    fs::path fixtures;  // the GEDCOM files
    fs::path work;      // scratch space, removed at the end
    std::optional<fs::path> valgrind;  // counts instructions, when installed
};

std::optional<fs::path> OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return std::nullopt;
}

// --- The families ---

struct Family {
    std::string name;
    fs::path dir;
    int persons = 0;
    // The persons the walking reports start from: the one with the most
    // descendants, the one with the most ancestors.
    int descendantsRoot = 1;
    int ancestorsRoot = 1;
};

int PersonsIn(const fs::path& dir) {
    std::error_code ec;
    const auto bytes = fs::file_size(dir / kw::kPersonFileName, ec);
    return ec ? 0 : kw::RecordCount(bytes, static_cast<int>(kw::PersonRecord::kLength));
}

// How many descendants (or ancestors) each person has within the 21
// generations a descendant report prints, counted along every line of
// descent, so a person reached twice counts twice: enough to find the person
// with the most, and cheap (each person once per generation).
class LineCounts {
public:
    static constexpr int kGenerations = 21;

    LineCounts(const kw::DataFileSet& files, int persons) : files_(files), persons_(persons) { reset(); }

    double descendants(int n, int generations = kGenerations) {
        return memo(n, generations, [&] {
            double sum = 0;
            for (const int m : kw::MarriagesOf(files_.readPerson(n)))
                for (const int child : kw::ChildrenOf(files_.readMarriage(m))) sum += 1 + descendants(child, generations - 1);
            return sum;
        });
    }
    double ancestors(int n, int generations = kGenerations) {
        return memo(n, generations, [&] {
            double sum = 0;
            const kw::MarriageRecord parents = files_.readMarriage(files_.readPerson(n).parents.value());
            for (const int parent : {parents.husband.value(), parents.wife.value()})
                if (parent > 0) sum += 1 + ancestors(parent, generations - 1);
            return sum;
        });
    }
    void reset() { counts_.assign(static_cast<std::size_t>((kGenerations + 1) * (persons_ + 1)), kUnknown); }

private:
    // The count of person n over the generations, worked out once.
    template <typename Count>
    double memo(int n, int generations, Count count) {
        if (n < 1 || n > persons_ || generations < 1) return 0;
        double& c = counts_[static_cast<std::size_t>(generations * (persons_ + 1) + n)];
        if (c == kUnknown) c = std::min(count(), 1e300);
        return c;
    }
    static constexpr double kUnknown = -1;
    const kw::DataFileSet& files_;
    int persons_;
    std::vector<double> counts_;
};

void FindRoots(Family& family) {
    kw::HeadlessHost host;
    kw::DosPaths paths(host, family.dir.string());
    kw::DataFileSet files;
    if (!files.open(paths, "")) Fail("cannot open the data files of " + family.name);
    LineCounts lines(files, family.persons);
    double most = -1;
    for (int n = 1; n <= family.persons; ++n)
        if (const double d = lines.descendants(n); d > most) most = d, family.descendantsRoot = n;
    lines.reset();
    most = -1;
    for (int n = 1; n <= family.persons; ++n)
        if (const double a = lines.ancestors(n); a > most) most = a, family.ancestorsRoot = n;
}

// A program directory with the options of a new colour set-up and its data
// files imported from a GEDCOM file.
Family Import(const Tools& tools, const std::string& name, const fs::path& gedcom) {
    Family family{name, tools.work / name, 0};
    fs::create_directories(family.dir);
    if (!kw::SaveOptions(kw::NewOptions(true, ""), (family.dir / "FOPTIONS.DT4").string()))
        Fail("cannot write the options in " + family.dir.string());
    const ProcessRun run = Run(tools.kwgedcom, {"import", gedcom.string()}, family.dir, tools.work / "import.out",
                               tools.work / "import.err");
    if (run.status != 0) Fail("kwgedcom import " + gedcom.string() + " failed:\n" + ReadAll(tools.work / "import.err"));
    family.persons = PersonsIn(family.dir);
    FindRoots(family);
    return family;
}

// --- Measures ---

// Wall-clock and processor time of one thing measured.
struct Time {
    double ms = 1e300;
    double cpuMs = 1e300;
    void keepBest(double wall, double cpu) {
        ms = std::min(ms, wall);
        cpuMs = std::min(cpuMs, cpu);
    }
};

// One plain read of the five data files' bytes, whole: the least any look
// at every byte can cost.
Time PlainRead(const Family& family) {
    Time best;
    std::size_t seen = 0;
    for (int round = 0; round < 9; ++round) {
        const auto start = Clock::now();
        const double cpu = ProcessCpuMilliseconds();
        for (const std::string_view name : {kw::kPersonFileName, kw::kMarriageFileName, kw::kMessageFileName,
                                            kw::kLocationFileName, kw::kAlphaFileName})
            seen += ReadAll(family.dir / name).size();
        best.keepBest(Milliseconds(Clock::now() - start), ProcessCpuMilliseconds() - cpu);
    }
    if (seen == 0 && family.persons > 0) Fail("nothing read");
    return best;
}

// The same read by a process of its own, linked as the programs are: the
// least a program that looks at every byte can cost, its own start
// included. Best of more runs than the others, being so short.
Time PlainReadProcess(const Tools& tools, const Family& family) {
    std::vector<std::string> paths;
    for (const std::string_view name : {kw::kPersonFileName, kw::kMarriageFileName, kw::kMessageFileName,
                                        kw::kLocationFileName, kw::kAlphaFileName})
        paths.push_back((family.dir / name).string());
    Time best;
    for (int round = 0; round < 3 * kTableRounds; ++round) {
        const ProcessRun run = Run(tools.plainRead, paths, family.dir, tools.work / "read.out", tools.work / "read.err");
        if (run.status != 0) Fail("the plain read of " + family.name + " failed");
        best.keepBest(run.ms, run.cpuMs);
    }
    return best;
}

// One read of every record of the five data files, as the programs read
// them: each record by its number, taken apart into its fields.
Time ReadEveryRecord(const Family& family) {
    kw::HeadlessHost host;
    kw::DosPaths paths(host, family.dir.string());
    kw::DataFileSet files;
    if (!files.open(paths, "")) Fail("cannot open the data files of " + family.name);
    const kw::NextNumbers next = files.nextNumbers();
    const int keys = files.alphaRecordCount();
    Time best;
    std::size_t seen = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        const double cpu = ProcessCpuMilliseconds();
        for (int n = 1; n < next.person; ++n) seen += files.readPerson(n).name.size();
        for (int n = 1; n < next.marriage; ++n) seen += files.readMarriage(n).number.size();
        for (int n = 1; n < next.message; ++n) seen += files.readMessage(n).text.size();
        for (int n = 1; n < next.location; ++n) seen += files.readLocation(n).place.size();
        for (int n = 1; n <= keys; ++n) seen += files.alphaFile().readRecord(n, kw::kAlphaRecordLength).size();
        best.keepBest(Milliseconds(Clock::now() - start), ProcessCpuMilliseconds() - cpu);
    }
    if (seen == 0 && next.person > 1) Fail("nothing read");
    return best;
}

// A report as the benchmark runs it: the program, its keys and how to count
// the persons its output prints.
enum class Program { Kinward, KwReport };
enum class Root { None, Descendants, Ancestors };

// Counts the persons a report printed, from its output and the family's
// directory.
using PersonCount = std::function<int(const std::string& output, const fs::path& dir)>;

struct Report {
    std::string name;
    Program program;
    std::string keys;    // file name in benchmarks/keys
    std::string output;  // the disk file the keys name
    PersonCount persons;
    Root root = Root::None;  // the person typed where the keys say @ROOT@
};

// The files a paged report of the report program leaves for its index:
// removed before each run, so an index that was not made is never counted.
constexpr const char* kIndexWorkFiles[] = {"KWINDEX1.DTA", "KWINDEX2.DTA"};

const fs::path& ProgramPath(const Tools& tools, Program program) {
    return program == Program::Kinward ? tools.kinward : tools.kwreport;
}

struct Measured {
    Time time;
    long peakKb = 0;
    int persons = 0;
    std::size_t bytes = 0;
};

// The key script of benchmarks/keys with @ROOT@ given the person's number, in
// the work folder.
fs::path ScriptFor(const Tools& tools, const std::string& keys, int root) {
    std::string script = ReadAll(tools.keys / keys);
    for (std::size_t at; (at = script.find("@ROOT@")) != std::string::npos;) script.replace(at, 6, std::to_string(root));
    const fs::path scriptFile = tools.work / keys;
    WriteAll(scriptFile, script);
    return scriptFile;
}

// One run of a key script in the family's directory, by the command under
// when one is given (valgrind). The keys end at the menu (both programs show
// the count of names there), so a run that worked ran out of keys there; any
// other run fails the benchmark. With wholeCheck, the record of the last
// clean check is removed first, as a change to the files would make it
// useless: start-up then checks the files whole. Standard error is left in
// the work folder's run.err.
ProcessRun RunScript(const Tools& tools, Program program, const Family& family, const fs::path& script,
                     const std::string& output, bool wholeCheck, const std::vector<std::string>& under = {}) {
    if (!output.empty()) fs::remove(family.dir / output);
    for (const char* file : kIndexWorkFiles) fs::remove(family.dir / file);
    if (wholeCheck) fs::remove(family.dir / kw::kCheckRecordFileName);
    const fs::path screen = tools.work / "screen.txt";
    fs::path command = ProgramPath(tools, program);
    std::vector<std::string> arguments{"--keys", script.string(), "--screen"};
    if (!under.empty()) {
        arguments.insert(arguments.begin(), command.string());
        arguments.insert(arguments.begin(), under.begin() + 1, under.end());
        command = under.front();
    }
    const ProcessRun run = Run(command, arguments, family.dir, screen, tools.work / "run.err");
    const std::string shown = ReadAll(screen);
    if (run.status != 3 || shown.find("names in file") == std::string::npos)
        Fail(script.filename().string() + " on " + family.name + " did not end at the menu (status " +
             std::to_string(run.status) + "):\n" + ReadAll(tools.work / "run.err") + shown);
    return run;
}

// The best of a few runs of a key script.
Measured RunKeys(const Tools& tools, Program program, const Family& family, const std::string& keys,
                 const std::string& output, int root = 0, int rounds = kRounds, bool wholeCheck = false) {
    const fs::path script = ScriptFor(tools, keys, root);
    Measured best;
    for (int round = 0; round < rounds; ++round) {
        const ProcessRun run = RunScript(tools, program, family, script, output, wholeCheck);
        best.time.keepBest(run.ms, run.cpuMs);
        best.peakKb = std::max(best.peakKb, run.peakKb);
    }
    if (!output.empty()) best.bytes = fs::file_size(family.dir / output);
    return best;
}

// The instructions one run of a key script executes, as valgrind's
// callgrind counts them: unlike times, the same on every run, so a report's
// growth shows apart from the machine's other work.
double Instructions(const Tools& tools, Program program, const Family& family, const std::string& keys,
                    const std::string& output, int root = 0) {
    RunScript(tools, program, family, ScriptFor(tools, keys, root), output, false,
              {tools.valgrind->string(), "--tool=callgrind", "--callgrind-out-file=/dev/null"});
    const std::string said = ReadAll(tools.work / "run.err");
    const std::size_t at = said.find("Collected : ");
    if (at == std::string::npos) Fail("valgrind gave no count of instructions:\n" + said);
    return std::strtod(said.c_str() + at + 12, nullptr);
}

// Counts the lines of a report that print a person: those the pattern matches.
PersonCount LinesLike(const char* pattern) {
    return [line = std::regex(pattern)](const std::string& text, const fs::path&) {
        int count = 0;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            if (std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(at),
                                  text.begin() + static_cast<std::ptrdiff_t>(end), line))
                ++count;
            at = end + 1;
        }
        return count;
    };
}

// Counts the persons a report names by "#number", each once.
int NumbersAfterHash(const std::string& text, const fs::path&) {
    static const std::regex number(R"(#(\d+))");
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        seen.insert((*it)[1]);
    return static_cast<int>(seen.size());
}

// Counts the persons a paged report of the report program printed: the
// lines of the sorted index that follows it, one per person who appeared.
int IndexedPersons(const std::string&, const fs::path& dir) {
    std::error_code ec;
    const auto bytes = fs::file_size(dir / "KWINDEX2.DTA", ec);
    if (ec || bytes == 0) Fail("no index was made in " + dir.string());
    return static_cast<int>(bytes / 37);
}

// The reports, as the keys in benchmarks/keys run them.
const std::vector<Report>& Reports() {
    static const std::vector<Report> reports = {
        {"names, number order (N 1)", Program::Kinward, "names_number.keys", "NUMBERS.TXT",
         LinesLike(R"(^ {5}\d+ )")},
        {"names, alphabetical (N 3 4)", Program::Kinward, "names_alphabetical.keys", "ALPHA.TXT",
         LinesLike(R"(^ {5}.{41}\d)")},
        {"birthday list (N 6 7)", Program::Kinward, "birthdays.keys", "BIRTHDAY.TXT", LinesLike(R"(^ {5}..  \S)")},
        {"custom report (N 2)", Program::Kinward, "custom_report.keys", "CUSTOM.TXT", LinesLike(R"(^\d+ )")},
        {"ahnentafel (L)", Program::Kinward, "ahnentafel.keys", "AHNENTAFEL.TXT", LinesLike(R"(^ {5}\d+ )"),
         Root::Ancestors},
        {"word search (W)", Program::Kinward, "word_search.keys", "WORDS.TXT", LinesLike(R"(^\d+ )")},
        {"descendants (D)", Program::Kinward, "descendants.keys", "DESCEND.TXT", NumbersAfterHash, Root::Descendants},
        {"tree of descendants (T)", Program::Kinward, "tree.keys", "TREE.TXT", NumbersAfterHash, Root::Descendants},
        {"register + index (kwr R)", Program::KwReport, "register.keys", "REGISTER.TXT", IndexedPersons,
         Root::Descendants},
        {"indented + index (kwr I)", Program::KwReport, "indented.keys", "INDENTED.TXT", IndexedPersons,
         Root::Descendants},
        // Each card prints its person's birth place once, on a line of its own.
        {"3 by 5 cards, all (kwr 3)", Program::KwReport, "cards.keys", "CARDS.TXT", LinesLike(R"(^pb\. )")},
    };
    return reports;
}

// The person a walking report starts from in the family; 0 for the others.
int RootIn(const Report& report, const Family& family) {
    return report.root == Root::Descendants ? family.descendantsRoot
           : report.root == Root::Ancestors ? family.ancestorsRoot
                                            : 0;
}

struct Row {
    const Report* report;
    const Family* family;
    Measured measured;
    Time net;  // less start-up to the menu
    double instructions = 0;  // less start-up's; 0 when not counted
};

struct FamilyTimes {
    Time plainRead;         // the ratios' base
    Time plainReadProcess;  // the base of the ratios of whole processes
    Time baseline;   // every record read and taken apart
    std::map<Program, Measured> startUp;  // each program's start-up to its menu
    Measured wholeCheckStartUp;           // kinward's, the files checked whole
};

const char* StartUpName(Program program) {
    return program == Program::Kinward ? "(kinward start-up to menu)" : "(kwreport start-up to menu)";
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

void PrintTable(const std::vector<Row>& rows, const std::vector<Family>& families,
                const std::map<std::string, FamilyTimes>& times) {
    std::printf("\n%-28s %-13s %7s %9s %9s %9s %7s %7s %7s %7s\n", "report", "family", "persons", "bytes", "time ms",
                "cpu ms", "peak MB", "ratio", "cpu r.", "proc r.");
    for (const Row& r : rows) {
        const FamilyTimes& t = times.at(r.family->name);
        std::printf("%-28s %-13s %7d %9zu %9.2f %9.2f %7.1f %7.2f %7.2f %7.2f\n", r.report->name.c_str(),
                    r.family->name.c_str(), r.measured.persons, r.measured.bytes, r.net.ms, r.net.cpuMs,
                    r.measured.peakKb / 1024.0, Ratio(r.net.ms, t.plainRead.ms), Ratio(r.net.cpuMs, t.plainRead.cpuMs),
                    Ratio(r.measured.time.cpuMs, t.plainReadProcess.cpuMs));
    }
    for (const Family& f : families) {
        const FamilyTimes& t = times.at(f.name);
        const Time& base = t.plainRead;
        // A line of a whole process: its ratio to the plain read's process
        // too. Those of work done inside this one have none.
        const auto line = [&](const char* what, const Time& time, const char* peak, bool process) {
            std::printf("%-28s %-13s %7s %9s %9.2f %9.2f %7s %7.2f %7.2f ", what, f.name.c_str(), "", "", time.ms,
                        time.cpuMs, peak, Ratio(time.ms, base.ms), Ratio(time.cpuMs, base.cpuMs));
            if (process) std::printf("%7.2f\n", Ratio(time.cpuMs, t.plainReadProcess.cpuMs));
            else std::printf("%7s\n", "");
        };
        line("(plain read of the 5 files)", base, "", false);
        line("(plain read, own process)", t.plainReadProcess, "", true);
        line("(read every record once)", t.baseline, "", false);
        for (const auto& [program, startUp] : t.startUp) {
            char peak[16];
            std::snprintf(peak, sizeof peak, "%.1f", startUp.peakKb / 1024.0);
            line(StartUpName(program), startUp.time, peak, true);
        }
        char peak[16];
        std::snprintf(peak, sizeof peak, "%.1f", t.wholeCheckStartUp.peakKb / 1024.0);
        line("(kinward start, whole check)", t.wholeCheckStartUp.time, peak, true);
    }
}

// Counts the instructions of each report on the made families, less those
// of its program's start-up to the menu.
void CountInstructions(const Tools& tools, std::vector<Row>& rows) {
    std::map<std::pair<const Family*, Program>, double> startUp;
    for (Row& row : rows) {
        const Family& family = *row.family;
        if (!family.name.starts_with("copies-")) continue;
        const Report& report = *row.report;
        auto [it, first] = startUp.try_emplace({&family, report.program}, 0.0);
        if (first) it->second = Instructions(tools, report.program, family, "start.keys", "");
        const int root = RootIn(report, family);
        row.instructions =
            std::max(0.0, Instructions(tools, report.program, family, report.keys, report.output, root) - it->second);
    }
}

// A report's rows on the made families, smallest first; empty unless it
// ran on each.
std::vector<const Row*> GrowthRows(const std::vector<Row>& rows, const Report& report) {
    std::vector<const Row*> at;
    for (const Row& r : rows)
        if (r.report == &report && r.family->name.starts_with("copies-")) at.push_back(&r);
    if (at.size() != std::size(kGrowthSizes)) at.clear();
    return at;
}

// The most a report's cost may grow from the smallest made family to the
// largest: as the persons it prints times the log of the family's size.
double AllowedGrowth(const std::vector<const Row*>& at) {
    const auto bound = [](const Row& r) {
        return std::max(r.measured.persons, 1) * std::log(static_cast<double>(std::max(r.family->persons, 2)));
    };
    return bound(*at.back()) / bound(*at.front());
}

void PrintGrowthHeading(const char* title, const char* columns) {
    std::printf("\n%s\n%-28s", title, "report");
    for (const int size : kGrowthSizes) {
        std::string name("copies-");
        name += std::to_string(size);
        std::printf(" %25s", name.c_str());
    }
    std::printf("   largest / smallest: %s\n", columns);
}

// How each report's cost grows over the made families, beside the most it
// may grow: in time, and in instructions, which other work on the machine
// does not move.
void PrintGrowth(const std::vector<Row>& rows, bool counted) {
    PrintGrowthHeading("Growth over the made families: time ms (cpu ms) / persons printed",
                       "time, cpu, bound (persons x log family size)");
    for (const Report& report : Reports()) {
        const std::vector<const Row*> at = GrowthRows(rows, report);
        if (at.empty()) continue;
        std::printf("%-28s", report.name.c_str());
        for (const Row* r : at) std::printf(" %8.2f (%6.2f) / %6d", r->net.ms, r->net.cpuMs, r->measured.persons);
        const double allowed = AllowedGrowth(at);
        std::printf("   %6.2f, ", Ratio(at.back()->net.ms, at.front()->net.ms));
        // With no processor time left on the smallest family after its
        // start-up, there is nothing to grow from.
        if (at.front()->net.cpuMs <= 0) {
            std::printf("%6s, %6.2f  n/a\n", "n/a", allowed);
            continue;
        }
        const double cpuGrowth = at.back()->net.cpuMs / at.front()->net.cpuMs;
        std::printf("%6.2f, %6.2f  %s\n", cpuGrowth, allowed, cpuGrowth <= allowed ? "within" : "over");
    }
    if (!counted) {
        std::printf("\nvalgrind is not installed, so instructions are not counted. To count them:\n"
                    "  sudo apt-get install valgrind\n");
        return;
    }
    PrintGrowthHeading("Growth in millions of instructions (valgrind's count, less start-up's) / persons printed",
                       "instructions, bound");
    for (const Report& report : Reports()) {
        const std::vector<const Row*> at = GrowthRows(rows, report);
        if (at.empty()) continue;
        std::printf("%-28s", report.name.c_str());
        for (const Row* r : at) std::printf(" %16.2f / %6d", r->instructions / 1e6, r->measured.persons);
        const double allowed = AllowedGrowth(at);
        if (at.front()->instructions <= 0) {
            std::printf("   %6s, %6.2f  n/a\n", "n/a", allowed);
            continue;
        }
        const double growth = at.back()->instructions / at.front()->instructions;
        std::printf("   %6.2f, %6.2f  %s\n", growth, allowed, growth <= allowed ? "within" : "over");
    }
}

// --- LifeLines beside kinward on the same families ---
//
// LifeLines (Debian lifelines, its report programs in lifelines-reports) is
// the fastest genealogy program this machine runs. Each family goes to it
// as kwgedcom exports it, so its person In is kinward's person n; llines
// imports it as a user would (its utilities menu, in a terminal of its
// own), its start is llines opening the family to its main menu and
// quitting, and each report is its own report program run by llexec with
// the answers a user would type. Each pair is run in turn, kinward then
// LifeLines, the best of a few rounds of each kept; times are processor
// time of the whole process, start included on both sides.

// A report of LifeLines that runs longer is stopped and told as such.
constexpr int kLifeLinesCpuSeconds = 60;

struct LifeLines {
    fs::path llines;
    fs::path llexec;
    fs::path reports;  // the report programs
};

std::optional<LifeLines> FindLifeLines() {
    const std::optional<fs::path> llines = OnPath("llines");
    const std::optional<fs::path> llexec = OnPath("llexec");
    const fs::path reports = "/usr/share/lifelines";
    if (!llines || !llexec || !fs::exists(reports / "pdesc.ll")) return std::nullopt;
    return LifeLines{*llines, *llexec, reports};
}

// The text a terminal program wrote, without its control sequences.
std::string PlainText(std::string_view written) {
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\x1b') {
            text += written[i];
            continue;
        }
        if (i + 1 < written.size() && written[i + 1] == '[') {
            i += 2;
            while (i < written.size() && !(written[i] >= '@' && written[i] <= '~')) ++i;
        } else if (i + 1 < written.size() && (written[i + 1] == '(' || written[i + 1] == ')')) {
            i += 2;
        } else {
            ++i;
        }
    }
    return text;
}

// A program in a terminal of its own, 80 by 25, answered as a user would:
// each answer typed once the screen shows what it answers.
class Terminal {
public:
    Terminal(const std::vector<std::string>& words, const fs::path& dir) : name_(words.front()) {
        std::vector<std::string> copies = words;
        std::vector<char*> argv;
        for (std::string& w : copies) argv.push_back(w.data());
        argv.push_back(nullptr);
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ < 0) Fail("cannot start " + name_ + " in a terminal");
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm", 1);
            Followed::allow();
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        followed_.emplace(pid_);
    }
    ~Terminal() {
        if (pid_ > 0 && followed_ && !followed_->ended(false)) {
            ::kill(pid_, SIGKILL);
            followed_->ended(true);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Waits until the screen shows one of the texts (read since the last
    // answer); gives which.
    std::size_t waitFor(const std::vector<std::string_view>& texts) {
        const auto deadline = Clock::now() + std::chrono::minutes(10);
        for (;;) {
            const std::string shown = PlainText(written_);
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (shown.find(texts[i]) != std::string::npos) return i;
            if (Clock::now() > deadline || !readSome(200))
                Fail(name_ + " did not show \"" + std::string(texts.front()) + "\":\n" + shown.substr(shown.size() - std::min<std::size_t>(shown.size(), 2000)));
        }
    }
    void type(std::string_view keys) {
        written_.clear();
        if (::write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) Fail("cannot type to " + name_);
    }
    // Types q until the program has ended: its processor time and peak memory.
    ProcessRun quit() {
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (Clock::now() < deadline) {
            type("q");
            for (int i = 0; i < 5; ++i) {
                readSome(100);
                if (const std::optional<ProcessRun> run = followed_->ended(false)) return *run;
            }
        }
        Fail(name_ + " did not quit:\n" + PlainText(written_));
    }

private:
    // What the program writes within ms milliseconds; false once it has
    // closed its terminal.
    bool readSome(int ms) {
        if (followed_->ended(false)) return false;
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0) return true;
        char buffer[65536];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        written_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    std::string name_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::optional<Followed> followed_;
    std::string written_;
};

// The family imported into a new LifeLines database beside its data files.
fs::path ImportIntoLifeLines(const Tools& tools, const LifeLines& ll, const Family& family) {
    const fs::path gedcom = tools.work / (family.name + "-export.ged");
    const ProcessRun exported = Run(tools.kwgedcom, {"export", gedcom.string()}, family.dir, tools.work / "export.out",
                                    tools.work / "export.err");
    if (exported.status != 0) Fail("kwgedcom export of " + family.name + " failed:\n" + ReadAll(tools.work / "export.err"));
    const fs::path db = tools.work / (family.name + "-lifelines");
    Terminal t({ll.llines.string(), db.string()}, tools.work);
    t.waitFor({"create a database"});
    t.type("y");
    t.waitFor({"Main Menu"});
    t.type("u");
    t.waitFor({"What utility"});
    t.type("r");
    t.waitFor({"enter file name"});
    // Its field takes a short name only: the file is in its directory.
    t.type(gedcom.filename().string() + "\r");
    for (;;) {
        const std::size_t shown = t.waitFor({"Import time", "Enter codeset", "Use original keys", "Strike any key"});
        if (shown == 0) break;
        t.type(shown == 1 ? "*\r" : shown == 2 ? "y" : " ");
    }
    t.type(" ");
    if (t.quit().status != 0) Fail("llines did not end well after importing " + family.name);
    return db;
}

// llines opening the family to its main menu, and quitting.
ProcessRun LifeLinesStart(const Tools& tools, const LifeLines& ll, const fs::path& db) {
    Terminal t({ll.llines.string(), db.string()}, tools.work);
    t.waitFor({"Main Menu"});
    return t.quit();
}

// A report program of LifeLines and kinward's report it stands beside.
struct Counterpart {
    const char* keys;    // kinward's report, by its keys
    const char* script;  // LifeLines' report program
    // The answers typed to it, the output file's name last.
    std::string (*answers)(const Family& family);
    const char* note = "";  // what differs from kinward's report, shown in its row
};

std::string Key(int person) { return "I" + std::to_string(person) + "\n"; }

const std::vector<Counterpart>& Counterparts() {
    static const std::vector<Counterpart> pairs = {
        // 17 generations where kinward's report follows 21: pdesc indents
        // each generation 4 columns in a page of 78, and from the 18th on a
        // long name leaves its line wrapping no column, so it recurses until
        // its stack runs out (a segmentation fault, on royal92 as well).
        {"descendants.keys", "pdesc.ll", [](const Family& f) { return Key(f.descendantsRoot) + "17\n"; },
         ", 17 generations (kw 21)"},
        // 0: all generations (its most, 20), tree style, no family indices, no stepchildren.
        {"tree.keys", "desc-tree.ll", [](const Family& f) { return Key(f.descendantsRoot) + "0\n0\n0\n0\n"; }},
        {"register.keys", "register1.ll", [](const Family& f) { return Key(f.descendantsRoot); }},
        {"names_alphabetical.keys", "index1.ll", [](const Family&) { return std::string(); }},
        // Every generation it finds.
        {"ahnentafel.keys", "ahnentafel.ll", [](const Family& f) { return Key(f.ancestorsRoot); }},
    };
    return pairs;
}

const Report& ReportWithKeys(const std::string& keys) {
    for (const Report& r : Reports())
        if (r.keys == keys) return r;
    Fail("no report runs " + keys);
}

void CompareWithLifeLines(const Tools& tools, const std::vector<Family>& families) {
    const std::optional<LifeLines> ll = FindLifeLines();
    std::printf("\nBeside LifeLines: ");
    if (!ll) {
        std::printf("LifeLines is not installed, so this comparison is left out. To include it:\n"
                    "  sudo apt-get install lifelines lifelines-reports\n");
        return;
    }
    std::printf("processor time of the whole process (start included on both sides), best of %d\n"
                "runs taken in turn; kinward's start-up is that of files its last clean check found as they are.\n",
                kRounds);
    std::printf("%-28s %-13s %9s %7s %9s %7s %7s  %s\n", "work", "family", "kw cpu ms", "kw MB", "LL cpu ms", "LL MB",
                "kw/LL", "LifeLines");
    for (const Family& family : families) {
        if (family.name != "royal92" && family.name != "copies-18020") continue;
        const fs::path db = ImportIntoLifeLines(tools, *ll, family);
        const auto print = [&](const std::string& work, const Measured& kw, const ProcessRun& lifelines,
                               const char* what) {
            std::printf("%-28s %-13s %9.2f %7.1f %9.2f %7.1f %7.2f  %s\n", work.c_str(), family.name.c_str(),
                        kw.time.cpuMs, kw.peakKb / 1024.0, lifelines.cpuMs, lifelines.peakKb / 1024.0,
                        Ratio(kw.time.cpuMs, lifelines.cpuMs), what);
        };
        // Each round one run of each side, the best of each kept. A run of
        // LifeLines that fails is told in its row and not tried again.
        const auto bestOf = [&](int rounds, const std::function<Measured()>& ours,
                                const std::function<ProcessRun()>& theirs, Measured& kw, ProcessRun& lifelines) {
            lifelines.cpuMs = 1e300;
            for (int round = 0; round < rounds; ++round) {
                const Measured m = ours();
                kw.time.keepBest(m.time.ms, m.time.cpuMs);
                kw.peakKb = std::max(kw.peakKb, m.peakKb);
                if (lifelines.status > 0) continue;
                const ProcessRun r = theirs();
                lifelines.status = r.status;
                lifelines.cpuMs = std::min(lifelines.cpuMs, r.cpuMs);
                lifelines.peakKb = std::max(lifelines.peakKb, r.peakKb);
            }
        };
        Measured kw;
        ProcessRun lifelines;
        bestOf(kTableRounds, [&] { return RunKeys(tools, Program::Kinward, family, "start.keys", "", 0, 1); },
               [&] { return LifeLinesStart(tools, *ll, db); }, kw, lifelines);
        print("start-up to the menu", kw, lifelines, "llines to its main menu");
        for (const Counterpart& pair : Counterparts()) {
            const Report& report = ReportWithKeys(pair.keys);
            const int root = RootIn(report, family);
            const fs::path out = tools.work / "lifelines-report.txt";
            const fs::path answers = tools.work / "lifelines-answers.txt";
            WriteAll(answers, pair.answers(family) + out.string() + "\n");
            Measured ours;
            ProcessRun theirs;
            bestOf(
                kRounds, [&] { return RunKeys(tools, report.program, family, report.keys, report.output, root, 1); },
                [&] {
                    fs::remove(out);
                    // Read only, so that a run that breaks off leaves the
                    // database open to the next; and at most a minute.
                    ProcessRun run = Run(ll->llexec, {"-r", "-x", (ll->reports / pair.script).string(), db.string()},
                                         tools.work, tools.work / "llexec.out", tools.work / "llexec.err", answers,
                                         kLifeLinesCpuSeconds);
                    std::error_code ec;
                    if (run.status == 0 && fs::file_size(out, ec) == 0) run.status = 1;
                    return run;
                },
                ours, theirs);
            std::string what = std::string(pair.script) + pair.note;
            if (theirs.status != 0)
                what += theirs.status >= 128 ? " broke off (signal " + std::to_string(theirs.status - 128) + ")"
                                             : " failed: " + PlainText(ReadAll(tools.work / "llexec.out")).substr(0, 200);
            std::replace_if(what.begin(), what.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            print(report.name, ours, theirs, what.c_str());
        }
    }
}

int Bench(const std::vector<std::string>& arguments) {
    bool keep = false;
    bool lifelinesOnly = false;
    fs::path fixtures;
    for (const std::string& a : arguments) {
        if (a == "--keep") keep = true;
        else if (a == "--lifelines") lifelinesOnly = true;
        else fixtures = a;
    }
    Tools tools;
    tools.kinward = BuiltProgram("kinward");
    tools.kwreport = BuiltProgram("kwreport");
    tools.kwgedcom = BuiltProgram("kwgedcom");
    tools.plainRead = BuiltProgram("plain_read");
    tools.fixtures = FixtureDir(fixtures);
    tools.keys = fs::absolute("benchmarks/keys");
    tools.valgrind = OnPath("valgrind");
    RequireAll({tools.kinward, tools.kwreport, tools.kwgedcom, tools.plainRead, tools.keys, tools.fixtures});
    const WorkDirectory work("kw_bench_reports", keep);
    tools.work = work.path();

    // The real files, then the made families.
    std::vector<Family> families;
    std::vector<std::vector<GedcomRecord>> sources;
    std::vector<int> personsOf;
    for (const char* file : kGedcomFiles) {
        const fs::path path = tools.fixtures / file;
        families.push_back(Import(tools, fs::path(file).stem().string(), path));
        sources.push_back(RecordsOf(ReadAll(path)));
        personsOf.push_back(families.back().persons);
    }
    for (const int size : kGrowthSizes) {
        std::string name("copies-");
        name += std::to_string(size);
        const fs::path gedcom = tools.work / (name + ".ged");
        WriteAll(gedcom, MadeFamily(sources, personsOf, size));
        families.push_back(Import(tools, name, gedcom));
        if (families.back().persons != size)
            Fail(name + " has " + std::to_string(families.back().persons) + " persons, not " + std::to_string(size));
    }

    // Files changed within the last moments are read at every start for their
    // hash; files as they stand between two sittings are older than that.
    std::this_thread::sleep_for(std::chrono::nanoseconds(kw::kRacyMarginNs) + std::chrono::milliseconds(100));

    if (lifelinesOnly) {
        CompareWithLifeLines(tools, families);
        return 0;
    }
    std::map<std::string, FamilyTimes> times;
    std::vector<Row> rows;
    for (const Family& family : families) {
        FamilyTimes& t = times[family.name];
        t.plainRead = PlainRead(family);
        t.plainReadProcess = PlainReadProcess(tools, family);
        t.baseline = ReadEveryRecord(family);
        t.wholeCheckStartUp = RunKeys(tools, Program::Kinward, family, "start.keys", "", 0, kTableRounds, true);
        for (const Program program : {Program::Kinward, Program::KwReport})
            t.startUp[program] = RunKeys(tools, program, family, "start.keys", "", 0, kTableRounds);
        for (const Report& report : Reports()) {
            const int root = RootIn(report, family);
            Row row{&report, &family,
                    RunKeys(tools, report.program, family, report.keys, report.output, root, kTableRounds), {}};
            row.measured.persons = report.persons(ReadAll(family.dir / report.output), family.dir);
            const Time& startUp = t.startUp.at(report.program).time;
            row.net.ms = std::max(0.0, row.measured.time.ms - startUp.ms);
            row.net.cpuMs = std::max(0.0, row.measured.time.cpuMs - startUp.cpuMs);
            rows.push_back(row);
        }
    }
    if (tools.valgrind) CountInstructions(tools, rows);
    std::printf("Reports through kinward or kwreport (kwr) --keys to a disk file without codes, best of %d runs.\n"
                "Times are the run less that program's start-up to its menu (best as many); ratios are to one\n"
                "plain read of the five data files' bytes in this process (\"ratio\" of wall-clock, \"cpu r.\" of\n"
                "processor time); \"proc r.\" is the processor time of the program's whole run, start-up\n"
                "included, to one plain read of the same bytes by a process of its own, linked as the programs\n"
                "are, so that the cost of being a process stands on both sides. Start-up includes no timed\n"
                "pause (the clock is virtual); kinward's start-up is that of files its last clean check found\n"
                "as they are, the whole check's is that of files changed since. Peak memory is the whole\n"
                "process's.\n",
                kTableRounds);
    for (const Family& f : families)
        std::printf("  %-13s %6d persons; the most descendants: #%d, the most ancestors: #%d\n", f.name.c_str(),
                    f.persons, f.descendantsRoot, f.ancestorsRoot);
    PrintTable(rows, families, times);
    PrintGrowth(rows, tools.valgrind.has_value());
    CompareWithLifeLines(tools, families);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return kwbench::BenchMain("bench_reports", argc, argv, Bench); }
