#include "platform/output_stream.h"

#include "platform/write_all.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace kw {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Writes everything. A reader that has gone away must give an error, not
// end the program, so SIGPIPE is held back for the write and any one it
// raised is taken off again. (A regular file raises none: its writes skip
// the two signal-mask calls.)
bool WriteAllHoldingPipeSignal(int fd, std::string_view bytes, int& err) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    const bool ok = WriteAll(fd, bytes);
    err = ok ? 0 : errno;
    if (!ok && err == EPIPE) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

}  // namespace

// A close that fails here has nobody left to tell.
AppendFile::~AppendFile() { static_cast<void>(close()); }

Status AppendFile::open(const std::string& hostPath) {
    if (fd_ >= 0) ::close(fd_);
    path_ = hostPath;
    written_ = false;
    regular_ = false;
    // Whether it was there decides what a failure puts back.
    fd_ = ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    created_ = fd_ < 0 && errno == ENOENT;
    if (created_) fd_ = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = Reason(errno);
        return Status::failure(error_);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    oldLength_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
    return {};
}

void AppendFile::putBack() {
    if (!regular_ || path_.empty()) return;
    if (created_) {
        ::unlink(path_.c_str());
    } else {
        [[maybe_unused]] const int cut = ::truncate(path_.c_str(), static_cast<off_t>(oldLength_));
    }
    path_.clear();  // once
}

Status AppendFile::write(std::string_view bytes) {
    int err = 0;
    if (fd_ < 0) return Status::failure(error_);
    if (!bytes.empty()) written_ = true;
    if (regular_) {
        if (WriteAll(fd_, bytes)) return {};
        err = errno;
    } else if (WriteAllHoldingPipeSignal(fd_, bytes, err)) {
        return {};
    }
    error_ = Reason(err);
    return Status::failure(error_);
}

Status AppendFile::close() {
    if (fd_ < 0) return {};
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) error_ = Reason(errno);
    return rc == 0 ? Status() : Status::failure(error_);
}

Status AppendFile::closeRemovingIfUnused() {
    const bool unused = fd_ >= 0 && regular_ && created_ && !written_;
    Status closed = close();
    if (unused && closed) ::unlink(path_.c_str());
    return closed;
}

void StagedAppend::prepare(const std::string& target) {
    discard();
    target_ = target;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return;
    std::string dir = std::filesystem::path(target).parent_path().string();
    if (dir.empty()) dir = ".";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return;
    staged_ = target + "." + std::to_string(::getpid()) + ".part";
    // A file of that name is a killed run's: no living process has this number.
    ::unlink(staged_.c_str());
}

Status StagedAppend::commit() {
    if (staged_.empty()) return {};
    const std::string staged = std::exchange(staged_, {});
    const int from = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
    // The writer wrote nothing, and left no file.
    if (from < 0 && errno == ENOENT) return {};
    if (from < 0) {
        const Status failed = Status::failure(Reason(errno));
        ::unlink(staged.c_str());
        return failed;
    }
    struct stat there {};
    // link(2), unlike rename(2), will not replace a file made meanwhile.
    if (::lstat(target_.c_str(), &there) != 0 && errno == ENOENT && ::link(staged.c_str(), target_.c_str()) == 0) {
        ::close(from);
        ::unlink(staged.c_str());
        return {};
    }
    AppendFile to;
    Status added = to.open(target_);
    char block[64 * 1024];
    while (added) {
        const ssize_t got = ::read(from, block, sizeof block);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        added = got < 0 ? Status::failure(Reason(errno)) : to.write(std::string_view(block, static_cast<std::size_t>(got)));
    }
    ::close(from);
    if (added) added = to.close();
    if (!added) to.putBack();
    ::unlink(staged.c_str());
    return added;
}

void StagedAppend::discard() {
    if (!staged_.empty()) ::unlink(staged_.c_str());
    staged_.clear();
}

// Nothing is left to tell anybody how the command ended.
CommandPipe::~CommandPipe() { static_cast<void>(finish()); }

Status CommandPipe::start(const std::string& command) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error_ = Reason(errno);
        return Status::failure(error_);
    }
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(ends[0], 0);
        if (devNull >= 0) {
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int forkErr = errno;
    ::close(ends[0]);
    if (devNull >= 0) ::close(devNull);
    if (pid < 0) {
        ::close(ends[1]);
        error_ = Reason(forkErr);
        return Status::failure(error_);
    }
    fd_ = ends[1];
    pid_ = pid;
    return {};
}

Status CommandPipe::write(std::string_view bytes) {
    int err = 0;
    if (fd_ < 0) return Status::failure(error_);
    if (WriteAllHoldingPipeSignal(fd_, bytes, err)) return {};
    if (err != EPIPE) {
        error_ = Reason(err);
        return Status::failure(error_);
    }
    // The command no longer reads: how it ended (not found, a failure) is
    // the reason to give, when it gives one.
    if (finish()) error_ = "the printer command stopped reading";
    return Status::failure(error_);
}

Status CommandPipe::finish() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ < 0) return error_.empty() ? Status() : Status::failure(error_);
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    pid_ = -1;
    if (got < 0) {
        error_ = Reason(errno);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        error_ = "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        error_ = "the printer command was stopped by signal " + std::to_string(WTERMSIG(status));
    }
    return error_.empty() ? Status() : Status::failure(error_);
}

bool CanWriteFile(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) == 0) return !S_ISDIR(st.st_mode) && ::access(hostPath.c_str(), W_OK) == 0;
    if (errno != ENOENT) return false;
    std::string dir = std::filesystem::path(hostPath).parent_path().string();
    if (dir.empty()) dir = ".";
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace kw
