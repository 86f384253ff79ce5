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

void LogReading(const CharacterSetChoice& choice, const std::vector<std::size_t>& guessed, const GedcomFile& file,
                GedcomLog& log) {
    if (!choice.note.empty())
        log.add(1, LogKind::Adjusted, "the file is read as " + std::string(CharacterSetName(choice.set)) + ": " + choice.note);
    int lastLine = 0;
    for (const int line : file.linesAt(guessed)) {
        if (line == lastLine) continue;
        lastLine = line;
        log.add(line, LogKind::Transliterated,
                "characters that are not " + std::string(CharacterSetName(choice.set)) +
                    (choice.set == CharacterSet::Utf8 || choice.set == CharacterSet::Ascii ? " are read as Windows-1252"
                                                                                           : " are written as ?"));
    }
    for (const GedcomProblem& p : file.problems()) log.add(p.line, LogKind::Skipped, p.text);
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

// The records of an import written through the record layer, as the plan
// hands them over, into copies of the data files staged beside them.
class RecordWriter : public ImportSink {
public:
    RecordWriter(const ImportRequest& request, const Host& host, StagedFiles& stage, const DosPaths& paths,
                 const std::array<std::string, kStagedFiles.size()>& targets, NextNumbers first, GedcomLog& log)
        : request_(request), stage_(stage), paths_(paths), workPaths_(host, stage.directory()), targets_(targets),
          first_(first), log_(log) {}

    Status begin(const PlanCounts& counts) override;
    Status file(const PlannedFile& file) override;
    Status person(const PlannedPerson& person) override;
    Status marriage(const PlannedMarriage& marriage) override;

    const PlanCounts& counts() const { return counts_; }
    int textFiles() const { return textFiles_; }

private:
    Status keyEveryPerson(int persons);

    const ImportRequest& request_;
    StagedFiles& stage_;
    const DosPaths& paths_;
    DosPaths workPaths_;
    const std::array<std::string, kStagedFiles.size()>& targets_;
    NextNumbers first_;
    GedcomLog& log_;
    PlanCounts counts_;
    DataFileSet files_;
    AlphaIndex index_;
    int persons_ = 0;  // written so far
    int textFiles_ = 0;
};

Status RecordWriter::begin(const PlanCounts& counts) {
    counts_ = counts;
    if (first_.person - 1 + counts.filePersons + counts.addedSpouses > kMaxPersons)
        return Status::failure(LimitProblem(first_.person - 1, counts.filePersons, counts.addedSpouses));
    if (first_.marriage - 1 + counts.marriages > RecordRef::kMax)
        return Status::failure(std::string(kMarriageFileName) + " cannot take " + Thousands(counts.marriages) +
                               " more marriages");
    for (std::size_t i = 0; i < kStagedFiles.size(); ++i)
        if (Status staged = stage_.stageGrowing(kStagedFiles[i].name, targets_[i]); !staged) return staged;
    if (Status opened = files_.open(workPaths_, ""); !opened) return opened;
    // The copies are synced when they are put in place.
    files_.deferFlushes();
    // New records go only after files that read right: a record cut short
    // would be written over, and a link to a record not yet there would
    // name a new one.
    const CheckReport check = TakeCounters(files_);
    for (const Finding& f : check.findings)
        if (f.severity == Severity::Damage)
            return Status::failure("the data files are damaged (" + f.text.substr(0, f.text.find_last_not_of('.') + 1) +
                                   "); check and repair them with dadodoru before importing");
    return keyEveryPerson(files_.next().person - 1);
}

// The persons already there all have name keys before new ones are added.
Status RecordWriter::keyEveryPerson(int persons) {
    index_.load(files_.alphaFile(), persons);
    int missingKeys = 0;
    for (int n = 1; n <= persons; ++n) {
        if (!index_.key(n).empty()) continue;
        if (Status stored = index_.put(n, NameKey(files_.readPerson(n).name), files_.alphaFile()); !stored)
            return stored;
        ++missingKeys;
    }
    if (missingKeys > 0)
        log_.add(0, LogKind::Adjusted,
                 std::to_string(missingKeys) + " persons already in the data files had no name key: made from their names");
    return {};
}

Status RecordWriter::file(const PlannedFile& file) {
    ++textFiles_;
    return stage_.stageNew(file.name, file.bytes, paths_.resolve(file.name).hostPath);
}

Status RecordWriter::person(const PlannedPerson& planned) {
    PersonRecord record = planned.record;
    const FileResult created =
        files_.storePerson(0, record, planned.places, planned.hasLines() ? &planned.lines : nullptr, index_);
    if (!created.ok()) return created.status;
    if (created.number != counts_.firstPerson + persons_) return Status::failure("the data files changed during the import");
    ++persons_;
    if (request_.progress && persons_ % 1000 == 0)
        request_.progress(persons_, counts_.filePersons + counts_.addedSpouses);
    return {};
}

Status RecordWriter::marriage(const PlannedMarriage& planned) {
    MarriageRecord record = planned.record;
    const FileResult saved = files_.storeMarriage(0, record, planned.places);
    if (!saved.ok()) return saved.status;
    if (NumberText(saved.number) != planned.record.number) return Status::failure("the data files changed during the import");
    return {};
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

    // Plan every record and write it beside the data files, then put
    // everything in place.
    ImportSettings settings;
    settings.dates = request.dates;
    settings.options = request.options;
    settings.firstPerson = first.person;
    settings.firstMarriage = first.marriage;
    settings.textFilePrefix = request.textFilePrefix;
    settings.fileExists = [&paths](std::string_view name) { return paths.resolve(name).found; };
    GedcomFile gedcom = GedcomFile::scan(std::move(decoded.utf8));
    LogReading(out.characterSet, decoded.guessed, gedcom, log);
    // A file whose text is its own bytes is not held while it is planned:
    // its records are read from it again.
    if (decoded.asRead) {
        RecordFile again;
        if (again.open(request.gedcomPath, RecordFile::Mode::ReadOnly))
            gedcom.readAgainFrom(std::move(again), std::min(out.characterSet.skip, out.bytes));
    }
    StagedFiles stage;
    stage.setStopPoints(request.commitStopPoints);
    if (Status opened = stage.open(request.dataDir); !opened) return fail(opened);
    // What the plan and the writing log is kept apart, and goes to the log
    // only when the import is done: a refused import added nothing.
    GedcomLog planLog;
    RecordWriter writer(request, host, stage, paths, targets, first, planLog);
    Status written = PlanImport(gedcom, settings, planLog, writer);
    if (written && !gedcom.unchanged()) written = Status::failure(request.gedcomPath + " changed while it was imported");
    if (written) written = stage.commit();
    if (!written) return fail(written);
    log.append(std::move(planLog));

    const PlanCounts& plan = writer.counts();
    out.filePersons = plan.filePersons;
    out.addedSpouses = plan.addedSpouses;
    out.marriages = plan.marriages;
    out.childLinks = plan.childLinks;
    out.textFiles = writer.textFiles();
    out.firstPerson = first.person;
    out.firstMarriage = first.marriage;
    return out;
}

}  // namespace kw
