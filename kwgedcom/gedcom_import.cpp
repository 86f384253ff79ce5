#include "kwgedcom/gedcom_import.h"

#include <algorithm>
#include <array>

#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/database/remembered_check.h"
#include "common/names_dates/names.h"
#include "kwgedcom/gedcom_lines.h"
#include "kwgedcom/import_plan.h"
#include "platform/data_lock.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/staged_files.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// The data files in the order they are put in place: a record is in place
// before any record that links to it (message lines and places before
// persons, marriages before the persons naming them), the index last.
struct StagedFile {
    std::string_view name;
    int recordLength;
};
constexpr std::array<StagedFile, 5> kStagedFiles{{
    {kMessageFileName, static_cast<int>(MessageRecord::kLength)},
    {kLocationFileName, static_cast<int>(LocationRecord::kLength)},
    {kMarriageFileName, static_cast<int>(MarriageRecord::kLength)},
    {kPersonFileName, static_cast<int>(PersonRecord::kLength)},
    {kAlphaFileName, kAlphaRecordLength},
}};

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
Status WriteRecords(const ImportPlan& plan, const ImportRequest& request, const DosPaths& workPaths, GedcomLog& log) {
    DataFileSet files;
    if (Status opened = files.open(workPaths, ""); !opened) return opened;
    // The copies are synced when they are put in place.
    files.deferFlushes();
    // New records go only after files that read right: a record cut short
    // would be written over, and a link to a record not yet there would
    // name a new one.
    const CheckReport check = TakeCounters(files);
    for (const Finding& f : check.findings)
        if (f.severity == Severity::Damage)
            return Status::failure("the data files are damaged (" + f.text.substr(0, f.text.find_last_not_of('.') + 1) +
                                   "); check and repair them with dadodoru before importing");
    const int persons = files.next().person - 1;

    AlphaIndex index;
    index.load(files.alphaFile(), persons);
    int missingKeys = 0;
    for (int n = 1; n <= persons; ++n) {
        if (!index.key(n).empty()) continue;
        if (Status stored = index.put(n, NameKey(files.readPerson(n).name), files.alphaFile()); !stored) return stored;
        ++missingKeys;
    }
    if (missingKeys > 0)
        log.add(0, LogKind::Adjusted,
                std::to_string(missingKeys) + " persons already in the data files had no name key: made from their names");

    const int total = static_cast<int>(plan.persons.size());
    for (int i = 0; i < total; ++i) {
        const PlannedPerson& planned = plan.persons[static_cast<std::size_t>(i)];
        PersonRecord record = planned.record();
        const PlannedPerson::Lines lines = planned.hasLines() ? planned.lines() : PlannedPerson::Lines{};
        const FileResult created =
            files.storePerson(0, record, planned.places(), planned.hasLines() ? &lines : nullptr, index);
        if (!created.ok()) return created.status;
        if (created.number != plan.firstPerson + i) return Status::failure("the data files changed during the import");
        if (request.progress && (i + 1) % 1000 == 0) request.progress(i + 1, total);
    }
    for (const PlannedMarriage& planned : plan.marriages) {
        MarriageRecord record = planned.record();
        const std::string plannedNumber = record.number;
        const FileResult saved = files.storeMarriage(0, record, planned.places());
        if (!saved.ok()) return saved.status;
        if (NumberText(saved.number) != plannedNumber) return Status::failure("the data files changed during the import");
    }
    // Putting the files in place puts them on the disk first.
    return {};
}

// The tree of the file's lines, and the plan made of it; the tree, which
// the plan needs no more, is let go before the records are written.
ImportPlan ReadAndPlan(DecodedText decoded, const CharacterSetChoice& set, const ImportSettings& settings,
                       GedcomLog& readLog, GedcomLog& planLog) {
    const GedcomTree tree = GedcomTree::parse(std::move(decoded.utf8));
    LogReading(set, decoded.guessed, tree, readLog);
    return PlanImport(tree, settings, planLog);
}

// The same words whichever count finds the limit passed: the persons of the
// file and the *UNKNOWN placeholders its families need, each named.
std::string LimitProblem(int held, int persons, int placeholders) {
    std::string text = "the import would pass the limit of " + Thousands(kMaxPersons) +
                       " persons: the data files hold " + Thousands(held) + ", and the file adds " +
                       Thousands(persons) + (persons == 1 ? " person" : " persons");
    if (placeholders > 0)
        text += " and " + Thousands(placeholders) + " *UNKNOWN " +
                (placeholders == 1 ? "placeholder for a missing spouse" : "placeholders for missing spouses");
    return text;
}

}  // namespace

