#include "kwgedcom/gedcom_import.h"

#include <array>

#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/names_dates/names.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/import_plan.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/staged_files.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// The data files in the order they are put in place: a record is in place
// before any record that links to it (message lines and places before
// persons, marriages before the persons naming them), the index last.
struct DataFile {
    std::string_view name;
    int recordLength;
};
constexpr std::array<DataFile, 5> kDataFiles{{
    {kMessageFileName, static_cast<int>(MessageRecord::kLength)},
    {kLocationFileName, static_cast<int>(LocationRecord::kLength)},
    {kMarriageFileName, static_cast<int>(MarriageRecord::kLength)},
    {kPersonFileName, static_cast<int>(PersonRecord::kLength)},
    {kAlphaFileName, kAlphaRecordLength},
}};

std::string Thousands(long long n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

void LogReading(const CharacterSetChoice& choice, const std::vector<std::size_t>& guessed, const GedcomTree& tree,
                GedcomLog& log) {
    if (!choice.note.empty())
        log.add(1, LogKind::Adjusted, "the file is read as " + std::string(CharacterSetName(choice.set)) + ": " + choice.note);
    int lastLine = 0;
    for (std::size_t offset : guessed) {
        const int line = tree.lineAt(offset);
        if (line == lastLine) continue;
        lastLine = line;
        log.add(line, LogKind::Transliterated,
                "characters that are not " + std::string(CharacterSetName(choice.set)) +
                    (choice.set == CharacterSet::Utf8 || choice.set == CharacterSet::Ascii ? " are read as Windows-1252"
                                                                                           : " are written as ?"));
    }
    for (const GedcomProblem& p : tree.problems()) log.add(p.line, LogKind::Skipped, p.text);
}

// The new persons and marriages written through the record layer, into
// files opened in the work directory.
std::string WriteRecords(const ImportPlan& plan, const ImportRequest& request, const DosPaths& workPaths,
                         GedcomLog& log) {
    DataFileSet files;
    if (FileResult opened = files.open(workPaths, ""); !opened.ok()) return opened.problem;
    NextNumbers next = files.nextNumbers();

    AlphaIndex index;
    index.load(files.alphaFile(), next.person - 1);
    int missingKeys = 0;
    for (int n = 1; n < next.person; ++n) {
        if (!index.key(n).empty()) continue;
        if (index.put(n, NameKey(files.readPerson(n).name), files.alphaFile()) != AlphaIndex::PutResult::Stored)
            return "cannot write " + std::string(kAlphaFileName);
        ++missingKeys;
    }
    if (missingKeys > 0)
        log.add(0, LogKind::Adjusted,
                std::to_string(missingKeys) + " persons already in the data files had no name key: made from their names");

    const int total = static_cast<int>(plan.persons.size());
    for (int i = 0; i < total; ++i) {
        const PlannedPerson& planned = plan.persons[static_cast<std::size_t>(i)];
        PersonRecord record = planned.record;
        FileResult created = files.createPerson(record, planned.places, next);
        if (!created.ok()) return created.problem;
        if (created.number != plan.firstPerson + i) return "the data files changed during the import";
        if (planned.hasLines()) {
            if (FileResult lines = files.saveMessageLines(record, planned.lines, next); !lines.ok()) return lines.problem;
            if (!files.writePerson(created.number, record)) return "cannot write " + std::string(kPersonFileName);
        }
        if (index.put(created.number, NameKey(record.name), files.alphaFile()) != AlphaIndex::PutResult::Stored)
            return "cannot write " + std::string(kAlphaFileName);
        if (request.progress && (i + 1) % 1000 == 0) request.progress(i + 1, total);
    }
    for (const PlannedMarriage& planned : plan.marriages) {
        MarriageRecord record = planned.record;
        const int number = next.marriage++;
        if (record.number != NumberText(number)) return "the data files changed during the import";
        // Event places first, then the record, as every marriage is stored.
        for (std::size_t e = 0; e < planned.places.size(); ++e) {
            FileResult place = files.saveEventPlace(record.events[e].place, planned.places[e], record.number,
                                                    PersonRecord::kEvents + static_cast<int>(e) + 1, next);
            if (!place.ok()) return place.problem;
        }
        if (!files.writeMarriage(number, record)) return "cannot write " + std::string(kMarriageFileName);
    }
    if (!files.flush()) return "cannot put the data files on the disk";
    return {};
}

}  // namespace

