#pragma once
// Where a report's bytes go: the printer port, a disk file, or the screen.
// A channel only delivers bytes; the reports count their own lines and pages.
// A channel that fails stops taking bytes and keeps the reason, so a report
// can stop and say why instead of writing half a file silently.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_stream.h"

namespace kw {

class Console;
class Host;

class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    OutputChannel() = default;
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;

    // Sends the bytes as they are; fails once the channel has failed. A
    // write after close fails the channel ("output closed").
    [[nodiscard]] const Status& write(std::string_view bytes);
    // Sends on whatever is gathered, so a page is out before the printer
    // stops for paper.
    virtual Status flush() { return status_; }
    // Ends the output; fails when anything failed, a printing command's
    // non-zero exit status included.
    Status close();
    bool failed() const { return !status_.ok(); }
    // The first failure, if any.
    const Status& status() const { return status_; }
    // What went wrong, short enough for one screen line.
    const std::string& error() const { return status_.reason(); }
    // The colour of what follows; only the screen shows colours.
    virtual void setAttribute(std::uint8_t) {}

protected:
    virtual void send(std::string_view bytes) = 0;
    virtual void finish() {}
    // Keeps the first reason: later ones are only consequences of it.
    void fail(std::string reason);

private:
    Status status_;
    bool closed_ = false;
};

// A channel whose bytes leave the program by a system call. Reports write a
// few bytes at a time, so writes are gathered and delivered a block at a
// time; what is left goes out at close. A failure is kept when the block
// that meets it is delivered.
class BlockChannel : public OutputChannel {
public:
    static constexpr std::size_t kBlock = 16 * 1024;
    Status flush() override;

protected:
    virtual void deliver(std::string_view bytes) = 0;
    // After the last block.
    virtual void end() {}

private:
    void send(std::string_view bytes) final;
    void finish() final;
    std::string pending_;
};

// A file opened for appending, created empty when missing: disk output, and
// a printer port set to a file.
class FileChannel : public BlockChannel {
public:
    // shownName: how failures name the file (the host path when empty).
    explicit FileChannel(const std::string& hostPath, const std::string& shownName = {});
    // Delivers what is still gathered.
    ~FileChannel() override;

private:
    void deliver(std::string_view bytes) override;
    void end() override;
    AppendFile file_;
    std::string name_;
};

// A printer port set to "|command": the bytes go to the command's input.
class CommandChannel : public BlockChannel {
public:
    explicit CommandChannel(const std::string& command);
    // Delivers what is still gathered and waits for the command.
    ~CommandChannel() override;

private:
    void deliver(std::string_view bytes) override;
    void end() override;
    CommandPipe pipe_;
};

// The screen as a teletype: text goes at the cursor, a carriage return ends
// the line (a line feed right after it adds nothing, one alone ends a line
// too), a line past row 25 scrolls the page up, the bell character beeps
// and a backspace steps back.
class ConsoleChannel : public OutputChannel {
public:
    ConsoleChannel(Console& console, std::uint8_t attribute);
    void setAttribute(std::uint8_t attribute) override { attribute_ = attribute; }

private:
    void send(std::string_view bytes) override;
    void newLine();
    Console& console_;
    std::uint8_t attribute_;
    bool afterCr_ = false;
    // A character went into column 80: the next one starts a new line, but a
    // line end just ends this one, so full-width lines are not double spaced.
    bool wrapPending_ = false;
};

// Where a printer port sends its bytes, from KINWARD_LPT1 / KINWARD_LPT2:
// a file path (appended to) or "|command". LPT1 defaults to the file
// LPT1.PRN in the program directory; LPT2 has no default. A setting that is
// present but empty means the port has no printer.
struct PrinterDestination {
    enum class Kind { None, File, Command };
    Kind kind = Kind::None;
    std::string target;  // the file path or the command
    std::string port;    // "LPT1" or "LPT2"
};

// Port 2 is LPT2, anything else LPT1.
PrinterDestination PrinterFor(const Host& host, int port);

// The printer status test: 16 (ready) when the destination can be written,
// 2 when the port has no printer, 8 (I/O error) when it is set but its file
// cannot be written.
constexpr int kPrinterReady = 16;
constexpr int kNoPrinter = 2;
constexpr int kPrinterError = 8;
int PrinterStatus(const PrinterDestination& destination);
// The status values a ready printer may answer.
bool PrinterStatusReady(int status);

// Opens the printer port with no line-width limit. A port without a printer,
// or one that cannot be opened, gives a channel that has already failed.
std::unique_ptr<OutputChannel> OpenPrinterChannel(const Host& host, int port);

}  // namespace kw
