/*
 * Parses the kwgedcom command line and runs either an import or an export against a data
 * directory, printing progress and totals to out and errors to err. Each run first builds a Setup
 * from the options file and the data directory, and a non-empty problem stops it before anything
 * is touched. An import hands a request to ImportGedcom. An export takes a read lock, opens the
 * data files read-only and writes ExportGedcom's text with ReplaceWholeFile. Both then append a
 * dated section to the log in the data directory, whether or not the work succeeded, and return 0
 * or 1; a command line matching neither form returns 2.
 */
#include "kwgedcom/command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/database/data_file_set.h"
#include "common/reports/person_lines.h"
#include "common/settings/data_directory.h"
#include "common/program/standard_options.h"
#include "common/program/version.h"
#include "kwgedcom/gedcom_export.h"
#include "kwgedcom/gedcom_import.h"
#include "platform/data_lock.h"
#include "platform/dos_paths.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// Printed for --help and help, and after the error line when a command line is not understood.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  kwgedcom import FILE.ged [DATA-DIR]   add the persons and families of a GEDCOM file\n"
    "                                        to the data files, after the persons there\n"
    "  kwgedcom import --partial FILE.ged [DATA-DIR]\n"
    "                                        the same for a file that ends without TRLR (one\n"
    "                                        cut short, which is otherwise refused): what it\n"
    "                                        holds up to its end\n"
    "  kwgedcom export [DATA-DIR] FILE.ged   write every person and marriage of the data\n"
    "                                        files as GEDCOM 5.5.1 in UTF-8\n"
    "  kwgedcom --help                       this text\n"
    "  kwgedcom --version                    the version\n"
    "\n"
    "DATA-DIR defaults to the data path of FOPTIONS.DT4 in the current directory, or the\n"
    "current directory. The date format and the labels of the renamable fields come from\n"
    "FOPTIONS.DT4 (the current directory's, else DATA-DIR's, else the defaults).\n"
    "Everything that could not be carried over as it was is listed, with its GEDCOM line,\n"
    "in KWGEDCOM.LOG in the data directory, each run in a dated section after those of the\n"
    "runs before. An import that fails changes nothing.\n"
    "Exit status: 0 done, 1 not done, 2 command line not understood.\n";

// Largest "$$" text file exported.
constexpr std::size_t kLargestTextFile = std::size_t{1} << 20;

// What one run needs from the options file and data directory; a non-empty problem means the run
// must stop before touching any file.
struct Setup {
    Options options;
    std::string optionsFrom;  // where the options came from, for the terminal
    std::string dataDir;
    std::string textFilePrefix;
    std::string problem;
};

Setup MakeSetup(const Host& host, const std::string& currentDir, const std::optional<std::string>& givenDataDir) {
    const DataDirectory found = FindDataDirectory(host, currentDir, givenDataDir);
    // textFilePrefix starts empty and gets the options' data path only in the case below, so "$$"
    // names found from the program directory are prefixed only when the data goes where the
    // options say.
    Setup s{found.options, found.optionsFrom, found.dataDir, "", found.problem};
    // A "$$" line is read from the program directory: it gets the data path
    // when that is where the files go.
    if (!givenDataDir || (found.optionsDataDir && SameFile(*found.optionsDataDir, s.dataDir)))
        s.textFilePrefix = found.dataPath;
    return s;
}

// Each run adds its own section to the log, headed by the day it ran, so an
// export does not take away what the import before it listed.
void WriteLog(const Host& host, const std::string& dataDir, const GedcomLog& log, const std::string& heading,
              std::ostream& out, std::ostream& err) {
    // The log name is resolved inside the data directory; if that fails, the write is not tried
    // and the failure reads "no such directory".
    const ResolvedPath where = DosPaths(host, dataDir).resolve(kGedcomLogName);
    const CivilDate day = host.today();
    char date[16];
    // A four-digit year gives ten characters, so the 16-byte buffer leaves room for the
    // terminator.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    // The trailing newline leaves a blank line between this run's section and the next.
    const std::string section = log.render("== " + std::string(date) + ": " + heading) + "\n";
    const Status written = where.ok() ? AppendToFile(where.hostPath, section) : Status::failure("no such directory");
    // A log that cannot be written is only reported on err; it does not change the exit status of
    // the run.
    if (written) out << "Log: " << where.hostPath << " (" << log.summary() << ")\n";
    else err << "kwgedcom: the log cannot be written into " << dataDir << ": " << written.reason() << "\n";
}

