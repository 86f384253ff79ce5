#pragma once
// The operating system as the programs see it: today's date, environment
// settings, other programs, free disk space, the clock. Tests use HeadlessHost.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

class Host {
public:
    virtual ~Host() = default;
    virtual CivilDate today() const = 0;
    // The clock that stamps the files' change times: nanoseconds since the epoch.
    virtual std::int64_t nowNs() const = 0;
    // An environment setting; empty optional when unset.
    virtual std::optional<std::string> env(std::string_view name) const = 0;
    // Replaces this program with another, found beside this program or on
    // PATH. Returns only when it could not be started, with the reason.
    virtual std::string replaceWithProgram(const std::string& name) = 0;
    // Runs the user's shell and waits for it; returns its exit status.
    virtual int runShell() = 0;
    // Free bytes on the file system holding hostDir; empty when unknown.
    virtual std::optional<std::uint64_t> freeBytes(const std::string& hostDir) const = 0;
    // The folder of files an installation shares among its users (the
    // sideways chart's patterns), looked in after the program directory and
    // the data path; empty when there is none.
    virtual std::string sharedDataDir() const = 0;
    // Waits ms milliseconds of real time, for another program to finish
    // something (the console's pauses are the user's, and a run without a
    // terminal has no real clock there).
    virtual void sleepFor(int ms) = 0;
};

// A host for tests: a fixed date, a fixed environment, programs recorded.
class HeadlessHost : public Host {
public:
    CivilDate today() const override { return date; }
    std::int64_t nowNs() const override { return clockNs; }
    std::optional<std::string> env(std::string_view name) const override {
        auto it = environment.find(std::string(name));
        if (it == environment.end()) return std::nullopt;
        return it->second;
    }
    std::string replaceWithProgram(const std::string& name) override {
        started.push_back(name);
        return "cannot start " + name;
    }
    int runShell() override {
        started.push_back("<shell>");
        return 0;
    }
    std::optional<std::uint64_t> freeBytes(const std::string&) const override { return free; }
    std::string sharedDataDir() const override { return sharedData; }
    // No time passes; the waits are added up.
    void sleepFor(int ms) override { sleptMs += ms; }

    CivilDate date{2026, 12, 10};
    // The epoch: every file a test has written is newer than a moment read
    // from this clock.
    std::int64_t clockNs = 0;
    std::map<std::string, std::string> environment;
    std::vector<std::string> started;
    std::optional<std::uint64_t> free = 100'000'000;
    std::string sharedData;
    long long sleptMs = 0;
};

}  // namespace kw
