// The kwprint program: its arguments, and the built program run as a user
// runs it, on a file, in a pipe, and as the printer port of KINWARD.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/console/output_channel.h"
#include "common/settings/options.h"
#include "common/settings/printer_codes.h"
#include "kwprint/command_line.h"
#include "kwprint/poppler.h"
#include "platform/host.h"
#include "support/test_support.h"

using namespace kw::printer;
using kwtest::readFile;
using kwtest::TempDir;
using kwtest::writeFile;

namespace {

// The program built beside the test programs.
std::string Program() {
    // The binary is looked for one directory above the one holding this test executable;
    // /proc/self/exe ties this to Linux.
    const auto built = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kwprint";
    EXPECT_TRUE(std::filesystem::exists(built)) << built << " is not built";
    return built.string();
}

// Runs a shell command in dir; its exit status.
int RunIn(const TempDir& dir, const std::string& command) {
    // Runs through the shell so redirections and pipes in the command work; a command killed by a
    // signal gives -1.
    const int status = std::system(("cd '" + dir.str() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(KwprintArguments, AreReadAsTheUsageSays) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input, output;
        Format format;
        Language language;
        Paper paper;
    };
    // The format follows the output's extension with any letter case (.TXT is text) unless
    // --format names one. Names of printer and paper are read in any case. "-" as the input stays
    // "-", no input leaves it empty, and -o takes its value joined or apart.
    const Case cases[] = {
        {{"chart.prn", "-o", "chart.pdf"}, "chart.prn", "chart.pdf", Format::Pdf, Language::Epson, Paper::Letter},
        {{"-o", "chart.TXT"}, "", "chart.TXT", Format::Text, Language::Epson, Paper::Letter},
        {{"--printer=hp", "--paper", "A4", "-ochart.txt", "-"}, "-", "chart.txt", Format::Text, Language::Pcl,
         Paper::A4},
        {{"-o", "-", "--format", "text", "--printer", "epson"}, "", "-", Format::Text, Language::Epson, Paper::Letter},
        {{"--output=out.txt", "--format=pdf", "--paper=letter"}, "", "out.txt", Format::Pdf, Language::Epson,
         Paper::Letter},
        {{"cards.txt", "--paper", "Card", "-o", "cards.pdf"}, "cards.txt", "cards.pdf", Format::Pdf, Language::Epson,
         Paper::Card},
    };
    // The first argument labels each failure so the failing case can be found.
    for (const Case& c : cases) {
        const ParsedRequest parsed = ParseArguments(c.arguments);
        EXPECT_EQ(parsed.error, "") << c.arguments.front();
        EXPECT_EQ(parsed.request.input, c.input) << c.arguments.front();
        EXPECT_EQ(parsed.request.output, c.output) << c.arguments.front();
        EXPECT_EQ(parsed.request.format, c.format) << c.arguments.front();
        EXPECT_EQ(parsed.request.settings.language, c.language) << c.arguments.front();
        EXPECT_EQ(parsed.request.settings.paper, c.paper) << c.arguments.front();
    }
}

TEST(KwprintArguments, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Each case has one mistake; a missing output is named even when no argument is given at all.
    const Case cases[] = {
        {{}, "no output: name it with -o OUT.pdf or -o OUT.txt"},
        {{"chart.prn"}, "no output: name it with -o OUT.pdf or -o OUT.txt"},
        {{"-o"}, "-o needs a value"},
        {{"-o", "x.pdf", "--printer", "ibm"}, "unknown printer 'ibm' (epson or hp)"},
        {{"-o", "x.pdf", "--paper=legal"}, "unknown paper 'legal' (letter, a4 or card)"},
        {{"-o", "x.pdf", "--format", "ps"}, "unknown format 'ps' (pdf or text)"},
        {{"a.prn", "b.prn", "-o", "x.pdf"}, "only one input file: a.prn or b.prn"},
        {{"-x", "-o", "x.pdf"}, "unknown option -x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseArguments(c.arguments).error, c.error);
}

TEST(KwprintProgram, RendersAFileOrWhatIsPipedToIt) {
    TempDir dir;
    const std::string kwprint = Program();
    const std::string bytes = "Page one\r\n\x1b" "Ebold\x1b" "F\r\n\fPage two\r\n";
    writeFile(dir.file("lpt1.prn"), bytes);

    // The form feed starts the second page.
    ASSERT_EQ(RunIn(dir, kwprint + " lpt1.prn -o out.pdf"), 0);
    const kwtest::PdfFile pdf(readFile(dir.file("out.pdf")));
    EXPECT_EQ(pdf.pages(), 2);
    EXPECT_NE(pdf.text(2).find("Page two"), std::string::npos);

    // Text output drops the bold codes, turns CR LF into LF and keeps the form feed.
    ASSERT_EQ(RunIn(dir, "cat lpt1.prn | " + kwprint + " -o out.txt"), 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "Page one\nbold\n\fPage two\n");
    ASSERT_EQ(RunIn(dir, kwprint + " --printer hp - -o out.txt < lpt1.prn"), 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "Page one\n\fbold\n\fPage two\n") << "ESC E resets, so ejects, a LaserJet";

    // On to the next program: a PDF on standard output.
    ASSERT_EQ(RunIn(dir, kwprint + " lpt1.prn -o - > piped.pdf"), 0);
    EXPECT_EQ(readFile(dir.file("piped.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(kwtest::PdfFile(readFile(dir.file("piped.pdf"))).pages(), 2);
}

TEST(KwprintProgram, SaysWhatWentWrong) {
    TempDir dir;
    const std::string kwprint = Program();
    // A file that cannot be read exits with 1 and leaves no output file behind.
    EXPECT_EQ(RunIn(dir, kwprint + " missing.prn -o out.pdf 2> err"), 1);
    EXPECT_EQ(readFile(dir.file("err")), "kwprint: cannot read missing.prn: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdf")));

    // A command-line mistake exits with 2 and is followed by the usage text.
    EXPECT_EQ(RunIn(dir, kwprint + " --printer ibm -o out.pdf 2> err"), 2);
    EXPECT_EQ(readFile(dir.file("err")), "kwprint: unknown printer 'ibm' (epson or hp)\n" + std::string(kUsage));

    EXPECT_EQ(RunIn(dir, "printf 'A' | " + kwprint + " -o no/such/dir/out.pdf 2> err"), 1);
    // Only the start of the message is compared, since the reason at the end comes from the
    // system.
    EXPECT_EQ(readFile(dir.file("err")).rfind("kwprint: cannot write no/such/dir/out.pdf: ", 0), 0u)
        << readFile(dir.file("err"));

    // Notes do not fail the printout.
    EXPECT_EQ(RunIn(dir, "printf 'AB\\033K\\377' | " + kwprint + " -o out.txt 2> err"), 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "AB\n");
    EXPECT_EQ(readFile(dir.file("err")), "kwprint: the input ends inside ESC K\n");
}

// The output named as the input, by the same name or another way to it:
// refused as a command line mistake, the printer stream left as it was.
TEST(KwprintProgram, RefusesToWriteOverItsOwnInput) {
    TempDir dir;
    const std::string kwprint = Program();
    const std::string bytes = "Page one\r\n";
    writeFile(dir.file("X.TXT"), bytes);
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink("../X.TXT", dir.file("sub/link.txt"));
    // The same file reached four ways: its own name, through ./, through sub/.., and through a
    // symbolic link in another directory.
    for (const std::string output : {"X.TXT", "./X.TXT", "sub/../X.TXT", "sub/link.txt"}) {
        // Exit 2 treats it as a command-line mistake, and X.TXT is checked to be unchanged after
        // each try.
        EXPECT_EQ(RunIn(dir, kwprint + " X.TXT -o " + output + " 2> err"), 2) << output;
        EXPECT_EQ(readFile(dir.file("err")), "kwprint: the output " + output + " is the input file: name another output\n");
        EXPECT_EQ(readFile(dir.file("X.TXT")), bytes) << output;
    }
    // Another file of a name that differs only in case is a file of its own.
    ASSERT_EQ(RunIn(dir, kwprint + " X.TXT -o x.txt"), 0);
    // On a file system that tells case apart, x.txt is a second file, so the run succeeds.
    EXPECT_EQ(readFile(dir.file("x.txt")), "Page one\n");
    EXPECT_EQ(readFile(dir.file("X.TXT")), bytes);
}

TEST(KwprintProgram, WorksAsThePrinterPortOfKinward) {
    // KINWARD_LPT1='|kwprint -o chart.pdf': the printer test of the options
    // screen goes through the port into a PDF document.
    TempDir dir;
    kw::HeadlessHost host;
    // The path is quoted because the temporary directory's name is put into a shell command.
    host.environment["KINWARD_LPT1"] = "|" + Program() + " -o '" + dir.file("chart.pdf") + "'";
    const auto printer = kw::OpenPrinterChannel(host, 1);
    ASSERT_TRUE(printer->status()) << printer->status().reason();
    EXPECT_TRUE(kw::PrinterTest(kw::Options{}, *printer));
    // The PDF is read only after the channel is closed, once the piped program has had the end of
    // its input.
    ASSERT_TRUE(printer->close()) << printer->status().reason();

    const kwtest::PdfFile pdf(readFile(dir.file("chart.pdf")));
    EXPECT_EQ(pdf.pages(), 1);
    EXPECT_NE(pdf.text().find("This line should be compressed."), std::string::npos) << pdf.text();
}
