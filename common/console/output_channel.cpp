/*
 * Carries report bytes to a file, a printing command or the screen, and keeps a failure so that
 * later writes are dropped. write() forwards to the subclass's send() only while the channel is
 * open and unfailed, and close() runs finish() once. BlockChannel gathers bytes and hands whole
 * blocks to deliver(), with FileChannel and CommandChannel supplying deliver() and end().
 * ConsoleChannel draws bytes straight onto the console page. PrinterFor() reads a port's
 * environment setting, and OpenPrinterChannel() builds the channel that matches it.
 */
#include "common/console/output_channel.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/host.h"

namespace kw {

const Status& OutputChannel::write(std::string_view bytes) {
    // After close the channel fails; after a failure the bytes are dropped. Either way the caller
    // gets the kept status back.
    if (closed_)
        fail("output closed");
    else if (!failed())
        send(bytes);
    return status_;
}

Status OutputChannel::close() {
    // A second close returns the status without finishing again, so a destructor's close after a
    // report's own close does nothing.
    if (!closed_) {
        closed_ = true;
        finish();
    }
    return status_;
}

void OutputChannel::fail(std::string reason) {
    // An empty reason is replaced by "output failed".
    status_.update(Status::failure(reason.empty() ? "output failed" : std::move(reason)));
}

void BlockChannel::send(std::string_view bytes) {
    pending_.append(bytes);
    // The whole gathered text goes out once it reaches kBlock, so a block may be larger: 16000
    // bytes pending plus a 500-byte write deliver 16500 at once.
    if (pending_.size() < kBlock) return;
    deliver(pending_);
    pending_.clear();
}

Status BlockChannel::flush() {
    // After a failure the gathered bytes are discarded rather than delivered, so nothing more
    // reaches the destination.
    if (!pending_.empty() && !failed()) deliver(pending_);
    pending_.clear();
    return status();
}

void BlockChannel::finish() {
    static_cast<void>(flush());  // a failure stays in the status
    // end() runs even after a failure, so the file or command is still closed or finished.
    end();
}

FileChannel::FileChannel(const std::string& hostPath, const std::string& shownName)
    : name_(shownName.empty() ? hostPath : shownName) {
    // A failed open marks the channel failed at once, so every write is dropped and close reports
    // the failure.
    if (Status opened = file_.open(hostPath); !opened) fail("Cannot open " + name_ + ": " + opened.reason());
}

// Nobody is left to hear of a failure here; a report closes its channel itself.
FileChannel::~FileChannel() { static_cast<void>(close()); }

void FileChannel::deliver(std::string_view bytes) {
    if (Status written = file_.write(bytes); !written) fail("Cannot write " + name_ + ": " + written.reason());
}

void FileChannel::end() {
    if (Status closed = file_.closeRemovingIfUnused(); !closed) fail("Cannot write " + name_ + ": " + closed.reason());
    // Half a printout is no printout: the file goes back to what it was.
    if (failed()) file_.putBack();
}

CommandChannel::CommandChannel(const std::string& command) {
    if (Status started = pipe_.start(command); !started) fail("Cannot start the printer command: " + started.reason());
}

CommandChannel::~CommandChannel() { static_cast<void>(close()); }

void CommandChannel::deliver(std::string_view bytes) {
    if (Status written = pipe_.write(bytes); !written) fail("Printing failed: " + written.reason());
}

void CommandChannel::end() {
    if (Status finished = pipe_.finish(); !finished) fail("Printing failed: " + finished.reason());
}

ConsoleChannel::ConsoleChannel(Console& console, std::uint8_t attribute) : console_(console), attribute_(attribute) {
    Page& page = console_.page();
    // The cursor is clamped to the page so that the first byte lands inside it.
    page.cursorRow = std::clamp(page.cursorRow, 1, kRows);
    page.cursorCol = std::clamp(page.cursorCol, 1, kColumns);
}

void ConsoleChannel::newLine() {
    Page& page = console_.page();
    wrapPending_ = false;
    page.cursorCol = 1;
    // At the last row the page scrolls up instead, given the current attribute.
    if (page.cursorRow < kRows)
        ++page.cursorRow;
    else
        page.scrollUp(attribute_);
}

void ConsoleChannel::send(std::string_view bytes) {
    Page& page = console_.page();
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // A line feed right after a carriage return is swallowed, so "AB\r\nC" puts C at column 1
        // of the next row, while two line feeds give two new lines.
        const bool lfAfterCr = byte == '\n' && afterCr_;
        afterCr_ = byte == '\r';
        if (byte == '\r' || byte == '\n') {
            if (!lfAfterCr) newLine();
        } else if (byte == 7) {
            console_.beep();
        } else if (byte == 8) {
            // Backspace first cancels a pending wrap, which leaves the cursor on the last column;
            // otherwise it steps left, but never past column 1.
            if (wrapPending_)
                wrapPending_ = false;
            else if (page.cursorCol > 1)
                --page.cursorCol;
        } else {
            // Every other byte, control bytes included, is stored as a cell.
            if (wrapPending_) newLine();
            page.at(page.cursorRow, page.cursorCol) = Cell{byte, attribute_};
            if (page.cursorCol < kColumns)
                ++page.cursorCol;
            else
                wrapPending_ = true;
        }
    }
    // The screen is presented once per write, not once per byte.
    console_.present();
}

