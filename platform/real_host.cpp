/*
 * Implements RealHost with POSIX calls: the local date and wall clock, environment lookup, free
 * space via statvfs, sleeping, an interactive shell run as a child and waited for, and replacing
 * this process with a program that FindProgram locates. Only replaceWithProgram and runShell start
 * other processes, and only the first one ends this process when it succeeds.
 */
#include "platform/real_host.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <thread>

namespace kw {

namespace {

// True only for a regular file this process may execute; a directory with its search bit set is
// refused.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Trims spaces only, not tabs, and lower-cases ASCII letters, so "  Edit " becomes "edit"; a name
// of nothing but spaces gives an empty string.
std::string TrimmedLower(const std::string& name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = name.find_last_not_of(' ');
    std::string out = name.substr(first, last - first + 1);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Read from the /proc/self/exe link; empty when the link cannot be read, and then FindProgram
// skips the step beside the program.
std::string RunningProgramDir() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    return "/bin:/usr/bin";  // what execvp searches when PATH is unset
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name, const std::string& besideDir,
                                       const std::string& searchPath) {
    auto executableIn = [&name](std::string dir) -> std::optional<std::string> {
        if (dir.empty()) dir.push_back('.');  // the current directory
        dir += '/';
        dir += name;
        if (IsExecutableFile(dir)) return dir;
        return std::nullopt;
    };
    if (!besideDir.empty())
        if (auto found = executableIn(besideDir)) return found;
    std::size_t start = 0;
    while (true) {
        const auto colon = searchPath.find(':', start);
        // The last entry is taken to the end of the string, so "/bin::/usr/bin" tries /bin, then
        // the current directory for the empty middle entry, then /usr/bin; a trailing colon also
        // gives an empty entry.
        const auto length = colon == std::string::npos ? std::string::npos : colon - start;
        if (auto found = executableIn(searchPath.substr(start, length))) return found;
        if (colon == std::string::npos) return std::nullopt;
        start = colon + 1;
    }
}

CivilDate RealHost::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t RealHost::nowNs() const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<std::string> RealHost::env(std::string_view name) const {
    if (const char* value = std::getenv(std::string(name).c_str())) return std::string(value);
    return std::nullopt;
}

// Returns only on failure: a successful execv replaces the process, so every string returned is a
// message for the user.
std::string RealHost::replaceWithProgram(const std::string& name) {
    const std::string program = TrimmedLower(name);
    // A bare program name only: no paths, nothing a shell would interpret.
    if (program.empty() || program.find('/') != std::string::npos || program.find('\0') != std::string::npos)
        return "Not a program name: " + name;
    const auto path = FindProgram(program, RunningProgramDir(), SearchPath());
    if (!path) return "Program not found: " + program;
    // argv[0] is the lower-cased name, not the path that was found.
    std::string argv0 = program;
    char* const argv[] = {argv0.data(), nullptr};
    std::fflush(nullptr);  // buffered output would be lost with this process
    ::execv(path->c_str(), argv);
    return "Cannot start " + program + ": " + std::strerror(errno);
}

// Empty when the program's own directory is unknown; a program in /usr/local/bin gives
// /usr/local/share/kinward.
std::string RealHost::sharedDataDir() const {
    const std::string programDir = RunningProgramDir();
    if (programDir.empty()) return {};
    return (std::filesystem::path(programDir).parent_path() / "share" / "kinward").string();
}

int RealHost::runShell() {
    const char* shellVar = std::getenv("SHELL");
    const std::string shell = (shellVar && *shellVar) ? shellVar : "/bin/sh";

    // While the shell runs, Ctrl-C and Ctrl-\ at its prompt are meant for it,
    // not for this program waiting behind it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {}, oldQuit {};
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    int result = -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A signal ignored before exec stays ignored in the new program, so the child puts the
        // defaults back itself before starting the shell.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(SIGINT, &dfl, nullptr);
        ::sigaction(SIGQUIT, &dfl, nullptr);
        // The shell is for the user at the terminal: its prompt (written to
        // error output) goes there even when this program's is redirected.
        if (::isatty(STDOUT_FILENO) && !::isatty(STDERR_FILENO)) ::dup2(STDOUT_FILENO, STDERR_FILENO);
        std::string argv0 = shell;
        std::string interactive = "-i";
        char* const argv[] = {argv0.data(), interactive.data(), nullptr};
        ::execv(shell.c_str(), argv);
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        pid_t waited;
        // An interrupted wait is retried; any other failure leaves result at -1.
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == pid) {
            if (WIFEXITED(status)) result = WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
        }
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

std::optional<std::uint64_t> RealHost::freeBytes(const std::string& hostDir) const {
    struct statvfs fs {};
    if (::statvfs(hostDir.c_str(), &fs) != 0) return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

void FailWritesPastTheFileSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void RealHost::sleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace kw