int RunImport(const std::string& gedcom, const std::optional<std::string>& givenDir, bool partial, const Host& host,
              const std::string& currentDir, std::ostream& out, std::ostream& err) {
    const Setup setup = MakeSetup(host, currentDir, givenDir);
    if (!setup.problem.empty()) {
        err << "kwgedcom: " << setup.problem << "\nNothing was imported.\n";
        return 1;
    }
    ImportRequest request;
    request.gedcomPath = gedcom;
    request.dataDir = setup.dataDir;
    request.options = setup.options;
    request.dates = MakeDateSettings(setup.options.dateFormat(), setup.options.months());
    request.textFilePrefix = setup.textFilePrefix;
    request.acceptCutShort = partial;
    // Reports only for files of at least 5000 persons, at each multiple of 5000: with a total of
    // 12000 it prints at 5000 and at 10000.
    request.progress = [&err](int done, int total) {
        if (total >= 5000 && done % 5000 == 0)
            err << "  " << Thousands(done) << " of " << Thousands(total) << " persons written\n";
    };
    out << "Importing " << gedcom << " into " << setup.dataDir << "\nOptions: " << setup.optionsFrom << "\n";
    GedcomLog log;
    const ImportOutcome o = ImportGedcom(request, host, log);
    // The heading is settled before the log is written, so a failed import's section records its
    // reason and that the data files were not changed.
    const std::string heading = "kwgedcom import of " + gedcom + " into " + setup.dataDir + "\n" +
                                (o.ok() ? "Imported.\n"
                                       : "Nothing was imported: " + o.status.reason() +
                                             "\nThe data files are as they were: nothing was added to them.\n");
    // Printed only when the file was actually read; a failure before reading leaves bytes at 0 and
    // skips this line.
    if (o.bytes > 0)
        out << "Read " << Thousands(static_cast<long long>(o.bytes)) << " bytes, " << Thousands(o.lines)
            << " lines, as " << CharacterSetName(o.characterSet.set) << "\n";
    // Written before the outcome is checked, so the problems listed for a failed import are kept
    // as well.
    WriteLog(host, setup.dataDir, log, heading, out, err);
    if (!o.ok()) {
        err << "kwgedcom: " << o.status.reason() << "\nNothing was imported.\n";
        return 1;
    }
    // Added *UNKNOWN spouses are numbered along with the file's persons: with firstPerson 101, 40
    // file persons and 2 spouses, the range shown is 101 to 142.
    const int persons = o.filePersons + o.addedSpouses;
    out << "Added " << Thousands(o.filePersons) << " persons";
    if (o.addedSpouses > 0) out << " and " << Thousands(o.addedSpouses) << " *UNKNOWN spouses";
    out << " (numbers " << Thousands(o.firstPerson) << " to " << Thousands(o.firstPerson + persons - 1) << "), "
        << Thousands(o.marriages) << " marriages, " << Thousands(o.childLinks) << " children linked";
    if (o.textFiles > 0) out << ", " << Thousands(o.textFiles) << " text files";
    out << "\n";
    return 0;
}