PrinterDestination PrinterFor(const Host& host, int port) {
    PrinterDestination d;
    d.port = port == 2 ? "LPT2" : "LPT1";
    std::optional<std::string> setting = host.env("KINWARD_" + d.port);
    if (!setting) {
        // Without a setting, only LPT1 falls back to a file; LPT2 stays without a printer.
        if (port != 2) {
            d.kind = PrinterDestination::Kind::File;
            d.target = "LPT1.PRN";  // the program directory is the current directory
        }
        return d;
    }
    const std::string& value = *setting;
    // A leading '|' names a command, which is everything after the bar. A bar followed by nothing
    // but blanks leaves the port without a printer, as does an empty setting.
    if (!value.empty() && value[0] == '|') {
        if (value.find_first_not_of(' ', 1) != std::string::npos) {
            d.kind = PrinterDestination::Kind::Command;
            d.target = value.substr(1);
        }
    } else if (!value.empty()) {
        d.kind = PrinterDestination::Kind::File;
        d.target = value;
    }
    return d;
}

int PrinterStatus(const PrinterDestination& destination) {
    switch (destination.kind) {
        case PrinterDestination::Kind::None: return kNoPrinter;
        // A command is reported ready without being started.
        case PrinterDestination::Kind::Command: return kPrinterReady;
        case PrinterDestination::Kind::File:
            return CanWriteFile(destination.target) ? kPrinterReady : kPrinterError;
    }
    // Reached only for a Kind value outside the enumerators.
    return kNoPrinter;
}

bool PrinterStatusReady(int status) {
    // A membership test against a fixed list: kPrinterReady is in it, and kNoPrinter and
    // kPrinterError are not.
    constexpr int ready[] = {0, 16, 80, 88, 144, 200, 208};
    return std::find(std::begin(ready), std::end(ready), status) != std::end(ready);
}

namespace {

// The channel of a port that has no printer: failed from the start.
class NoPrinterChannel : public OutputChannel {
public:
    explicit NoPrinterChannel(const std::string& port) {
        fail("No printer is set up for " + port + " (KINWARD_" + port + ")");
    }

private:
    // Never reached through write(), since the channel has failed from construction.
    void send(std::string_view) override {}
};

}  // namespace

std::unique_ptr<OutputChannel> OpenPrinterChannel(const Host& host, int port) {
    PrinterDestination d = PrinterFor(host, port);
    switch (d.kind) {
        // The target serves both as the path and as the name that failures show.
        case PrinterDestination::Kind::File: return std::make_unique<FileChannel>(d.target);
        case PrinterDestination::Kind::Command: return std::make_unique<CommandChannel>(d.target);
        case PrinterDestination::Kind::None: break;
    }
    return std::make_unique<NoPrinterChannel>(d.port);
}

}  // namespace kw
