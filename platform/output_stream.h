#pragma once
// Where report bytes leave the program: a file opened for appending, or the
// standard input of a printing command.
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/status.h"

namespace kw {

// A file written at its end; created empty when missing.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Fails, with the system's reason, when it cannot be created or opened.
    Status open(const std::string& hostPath);
    Status write(std::string_view bytes);
    Status close();
    // After a failure, the file as it was before open: one it created is
    // removed, one it added to is cut back to its old length (regular files
    // only; a pipe or a device cannot take back what it was given).
    void putBack();
    // Closes; a file that open() created and nothing was written to is
    // taken away again, so an output given up before its first byte leaves
    // nothing behind.
    Status closeRemovingIfUnused();

private:
    int fd_ = -1;
    bool regular_ = false;  // a regular file: no reader can go away
    bool created_ = false;  // open made it
    bool written_ = false;  // bytes have gone into it
    std::uint64_t oldLength_ = 0;  // its length when opened
    std::string path_;
    std::string error_;
};

// The bytes for a file written first to a file of their own beside it, and
// added to it only once the writer has finished well, so a run that fails or
// is killed leaves the file as it was (a killed one leaves its own file
// beside it, named as path() says; one killed while adding them may leave
// part added). When the file was not there, the staged one is put in place
// whole by a hard link, which never replaces a file made meanwhile.
class StagedAppend {
public:
    StagedAppend() = default;
    // A staged file not committed is removed.
    ~StagedAppend() { discard(); }
    StagedAppend(const StagedAppend&) = delete;
    StagedAppend& operator=(const StagedAppend&) = delete;

    // Names the staged file beside target: "TARGET.<process>.part". Empty
    // when target is there but not a regular file (a device or a pipe takes
    // its bytes as they come), or when its directory cannot be written.
    void prepare(const std::string& target);
    const std::string& path() const { return staged_; }
    // The staged bytes added to the target, then the staged file removed.
    // A target that has not yet been made gets the staged file itself. An
    // addition that fails cuts the target back to its old length.
    Status commit();
    void discard();

private:
    std::string target_;
    std::string staged_;
};

// A command run by /bin/sh -c, receiving the bytes on its standard input;
// its own output is discarded so it cannot disturb the screen. The command
// text only ever comes from the user's own environment (a printer setting),
// never from data or options.
class CommandPipe {
public:
    CommandPipe() = default;
    ~CommandPipe();
    CommandPipe(const CommandPipe&) = delete;
    CommandPipe& operator=(const CommandPipe&) = delete;

    Status start(const std::string& command);
    // Fails when the bytes could not all be written; when the command had
    // stopped reading, it has been waited for and the reason says how it ended.
    Status write(std::string_view bytes);
    // Ends the input and waits for the command: fails unless it exited with 0.
    Status finish();

private:
    int fd_ = -1;
    pid_t pid_ = -1;
    std::string error_;
};

// True when hostPath is a file (or device) that can be written, or a file
// that can be created in an existing, writable directory.
bool CanWriteFile(const std::string& hostPath);

}  // namespace kw
