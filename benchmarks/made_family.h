#pragma once
// What the benchmarks that start the built programs share: running a
// program and measuring it, whole files read and written, and large
// families made from copies of real GEDCOM files with their records renamed
// (the same every time).
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace kwbench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] inline void Fail(const std::string& why) { throw std::runtime_error(why); }

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline std::string ReadAll(const fs::path& path) {
    const kw::WholeFile file = kw::ReadWholeFile(path.string(), std::size_t{512} << 20);
    if (!file.ok()) Fail("cannot read " + path.string() + ": " + file.error);
    return file.bytes;
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    if (const kw::Status s = kw::ReplaceWholeFile(path.string(), bytes); !s) Fail("cannot write " + path.string() + ": " + s.reason());
}

// --- Running the built programs ---

struct ProcessRun {
    int status = -1;
    double ms = 0;     // wall-clock time
    double cpuMs = 0;  // processor time, user and system
    long peakKb = 0;
};

inline double CpuMilliseconds(const struct rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A started program followed to its end, for its peak memory. The peak the
// system keeps for a process counts the memory of the one it was started
// from, this benchmark, which grows with the families it holds; so the
// program is traced and its own peak read just before it ends.
class Followed {
public:
    // In the new process, before it runs the program.
    static void allow() { ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr); }

    // In this one, once the new process is started: lets it run the program.
    explicit Followed(pid_t pid) : pid_(pid) {
        int raw = 0;
        if (::waitpid(pid_, &raw, 0) != pid_) Fail("lost a started program");
        if (!WIFSTOPPED(raw)) {
            ended_ = ProcessRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
            return;
        }
        ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
        ::ptrace(PTRACE_CONT, pid_, nullptr, nullptr);
    }

    // The run once the program has ended (waiting for it when wait is
    // set); nothing while it runs.
    std::optional<ProcessRun> ended(bool wait) {
        while (!ended_) {
            int raw = 0;
            struct rusage usage {};
            const pid_t got = ::wait4(pid_, &raw, wait ? 0 : WNOHANG, &usage);
            if (got == 0) return std::nullopt;
            if (got != pid_) Fail("lost a started program");
            if (WIFSTOPPED(raw)) {
                const bool exiting = (raw >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
                if (exiting) peakKb_ = PeakKb();
                // A signal the program was sent goes on to it.
                const int signal = exiting || WSTOPSIG(raw) == SIGTRAP ? 0 : WSTOPSIG(raw);
                ::ptrace(PTRACE_CONT, pid_, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
                continue;
            }
            ProcessRun run;
            run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            run.cpuMs = CpuMilliseconds(usage);
            run.peakKb = peakKb_;
            ended_ = run;
        }
        return ended_;
    }

private:
    // The system tells the size of its process files as 0: read to the end.
    long PeakKb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
        return 0;
    }

    pid_t pid_;
    long peakKb_ = 0;
    std::optional<ProcessRun> ended_;
};

// Runs program with its arguments in dir; standard output to outFile,
// standard error to errFile, standard input from inFile (empty when none).
// A run past cpuSeconds of processor time (0: no limit) is stopped by the
// system. The status of a run ended by a signal is 128 and the signal.
inline ProcessRun Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& dir,
               const fs::path& outFile, const fs::path& errFile, const fs::path& inFile = "/dev/null",
               int cpuSeconds = 0) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) Fail("cannot start " + program.string());
    if (pid == 0) {
        const int in = ::open(inFile.c_str(), O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (cpuSeconds > 0) {
            const struct rlimit limit {static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds)};
            ::setrlimit(RLIMIT_CPU, &limit);
        }
        Followed::allow();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProcessRun run = *Followed(pid).ended(true);
    run.ms = Milliseconds(Clock::now() - start);
    return run;
}

// A GEDCOM file as its records (each from its level-0 line to the next),
// without the header and trailer.
struct GedcomRecord {
    std::string tag;  // INDI, FAM, SOUR ...
    std::vector<std::string> lines;
};

inline std::vector<GedcomRecord> RecordsOf(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::vector<GedcomRecord> records;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) at = text.size();
        if (line.empty()) continue;
        if (line.starts_with("0 ")) {
            const std::size_t tagAt = line[2] == '@' ? line.find(' ', 2) + 1 : 2;
            records.push_back({line.substr(tagAt, line.find(' ', tagAt) - tagAt), {}});
        }
        if (!records.empty()) records.back().lines.push_back(line);
    }
    std::erase_if(records, [](const GedcomRecord& r) { return r.tag == "HEAD" || r.tag == "TRLR"; });
    return records;
}

// Every record name (@X@ as a line's own name or as a whole pointer value)
// given the copy's prefix, so copies never meet.
inline std::string Renamed(const std::string& line, const std::string& prefix) {
    static const std::regex own(R"(^(\d+) @([^@ ]+)@ )");
    static const std::regex pointer(R"(^(\d+ (?:@[^@ ]+@ )?\S+) @([^@ ]+)@$)");
    std::string out = std::regex_replace(line, own, "$1 @" + prefix + "$2@ ");
    return std::regex_replace(out, pointer, "$1 @" + prefix + "$2@");
}

// A record without its links to families (FAMC and FAMS with their
// subordinate lines): a person standing alone.
inline std::vector<std::string> WithoutFamilyLinks(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool skipping = false;
    for (const std::string& line : lines) {
        if (line.starts_with("1 ")) skipping = line.starts_with("1 FAMC ") || line.starts_with("1 FAMS ");
        if (!skipping) out.push_back(line);
    }
    return out;
}

// Copies of the real files, one after the other, while a whole copy fits;
// the persons still wanted then come from the next file's persons standing
// alone. personsOf gives how many persons one copy of a file adds.
inline std::string MadeFamily(const std::vector<std::vector<GedcomRecord>>& files, const std::vector<int>& personsOf,
                       int wanted) {
    std::string g = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n";
    int persons = 0;
    for (int copy = 0; persons < wanted; ++copy) {
        const std::size_t f = static_cast<std::size_t>(copy) % files.size();
        // GCC 12 sees a false overlap in "C" + std::to_string(copy).
        std::string prefix(1, 'C');
        prefix += std::to_string(copy);
        prefix += '_';
        const bool whole = persons + personsOf[f] <= wanted;
        for (const GedcomRecord& record : files[f]) {
            if (!whole && record.tag == "FAM") continue;
            if (!whole && record.tag == "INDI" && persons == wanted) continue;
            for (const std::string& line : whole || record.tag != "INDI" ? record.lines : WithoutFamilyLinks(record.lines))
                g += Renamed(line, prefix) + "\n";
            if (!whole && record.tag == "INDI") ++persons;
        }
        if (whole) persons += personsOf[f];
    }
    return g + "0 TRLR\n";
}

}  // namespace kwbench