ImportOutcome ImportGedcom(const ImportRequest& request, const Host& host, GedcomLog& log) {
    ImportOutcome out;
    auto fail = [&out](std::string problem) {
        out.problem = std::move(problem);
        return out;
    };

    // Read the file.
    WholeFile file = ReadWholeFile(request.gedcomPath, kLargestGedcomFile + 1);
    if (!file.ok()) return fail("cannot read " + request.gedcomPath + ": " + file.error);
    if (file.bytes.size() > kLargestGedcomFile) return fail(request.gedcomPath + " is larger than 256 MB");
    out.bytes = file.bytes.size();
    out.characterSet = DetectCharacterSet(file.bytes);
    DecodedText decoded = DecodeToUtf8(file.bytes, out.characterSet);
    file.bytes = {};
    const GedcomTree tree = GedcomTree::parse(std::move(decoded.utf8));
    out.lines = tree.lineCount();
    LogReading(out.characterSet, decoded.guessed, tree, log);

    // Look at the data files.
    const DosPaths paths(host, request.dataDir);
    if (paths.directoryExists(".") != dos_code::kExists) return fail(request.dataDir + " is not a directory");
    std::array<std::string, kDataFiles.size()> targets;
    NextNumbers first;
    for (std::size_t i = 0; i < kDataFiles.size(); ++i) {
        const DataFile& f = kDataFiles[i];
        const ResolvedPath where = paths.resolve(f.name);
        targets[i] = where.hostPath;
        std::uint64_t size = 0;
        if (where.found) {
            RecordFile existing;
            if (!existing.open(where.hostPath, RecordFile::Mode::ReadOnly)) return fail("cannot read " + where.hostPath);
            size = existing.size();
        }
        // A file cut inside a record would have its last record overwritten.
        if (size % static_cast<std::uint64_t>(f.recordLength) != 0)
            return fail(std::string(f.name) + " is not a whole number of " + std::to_string(f.recordLength) +
                        "-byte records (" + std::to_string(size) + " bytes): repair it before importing");
        const int next = nextRecordNumber(size, f.recordLength);
        if (f.name == kPersonFileName) first.person = next;
        if (f.name == kMarriageFileName) first.marriage = next;
    }
    const auto limitProblem = [&](int persons) {
        return "the import would pass the limit of " + Thousands(kMaxPersons) + " persons: the data files hold " +
               Thousands(first.person - 1) + " and the file adds " + Thousands(persons);
    };
    if (first.person - 1 + CountRecords(tree).persons > kMaxPersons) return fail(limitProblem(CountRecords(tree).persons));

    // Plan every record.
    ImportSettings settings;
    settings.dates = request.dates;
    settings.options = request.options;
    settings.firstPerson = first.person;
    settings.firstMarriage = first.marriage;
    settings.textFilePrefix = request.textFilePrefix;
    settings.fileExists = [&paths](std::string_view name) { return paths.resolve(name).found; };
    const ImportPlan plan = PlanImport(tree, settings, log);
    if (first.person - 1 + static_cast<int>(plan.persons.size()) > kMaxPersons)
        return fail(limitProblem(static_cast<int>(plan.persons.size())));
    if (first.marriage - 1 + static_cast<int>(plan.marriages.size()) > RecordRef::kMax)
        return fail(std::string(kMarriageFileName) + " cannot take " + Thousands(static_cast<long long>(plan.marriages.size())) +
                    " more marriages");

    // Write everything beside the data files, then put it in place.
    StagedFiles stage;
    if (std::string problem = stage.open(request.dataDir); !problem.empty()) return fail(problem);
    for (const PlannedFile& text : plan.files)
        if (std::string problem = stage.stageNew(text.name, text.bytes, paths.resolve(text.name).hostPath);
            !problem.empty())
            return fail(problem);
    for (std::size_t i = 0; i < kDataFiles.size(); ++i)
        if (std::string problem = stage.stageGrowing(kDataFiles[i].name, targets[i]); !problem.empty())
            return fail(problem);
    if (std::string problem = WriteRecords(plan, request, DosPaths(host, stage.directory()), log); !problem.empty())
        return fail(problem);
    if (std::string problem = stage.commit(); !problem.empty()) return fail(problem);

    out.filePersons = plan.filePersons;
    out.addedSpouses = plan.addedSpouses;
    out.marriages = static_cast<int>(plan.marriages.size());
    out.childLinks = plan.childLinks;
    out.textFiles = static_cast<int>(plan.files.size());
    out.firstPerson = first.person;
    out.firstMarriage = first.marriage;
    return out;
}

}  // namespace kw
