#pragma once
// What the benchmarks that start the built programs share: running a
// program and measuring it, whole files read and written, and large
// families made from copies of real GEDCOM files with their records renamed
// (the same every time).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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
    if (!file.ok()) Fail("cannot read " + path.string() + ": " + file.status.reason());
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

// Runs program with its arguments in dir; standard output to outFile,
// standard error to errFile, standard input empty.
inline ProcessRun Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& dir,
               const fs::path& outFile, const fs::path& errFile) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) Fail("cannot start " + program.string());
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    struct rusage usage {};
    if (::wait4(pid, &raw, 0, &usage) != pid) Fail("lost " + program.string());
    ProcessRun run;
    run.ms = Milliseconds(Clock::now() - start);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.cpuMs = CpuMilliseconds(usage);
    run.peakKb = usage.ru_maxrss;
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