int RunExport(const std::optional<std::string>& givenDir, const std::string& gedcom, const Host& host,
              const std::string& currentDir, std::ostream& out, std::ostream& err) {
    const Setup setup = MakeSetup(host, currentDir, givenDir);
    if (!setup.problem.empty()) {
        err << "kwgedcom: " << setup.problem << "\n";
        return 1;
    }
    // Read while no program writes.
    DataLock lock;
    // The lock is held in lock for the rest of this function, covering both the reading and the
    // export.
    const DataLock::Result locked = lock.acquire(setup.dataDir, DataLock::Access::Read, "kwgedcom");
    if (!locked.taken) {
        // Names the program holding the data when one is known, else gives the lock's own problem.
        err << "kwgedcom: " << (locked.holder.empty() ? locked.problem : "the data is in use by " + locked.holder)
            << "\n";
        return 1;
    }
    DataFileSet files;
    if (const Status opened = files.open(DosPaths(host, setup.dataDir), "", RecordFile::Mode::ReadOnly); !opened) {
        err << "kwgedcom: no data files in " << setup.dataDir << ": " << opened.reason() << "\n";
        return 1;
    }
    ExportSettings settings{MakeDateSettings(setup.options.dateFormat(), setup.options.months()), setup.options};
    // A "$$" name is found as the programs find it, from the program
    // directory and the options' data path, else from the data directory,
    // where an import puts its files; never outside those and the drives.
    const TextFileReader reader = [&](std::string_view name) -> std::optional<std::string> {
        // The program directory, with the options' data path, is tried first, then the data
        // directory with none. The first file that is found and read within kLargestTextFile is
        // used; any other outcome moves on to the next place, and nullopt follows when neither
        // works.
        for (const auto& [dir, dataPath] : {std::pair{currentDir, setup.textFilePrefix}, {setup.dataDir, std::string()}}) {
            const LinkedTextPlace file = FindLinkedTextFile(DosPaths(host, dir), dataPath, name);
            if (!file.status) continue;
            WholeFile text = ReadWholeFile(file.hostPath, kLargestTextFile);
            if (text.ok()) return std::move(text.bytes);
        }
        return std::nullopt;
    };
    out << "Exporting " << setup.dataDir << " to " << gedcom << "\nOptions: " << setup.optionsFrom << "\n";
    GedcomLog log;
    ExportCounts counts;
    // The whole GEDCOM text is built in memory first and only then written, so nothing reaches the
    // target file while the export is running.
    const std::string text = ExportGedcom(files, settings, reader, log, counts);
    const Status written = ReplaceWholeFile(gedcom, text);
    WriteLog(host, setup.dataDir, log,
             "kwgedcom export of " + setup.dataDir + " to " + gedcom + "\n" +
                 (written ? "Exported.\n" : "Not exported: " + written.reason() + "\n"),
             out, err);
    if (!written) {
        err << "kwgedcom: cannot write " << gedcom << ": " << written.reason() << "\n";
        return 1;
    }
    out << "Wrote " << Thousands(counts.persons) << " persons";
    // Placeholder spouses are counted apart from persons because they were left out of the file.
    if (counts.placeholders > 0)
        out << " (" << Thousands(counts.placeholders) << " *UNKNOWN spouses left out: the families name no one there)";
    out << ", " << Thousands(counts.marriages) << " marriages";
    if (counts.textFiles > 0) out << ", " << Thousands(counts.textFiles) << " text files";
    out << "\n";
    return 0;
}

}  // namespace

int RunKwGedcom(const std::vector<std::string>& args, const Host& host, const std::string& currentDir,
                std::ostream& out, std::ostream& err) {
    // --version is checked before --help, so it wins when both are given.
    const StandardOption asked = FindStandardOption(args);
    if (asked == StandardOption::Version) {
        out << VersionText("kwgedcom");
        return 0;
    }
    if (asked == StandardOption::Help || (!args.empty() && args[0] == "help")) {
        out << kUsage;
        return 0;
    }
    // --partial may stand anywhere after import and is removed, leaving the file and an optional
    // data directory. Any other count falls through to the export check and then to the error.
    if (!args.empty() && args[0] == "import") {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        const auto option = std::find(rest.begin(), rest.end(), "--partial");
        const bool partial = option != rest.end();
        if (partial) rest.erase(option);
        if (rest.size() == 1 || rest.size() == 2)
            return RunImport(rest[0], rest.size() == 2 ? std::optional(rest[1]) : std::nullopt, partial, host,
                             currentDir, out, err);
    }
    // For export the GEDCOM file is always the last argument; with three arguments the middle one
    // is the data directory.
    if (args.size() == 2 || args.size() == 3) {
        if (args[0] == "export")
            return RunExport(args.size() == 3 ? std::optional(args[1]) : std::nullopt, args.back(), host, currentDir,
                             out, err);
    }
    // Exit status 2 is kept for command lines that are not understood, apart from the 1 of a
    // failed run.
    err << "kwgedcom: the command line is not understood.\n" << kUsage;
    return 2;
}

}  // namespace kw