ImportOutcome ImportGedcom(const ImportRequest& request, const Host& host, GedcomLog& log) {
    ImportOutcome out;
    auto fail = [&out](Status problem) {
        out.status = std::move(problem);
        return out;
    };
    auto failWith = [&fail](std::string reason) { return fail(Status::failure(std::move(reason))); };

    // Read the file.
    WholeFile file = ReadWholeFile(request.gedcomPath, kLargestGedcomFile + 1);
    if (!file.ok()) return failWith("cannot read " + request.gedcomPath + ": " + file.status.reason());
    if (file.bytes.size() > kLargestGedcomFile) return failWith(request.gedcomPath + " is larger than 256 MB");
    out.bytes = file.bytes.size();
    out.characterSet = DetectCharacterSet(file.bytes);
    // What the file is, before anything is built of it. In every set but
    // UTF-16 the lines and tags are the ASCII bytes they are once decoded,
    // so the outline reads the bytes as they are: a file that is refused
    // costs no second copy.
    DecodedText decoded;
    auto decode = [&] { decoded = DecodeToUtf8(std::move(file.bytes), out.characterSet); };
    const bool wide = out.characterSet.set == CharacterSet::Utf16LE || out.characterSet.set == CharacterSet::Utf16BE;
    if (wide) decode();
    const GedcomOutline outline =
        OutlineGedcom(wide ? std::string_view(decoded.utf8)
                           : std::string_view(file.bytes).substr(std::min(out.characterSet.skip, file.bytes.size())));
    out.lines = outline.lines;
    if (!outline.startsWithHead)
        return failWith(request.gedcomPath + " is not a GEDCOM file: it does not begin with a HEAD record");
    if (outline.trailerLine == 0 && !request.acceptCutShort)
        return failWith(request.gedcomPath + " ends at line " + std::to_string(outline.lines) +
                        " without TRLR, the record that ends a GEDCOM file: it may have been cut short "
                        "(import --partial reads it as far as it goes)");

    // Hold the data files as a writer, then look at them.
    const DosPaths paths(host, request.dataDir);
    if (paths.directoryExists(".") != dos_code::kExists) return failWith(request.dataDir + " is not a directory");
    DataLock lock;
    const DataLock::Result locked = lock.acquire(paths.resolve(".").hostPath, DataLock::Access::Write, "kwgedcom");
    if (!locked.taken)
        return failWith(locked.holder.empty() ? locked.status.reason() : "the data is in use by " + locked.holder);
    std::array<std::string, kStagedFiles.size()> targets;
    NextNumbers first;
    for (std::size_t i = 0; i < kStagedFiles.size(); ++i) {
        const StagedFile& f = kStagedFiles[i];
        const ResolvedPath where = paths.resolve(f.name);
        targets[i] = where.hostPath;
        std::uint64_t size = 0;
        if (where.found) {
            RecordFile existing;
            if (Status opened = existing.open(where.hostPath, RecordFile::Mode::ReadOnly); !opened)
                return failWith("cannot open " + std::string(f.name) + ": " + opened.reason());
            size = existing.size();
        }
        const int next = NextRecordNumber(size, f.recordLength);
        if (f.name == kPersonFileName) first.person = next;
        if (f.name == kMarriageFileName) first.marriage = next;
    }
    if (first.person - 1 + outline.persons > kMaxPersons)
        return failWith(LimitProblem(first.person - 1, outline.persons, outline.missingSpouses));

    if (!wide) decode();

    // Plan every record.
    ImportSettings settings;
    settings.dates = request.dates;
    settings.options = request.options;
    settings.firstPerson = first.person;
    settings.firstMarriage = first.marriage;
    settings.textFilePrefix = request.textFilePrefix;
    settings.fileExists = [&paths](std::string_view name) { return paths.resolve(name).found; };
    // What the plan and the writing log is kept apart, and goes to the log
    // only when the import is done: a refused import added nothing.
    GedcomLog planLog;
    const ImportPlan plan = ReadAndPlan(std::move(decoded), out.characterSet, settings, log, planLog);
    if (first.person - 1 + static_cast<int>(plan.persons.size()) > kMaxPersons)
        return failWith(LimitProblem(first.person - 1, plan.filePersons, plan.addedSpouses));
    if (first.marriage - 1 + static_cast<int>(plan.marriages.size()) > RecordRef::kMax)
        return failWith(std::string(kMarriageFileName) + " cannot take " + Thousands(static_cast<long long>(plan.marriages.size())) +
                    " more marriages");

    // Write everything beside the data files, then put it in place.
    StagedFiles stage;
    stage.setStopPoints(request.commitStopPoints);
    Status staged = stage.open(request.dataDir);
    for (const PlannedFile& text : plan.files)
        if (staged) staged = stage.stageNew(text.name, text.bytes, paths.resolve(text.name).hostPath);
    for (std::size_t i = 0; i < kStagedFiles.size(); ++i)
        if (staged) staged = stage.stageGrowing(kStagedFiles[i].name, targets[i]);
    if (staged) staged = WriteRecords(plan, request, DosPaths(host, stage.directory()), planLog);
    if (staged) staged = stage.commit();
    if (!staged) return fail(staged);
    log.append(std::move(planLog));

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
