#include "kinward/print_strings.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/console/output_channel.h"
#include "common/console/prompt_line.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

struct PrinterCommand {
    std::string_view afterEsc;
    std::string_view menuLine;
};

// Commands 4 to 13: ESC and the text.
constexpr std::array<PrinterCommand, 10> kCommands{{
    {"@", " 4 = Reset printer (IBM or Epson)   Esc @"},
    {"E", " 5 = Reset printer (HP)"},
    {"&l0O", " 6 = Portrait mode"},
    {"&l1O", " 7 = Landscape mode"},
    {"&l7.27C", " 8 = 66 lines per page (or 44-47 landscape)"},
    {"&l5.55C", " 9 = 89 lines per page (or 63-66 landscape)"},
    {"&l6D", "10 = 6 LPI"},
    {"&l7D", "11 = 7 LPI"},
    {"&l8D", "12 = 8 LPI"},
    {"(10U", "13 = IBM character set with graphic lines"},
}};
constexpr int kFirstCommand = 4;
constexpr int kLastCommand = 13;
constexpr int kFirstPrinterPort = 1;

bool IsSeparator(char c) { return c == ',' || c == '/' || c == '\\'; }

// The digits the number reader takes from text: how many in all, and how
// many after the leading zeros.
struct DigitsRead {
    int all = 0;
    int significant = 0;
};

DigitsRead CountDigits(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i != std::string_view::npos && (text[i] == '+' || text[i] == '-')) ++i;
    DigitsRead digits;
    for (; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        if (text[i] < '0' || text[i] > '9') break;
        ++digits.all;
        if (digits.significant > 0 || text[i] != '0') ++digits.significant;
    }
    return digits;
}

void ShowChoices(KinwardState& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.color(form);
    s.clear(form);
    s.printLine(" This routine will send to the printer the codes which are contained");
    s.printLine(" in the 3 strings from the options section.  (Push Enter to exit)");
    s.locate(8, 2);
    s.printLine("Print string 1: " + st.options.printerString(1));
    s.printLine(" Print string 2: " + st.options.printerString(2));
    s.printLine(" Print string 3: " + st.options.printerString(3));
    s.newLine();
    s.printLine(kCommands[0].menuLine);
    s.newLine();
    s.printLine(" Hewlett Packard Laserjet and Deskjet commands");
    for (std::size_t i = 1; i < kCommands.size(); ++i) s.printLine(kCommands[i].menuLine);
}

// A printer string read as byte values: runs between ",", "/" and "\"
// (blanks inside a run are skipped, so "27 64" is the one value 2764). A run
// is a byte when it reads as a number from 0 to 255.
struct PrinterStringBytes {
    std::string bytes;                 // the values from 0 to 255, in order
    std::vector<std::string> invalid;  // the text of every other value
};

PrinterStringBytes BytesOfPrinterString(std::string_view text) {
    PrinterStringBytes result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || IsSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view run = text.substr(i, end - i);
        const int value = LenientNumber(run);
        // A run without digits is no value (the reader would make it 0), and
        // as the reader keeps only the low 16 bits, a number of more than
        // three digits is no byte whatever those bits say.
        const DigitsRead digits = CountDigits(run);
        if (digits.all > 0 && digits.significant <= 3 && value >= 0 && value <= 255)
            result.bytes += static_cast<char>(value);
        else
            result.invalid.emplace_back(run.substr(0, run.find_last_not_of(' ') + 1));
        i = end;
    }
    return result;
}

// The bytes of choice n, with the texts of values that are no byte.
PrinterStringBytes BytesOfChoice(const KinwardState& st, int n) {
    if (n < kFirstCommand) return BytesOfPrinterString(st.options.printerString(n));
    return {"\x1B" + std::string(kCommands[static_cast<std::size_t>(n - kFirstCommand)].afterEsc), {}};
}

}  // namespace

void PrintStrings(KinwardState& st) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    ShowChoices(st);
    PromptLine line(st.screen, st.editor, st.colours().reversed());
    std::unique_ptr<OutputChannel> printer;
    for (;;) {
        st.console.page().fillRow(4, 2, 42, ' ', form);
        s.at(4, 1, " Send string number (1 - 13) ", form);
        std::string field = "  ";
        st.editor.edit(4, 31, field);
        const int n = LenientNumber(field);
        if (n < 1 || n > kLastCommand) break;

        for (int row = 5; row <= 7; ++row) s.blankRow(row, form);
        const PrinterStringBytes send = BytesOfChoice(st, n);
        std::string invalid;
        for (const std::string& value : send.invalid) invalid += "Invalid value: " + value + "  ";
        s.at(7, 1, invalid, form);

        // A failure stands beside the field until the next choice: the loop
        // goes straight back to a blank field, and no key is lost to a pause.
        if (!printer) printer = OpenPrinterChannel(st.host, kFirstPrinterPort);
        if (const Status sent = printer->write(send.bytes); sent) {
            s.at(6, 1, " Sent print string #" + std::to_string(n), form);
            s.blankRow(kRows, form);  // an earlier failure goes
        } else {
            st.console.beep();
            s.at(6, 1, " Print string #" + std::to_string(n) + " was not sent", form);
            line.show(" " + sent.reason());
            printer.reset();  // the next choice tries the port afresh
        }
    }
    if (printer) {
        if (const Status closed = printer->close(); !closed) line.refuse(closed.reason(), 4000);
    }
}

}  // namespace kw
