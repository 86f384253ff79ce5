/*
 * Turns the kwweb command line into either a folder of built-in templates or a published website,
 * and reports the result as an exit status. RunKwWeb answers help and version first, then
 * ParseArgs builds a Request. A --write-templates request stops there; any other request goes to
 * Publish. Publish checks in a fixed order: templates, data directory, output folder, read lock,
 * data files. Each failed check prints a reason on err and returns 1 before PublishSite is
 * reached. Only then does Publish build the family, the settings and a cached reader of linked
 * text files.
 */
#include "kwweb/command_line.h"

#include <filesystem>
#include <map>
#include <optional>

#include "common/database/data_file_set.h"
#include "common/names_dates/dates.h"
#include "common/program/standard_options.h"
#include "common/program/version.h"
#include "common/settings/data_directory.h"
#include "kwweb/publish.h"
#include "platform/data_lock.h"
#include "platform/dos_paths.h"

namespace kw {

namespace {

// Printed for --help, and after the problem whenever the command line is not understood; its exit
// status list matches the returns of RunKwWeb and Publish.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  kwweb [OPTIONS] [DATA-DIR] OUT-DIR   write the family as a static website into OUT-DIR\n"
    "  kwweb --write-templates DIR          write the built-in templates into DIR, to change\n"
    "  kwweb --help                         this text\n"
    "  kwweb --version                      the version\n"
    "\n"
    "Options:\n"
    "  --title TEXT        the family's title on every page (default: the data folder's name)\n"
    "  --living private    persons who may be living show as \"Living\" and their surname only\n"
    "                      (the default); a person is living when he has no death date and was\n"
    "                      born within the last 100 years, or, with no birth date, has a child\n"
    "                      or spouse born within them\n"
    "  --living show       they are shown as everyone else\n"
    "  --living hide       they are left out, with every link to them\n"
    "  --templates DIR     templates of DIR (header.mustache, person.mustache, style.css ...)\n"
    "                      in place of the built-in ones\n"
    "\n"
    "DATA-DIR defaults to the data path of FOPTIONS.DT4 in the current directory, or the\n"
    "current directory; the labels and the date format come from FOPTIONS.DT4 (the current\n"
    "directory's, else DATA-DIR's, else the defaults). OUT-DIR must be new, empty, or a site\n"
    "kwweb wrote before; the site is written beside it and put in its place when whole.\n"
    "The pages open from a web server or straight from the disk.\n"
    "Exit status: 0 written, 1 not written (nothing changed), 2 command line not understood.\n";

// What one command line asks for; when writeTemplatesDir is set, ParseArgs has made sure no folder
// was given and RunKwWeb uses no other field.
struct Request {
    // Absent when only OUT-DIR was given; FindDataDirectory then picks the folder from the options
    // file or the current directory.
    std::optional<std::string> dataDir;
    std::string outDir;
    // Absent means the data folder's own name, through FolderName.
    std::optional<std::string> title;
    LivingRule living = LivingRule::Private;
    // Set by --templates; Publish replaces the built-in set with what LoadTemplates reads from
    // here.
    std::optional<std::string> templatesDir;
    std::optional<std::string> writeTemplatesDir;
};

// The request, or the reason the command line is not understood.
std::optional<Request> ParseArgs(const std::vector<std::string>& args, std::string& problem) {
    Request r;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves i past it, so the value is
        // never seen as an option or a folder; any text is accepted, even one starting with '-'.
        // At the end of the list it records the problem and yields nothing, and every caller turns
        // that into a failed parse.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // A repeated option keeps its last value, since each occurrence assigns again.
        if (a == "--title") {
            if (!(r.title = value())) return std::nullopt;
        } else if (a == "--templates") {
            if (!(r.templatesDir = value())) return std::nullopt;
        } else if (a == "--write-templates") {
            if (!(r.writeTemplatesDir = value())) return std::nullopt;
        } else if (a == "--living") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (*v == "private") r.living = LivingRule::Private;
            else if (*v == "show") r.living = LivingRule::Show;
            else if (*v == "hide") r.living = LivingRule::Hide;
            else {
                problem = "--living takes private, show or hide, not " + *v;
                return std::nullopt;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            problem = "unknown option " + a;
            return std::nullopt;
        } else {
            positional.push_back(a);
        }
    }
    // Only folders are checked against --write-templates; other options given with it are accepted
    // and then not used.
    if (r.writeTemplatesDir) {
        if (!positional.empty()) {
            problem = "no folders go with --write-templates";
            return std::nullopt;
        }
        return r;
    }
    // One folder is OUT-DIR; two are DATA-DIR then OUT-DIR, so "kwweb fam site" gives dataDir
    // "fam" and outDir "site".
    if (positional.size() == 1) {
        r.outDir = positional[0];
    } else if (positional.size() == 2) {
        r.dataDir = positional[0];
        r.outDir = positional[1];
    } else {
        problem = positional.empty() ? "the output folder is missing" : "too many folders";
        return std::nullopt;
    }
    return r;
}

// The last component of dir, for the default title. A trailing separator leaves an empty file
// name, so the parent is taken: "fam/" gives "fam". A "." or empty dir is made absolute first; "."
// then normalizes to the current directory with a trailing separator, which the second parent step
// turns into its name.
std::string FolderName(const std::string& dir) {
    std::filesystem::path p = std::filesystem::path(dir).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    if (p.filename() == "." || p.empty()) p = std::filesystem::absolute(p).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    return p.filename().string();
}

std::string WrittenDate(const CivilDate& today) {
    static constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1 to 12 is shown as January so the table is never indexed out of range; the
    // day has no leading zero, so day 5 of month 3 begins "5 March ".
    const int month = today.month >= 1 && today.month <= 12 ? today.month : 1;
    return std::to_string(today.day) + " " + std::string(kMonths[month - 1]) + " " + std::to_string(today.year);
}

// Returns the exit status: 1 at the first failed step, each reason on err after "kwweb: ", else 0
// once the counts are written to out.
int Publish(const Request& request, const Host& host, const std::string& currentDir, std::ostream& out,
            std::ostream& err) {
    LoadedTemplates templates;
    templates.templates = DefaultTemplates();
    // The built-in set is the starting point; a templates folder replaces the whole
    // LoadedTemplates, and its replaced count is reported before publishing.
    if (request.templatesDir) {
        templates = LoadTemplates(*request.templatesDir);
        if (!templates.status) {
            err << "kwweb: " << templates.status.reason() << "\nNothing was written.\n";
            return 1;
        }
    }
    const DataDirectory where = FindDataDirectory(host, currentDir, request.dataDir);
    if (!where.problem.empty()) {
        err << "kwweb: " << where.problem << "\nNothing was written.\n";
        return 1;
    }
    if (Status s = CheckOutputFolder(request.outDir); !s) {
        err << "kwweb: " << s.reason() << "\n";
        return 1;
    }
    // Read while no program writes.
    DataLock lock;
    // The lock is a local, so it is kept for the rest of Publish, across reading the data and
    // writing the site. A named holder is reported in place of the status reason.
    const DataLock::Result locked = lock.acquire(where.dataDir, DataLock::Access::Read, "kwweb");
    if (!locked.taken) {
        err << "kwweb: " << (locked.holder.empty() ? locked.status.reason() : "the data is in use by " + locked.holder)
            << "\nNothing was written.\n";
        return 1;
    }
    const DosPaths inDataDir(host, where.dataDir);
    DataFileSet files;
    if (const Status opened = files.open(inDataDir, "", RecordFile::Mode::ReadOnly); !opened) {
        err << "kwweb: no data files in " << where.dataDir << ": " << opened.reason() << "\n";
        return 1;
    }
    const CivilDate today = host.today();
    const SiteFamily family(files, where.options, today, request.living);
    SitePagesSettings settings{request.title.value_or(FolderName(where.dataDir)), WrittenDate(today),
                               request.living};
    // A "$$" file is found as the programs find it, from the program directory
    // and the options' data path, else in the data directory, where an import
    // puts its files; only from those folders and the drives. A name linked
    // by many persons is read once.
    const DosPaths fromProgram(host, currentDir);
    // The cache behind settings.linkedText. The transparent comparator lets a string_view name be
    // found without building a string. Map entries do not move, so each returned reference stays
    // valid while the map lives, which is until Publish returns.
    std::map<std::string, LinkedText, std::less<>> linked;
    settings.linkedText = [&](std::string_view name) -> const LinkedText& {
        if (const auto known = linked.find(name); known != linked.end()) return known->second;
        LinkedText text = ReadLinkedTextFile(fromProgram, where.dataPath, name);
        // The data directory is tried only when the first read failed or was refused. Its result
        // is kept only when it is readable and not refused; otherwise the first result is cached,
        // failure included, so a missing name is not searched for again.
        if (!text.status || text.refused)
            if (LinkedText inData = ReadLinkedTextFile(inDataDir, "", name); inData.status && !inData.refused)
                text = std::move(inData);
        return linked.emplace(name, std::move(text)).first->second;
    };
    out << "Writing the website of " << where.dataDir << " into " << request.outDir << "\nOptions: "
        << where.optionsFrom << "\n";
    if (templates.replaced > 0)
        out << "Templates: " << templates.replaced << " from " << *request.templatesDir << "\n";
    // The settings' linkedText captures locals of this function by reference, so it is only valid
    // within this call.
    const PublishResult result = PublishSite(family, templates.templates, settings, request.outDir);
    if (!result.status) {
        err << "kwweb: " << result.status.reason() << "\nNothing was changed in " << request.outDir << ".\n";
        return 1;
    }
    const SiteCounts& c = result.counts;
    // The private, hidden and text-file counts appear only when above zero.
    out << "Wrote " << c.files << " files: " << c.persons << " persons";
    if (c.privatePersons > 0) out << " (" << c.privatePersons << " who may be living by surname only)";
    if (c.hiddenPersons > 0) out << ", " << c.hiddenPersons << " who may be living left out";
    out << ", " << c.marriages << " marriages, " << c.surnames << " surnames, " << c.places << " places";
    if (c.textFiles > 0) out << ", " << c.textFiles << " text files";
    out << "\n";
    if (c.textFilesLeftOut > 0)
        out << c.textFilesLeftOut
            << " text files named in message lines were left out: not found, not readable, or outside the "
               "program directory, the data path and the drives\n";
    return 0;
}

}  // namespace

// Help and version are looked for before parsing, so they are answered with exit 0 even beside
// arguments ParseArgs would reject. A parse failure prints the problem and the usage and exits 2.
// A template request writes the built-in set and exits 0 or 1 without touching any data.
int RunKwWeb(const std::vector<std::string>& args, const Host& host, const std::string& currentDir,
             std::ostream& out, std::ostream& err) {
    if (const StandardOption asked = FindStandardOption(args); asked != StandardOption::None) {
        out << (asked == StandardOption::Help ? std::string(kUsage) : VersionText("kwweb"));
        return 0;
    }
    std::string problem;
    const std::optional<Request> request = ParseArgs(args, problem);
    if (!request) {
        err << "kwweb: " << problem << "\n" << kUsage;
        return 2;
    }
    if (request->writeTemplatesDir) {
        if (Status s = WriteDefaultTemplates(*request->writeTemplatesDir); !s) {
            err << "kwweb: " << s.reason() << "\n";
            return 1;
        }
        out << "The built-in templates are in " << *request->writeTemplatesDir
            << "; change them there and give the folder with --templates.\n";
        return 0;
    }
    return Publish(*request, host, currentDir, out, err);
}

}  // namespace kw
