/*
 * Manages the five record files of a family database as one set. It opens them from a data path,
 * reads and writes fixed-length records by number, and tracks the next free number in each file.
 * Saving a person or a marriage first writes its event places into the location file, then
 * flushes, then writes the owning record that links to them; for a person it also writes the
 * message lines and the alpha key. An optional in-memory copy of four of the files serves reads
 * and is dropped by any write to that file. An existing link is reused only when it points into
 * the file at a record of the same owner.
 */
#include "common/database/data_file_set.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/database/alpha_index.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

int RoundedCount(std::uint64_t fileLength, int recordLength, int plus) {
    // A record length of zero or less would divide by zero, so only plus is returned.
    if (recordLength <= 0) return plus;
    // Far beyond any real file, but keeps the arithmetic in range.
    constexpr std::uint64_t kLongest = std::uint64_t{1} << 48;
    auto length = static_cast<std::int64_t>(fileLength < kLongest ? fileLength : kLongest);
    // NextRecordNumber passes plus 1: for a file holding exactly 3 records the sum is 4 record
    // lengths, which gives 4.
    std::int64_t count = RoundHalfEven(length + std::int64_t{plus} * recordLength, recordLength);
    // The result is capped at the largest int.
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// A new record number must fit in a link.
bool Linkable(int n) { return n >= 1 && n <= RecordRef::kMax; }

// A link worth rewriting names a record that starts inside its file. Any
// other (only damaged files hold one) would leave a hole of zero bytes before
// it, so the record is given a new number instead.
bool LinksIntoFile(const RecordRef& link, const RecordFile& file, std::size_t recordLength) {
    int n = link.value();
    // For example, with 100-byte records in a 250-byte file, links 1 to 3 start inside the file
    // ((3 - 1) x 100 = 200 < 250) and link 4 does not.
    return n >= 1 && static_cast<std::uint64_t>(n - 1) * recordLength < file.size();
}

// Places and message lines are never shared: a record is rewritten only
// through its owner. One that names another owner (a damaged link) is left
// as it is, and the event or line gets a record of its own.
bool SameOwner(std::string_view recordOwner, std::string_view owner) {
    // Both owners go through LenientNumber, so any two texts it reads as the same number count as
    // the same owner.
    return LenientNumber(recordOwner) == LenientNumber(owner);
}

}  // namespace

std::string_view DataFileName(DataFile file) {
    switch (file) {
        case DataFile::Persons: return kPersonFileName;
        case DataFile::Marriages: return kMarriageFileName;
        case DataFile::Messages: return kMessageFileName;
        case DataFile::Locations: return kLocationFileName;
        case DataFile::Alpha: return kAlphaFileName;
    }
    return {};
}

std::size_t DataFileRecordLength(DataFile file) {
    switch (file) {
        case DataFile::Persons: return PersonRecord::kLength;
        case DataFile::Marriages: return MarriageRecord::kLength;
        case DataFile::Messages: return MessageRecord::kLength;
        case DataFile::Locations: return LocationRecord::kLength;
        case DataFile::Alpha: return kAlphaRecordLength;
    }
    // A value outside the enum gets length 1, which stays usable as a divisor.
    return 1;
}

std::string NormaliseDataPath(std::string_view path) {
    // Letters are upper-cased and trailing spaces dropped. A lone drive letter becomes a drive
    // ("a" gives "A:"), and a longer path gets a closing backslash ("c:\data" gives "C:\DATA\"),
    // so a file name can be appended directly. Paths of two or three characters, such as "C:" or
    // "C:\", are kept as they are.
    std::string out(path);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() == 1) out += ':';
    else if (out.size() > 3 && out.back() != '\\') out += '\\';
    return out;
}

int NextRecordNumber(std::uint64_t fileLength, int recordLength) { return RoundedCount(fileLength, recordLength, 1); }

int RecordCount(std::uint64_t fileLength, int recordLength) { return RoundedCount(fileLength, recordLength, 0); }

Status DataFileSet::open(const DosPaths& paths, std::string_view dataPath, RecordFile::Mode mode) {
    // A set that is already open is closed first, so no file from an earlier path gets mixed in.
    close();
    const std::array<std::pair<RecordFile*, std::string_view>, 5> files{{
        {&persons_, kPersonFileName},
        {&marriages_, kMarriageFileName},
        {&messages_, kMessageFileName},
        {&locations_, kLocationFileName},
        {&alpha_, kAlphaFileName},
    }};
    for (const auto& [file, name] : files) {
        file->setFaults(faults_);
        std::string dosName = std::string(dataPath) + std::string(name);
        ResolvedPath where = paths.resolve(dosName);
        // A path that does not resolve counts as a failure without any attempt to open.
        const Status opened = where.ok() ? file->open(where.hostPath, mode) : Status::failure("");
        if (!opened) {
            // On any failure every file is closed again, so the set is either fully open or fully
            // closed.
            close();
            std::string problem = "cannot open " + dosName;
            if (!where.ok()) problem += " (error " + std::to_string(where.code) + ")";
            else problem += ": " + opened.reason();
            return Status::failure(problem);
        }
    }
    const NextNumbers lengths = nextNumbers();
    // next_ only grows, so numbers handed out earlier stay used even if a file is shorter when
    // reopened.
    next_ = {std::max(next_.person, lengths.person), std::max(next_.marriage, lengths.marriage),
             std::max(next_.message, lengths.message), std::max(next_.location, lengths.location)};
    return {};
}

RecordFile& DataFileSet::file(DataFile which) {
    // The non-const overload reuses the const one and casts the result back, so there is one
    // switch to maintain.
    return const_cast<RecordFile&>(std::as_const(*this).file(which));
}

const RecordFile& DataFileSet::file(DataFile which) const {
    switch (which) {
        case DataFile::Persons: return persons_;
        case DataFile::Marriages: return marriages_;
        case DataFile::Messages: return messages_;
        case DataFile::Locations: return locations_;
        case DataFile::Alpha: return alpha_;
    }
    return persons_;
}

void DataFileSet::close() {
    // The held copies are dropped before the files close, so no stale bytes are served later.
    keepRecordsRead(false);
    persons_.close();
    marriages_.close();
    messages_.close();
    locations_.close();
    alpha_.close();
}

Status DataFileSet::flush() {
    // While flushes are deferred, nothing is synced and success is returned.
    if (deferFlushes_) return {};
    Status status;
    for (RecordFile* f : {&persons_, &marriages_, &messages_, &locations_, &alpha_})
        if (Status synced = f->sync(); !synced) status.update(Status::failure("cannot flush the data files: " + synced.reason()));
    return status;
}

void DataFileSet::keepRecordsRead(bool on) {
    // The alpha file is never held.
    const std::array<std::pair<const RecordFile*, HeldFile*>, 4> files{{{&persons_, &heldPersons_},
                                                                        {&marriages_, &heldMarriages_},
                                                                        {&messages_, &heldMessages_},
                                                                        {&locations_, &heldLocations_}}};
    for (const auto& [file, held] : files) {
        // Releasing first means that turning holding on again always starts from the current file
        // contents.
        held->release();
        if (on && file->isOpen()) {
            held->bytes = file->read(0, static_cast<std::size_t>(file->size()));
            held->held = true;
        }
    }
}

template <class Record>
Record DataFileSet::read(const RecordFile& file, const HeldFile& held, int n) const {
    const auto offset = static_cast<std::size_t>(n - 1) * Record::kLength;
    // A record outside the held bytes, or any record while nothing is held, is read from the file.
    if (held.held && n >= 1 && offset + Record::kLength <= held.bytes.size())
        return Record::parse(std::string_view(held.bytes).substr(offset, Record::kLength));
    return Record::parse(file.readRecord(n, Record::kLength));
}

PersonRecord DataFileSet::readPerson(int n) const { return read<PersonRecord>(persons_, heldPersons_, n); }
std::string DataFileSet::readPersonField(int n, std::size_t offset, std::size_t width) const {
    // A number below 1 gives blanks of the field's width.
    if (n < 1) return std::string(width, ' ');
    const auto at = static_cast<std::size_t>(n - 1) * PersonRecord::kLength + offset;
    if (heldPersons_.held && at + width <= heldPersons_.bytes.size()) return heldPersons_.bytes.substr(at, width);
    return persons_.read(at, width);
}
std::string DataFileSet::readPersonName(int n) const {
    return readPersonField(n, PersonRecord::kNameOffset, PersonRecord::kNameWidth);
}
std::string DataFileSet::readPersonNumber(int n) const {
    return readPersonField(n, PersonRecord::kNumberOffset, PersonRecord::kNumberWidth);
}
MarriageRecord DataFileSet::readMarriage(int n) const { return read<MarriageRecord>(marriages_, heldMarriages_, n); }
MessageRecord DataFileSet::readMessage(int n) const { return read<MessageRecord>(messages_, heldMessages_, n); }
LocationRecord DataFileSet::readLocation(int n) const { return read<LocationRecord>(locations_, heldLocations_, n); }

namespace {
// The record written, or why not, naming the file as the user knows it.
Status Written(Status status, std::string_view fileName) {
    return status ? status : Status::failure("cannot write " + std::string(fileName) + ": " + status.reason());
}
}  // namespace

Status DataFileSet::writePerson(int n, const PersonRecord& record) {
    // The held copy is dropped before every write, so a later read cannot return the old record.
    heldPersons_.release();
    return Written(persons_.writeRecord(n, record.toBytes()), kPersonFileName);
}
Status DataFileSet::writeMarriage(int n, const MarriageRecord& record) {
    heldMarriages_.release();
    return Written(marriages_.writeRecord(n, record.toBytes()), kMarriageFileName);
}
Status DataFileSet::writeMessage(int n, const MessageRecord& record) {
    heldMessages_.release();
    return Written(messages_.writeRecord(n, record.toBytes()), kMessageFileName);
}
Status DataFileSet::writeLocation(int n, const LocationRecord& record) {
    heldLocations_.release();
    return Written(locations_.writeRecord(n, record.toBytes()), kLocationFileName);
}

NextNumbers DataFileSet::nextNumbers() const {
    return {NextRecordNumber(persons_.size(), PersonRecord::kLength),
            NextRecordNumber(marriages_.size(), MarriageRecord::kLength),
            NextRecordNumber(messages_.size(), MessageRecord::kLength),
            NextRecordNumber(locations_.size(), LocationRecord::kLength)};
}

int DataFileSet::alphaRecordCount() const { return RecordCount(alpha_.size(), kAlphaRecordLength); }

FileResult DataFileSet::saveEventPlace(RecordRef& placeField, const EventPlace& value, std::string_view ownerNumber,
                                       int eventSlot) {
    LocationRecord record;
    record.place = FitField(value.place, LocationRecord::kPlaceWidth);
    record.check = FitField(value.check, LocationRecord::kCheckWidth);
    // With no link and both fields blank nothing is written, so an empty place takes no record.
    if (placeField.none() && IsBlank(record.place) && IsBlank(record.check)) return {};
    bool linked = LinksIntoFile(placeField, locations_, LocationRecord::kLength);
    if (linked) {
        const LocationRecord old = readLocation(placeField.value());
        // A linked record is reused only when it belongs to this owner and this event slot;
        // otherwise a new record is taken.
        linked = SameOwner(old.owner, ownerNumber) && old.eventSlot == static_cast<char>('0' + eventSlot);
    }

    // For example, with next_.location at 57 and no usable link, the place becomes record 57 and
    // next_.location moves to 58.
    int n = linked ? placeField.value() : next_.location;
    if (!linked && !Linkable(n)) return FileResult::failed(std::string(kLocationFileName) + " is full");
    record.number = NumberText(n);
    record.owner = FitField(ownerNumber, 5);
    record.eventSlot = static_cast<char>('0' + eventSlot);
    // When the write fails, the link and next_ are left untouched.
    if (Status written = writeLocation(n, record); !written) return {written};

    FileResult result;
    if (!linked) {
        next_.location = n + 1;
        placeField = RecordRef::to(n);
        // For a new record only, the link is set and the record's number is reported together with
        // what RecordRef::beeps says of it.
        result.beep = RecordRef::beeps(n);
        result.number = n;
    }
    return result;
}

EventPlace DataFileSet::readEventPlace(const RecordRef& placeField) const {
    int n = placeField.value();
    // No link gives a blank place and a blank check, each of its full width.
    if (n == 0) return {std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')};
    LocationRecord record = readLocation(n);
    return {std::move(record.place), std::move(record.check)};
}

FileResult DataFileSet::saveMessageLines(PersonRecord& person, const MessageLines& lines) {
    FileResult result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RecordRef& slot = person.messages[i];
        MessageRecord record;
        record.text = FitField(lines[i], MessageRecord::kTextWidth);
        // A blank line with no link takes no record.
        if (slot.none() && IsBlank(record.text)) continue;
        const bool linked =
            LinksIntoFile(slot, messages_, MessageRecord::kLength) && SameOwner(readMessage(slot.value()).owner, person.number);

        int n = linked ? slot.value() : next_.message;
        if (!linked && !Linkable(n)) {
            // The lines already written stay written, and any links already set stay in the
            // person.
            result.status = Status::failure(std::string(kMessageFileName) + " is full");
            return result;
        }
        record.number = NumberText(n);
        record.owner = person.number;
        if (Status written = writeMessage(n, record); !written) {
            result.status = written;
            return result;
        }
        // The new link lives only in person until the caller writes the person record.
        if (!linked) {
            next_.message = n + 1;
            slot = RecordRef::to(n);
            result.beep = result.beep || RecordRef::beeps(n);
        }
    }
    return result;
}

template <std::size_t N>
FileResult DataFileSet::saveEventPlaces(std::array<RecordEvent, N>& events, const std::array<EventPlace, N>& places,
                                        std::string_view ownerNumber, int firstSlot) {
    FileResult result;
    for (std::size_t e = 0; e < N; ++e) {
        // Event slots count from firstSlot, so a marriage's places follow the person's slots from
        // PersonRecord::kEvents + 1 onwards.
        FileResult place = saveEventPlace(events[e].place, places[e], ownerNumber, firstSlot + static_cast<int>(e));
        // The first failure ends the loop, and places saved before it stay written.
        if (!place.ok()) return place;
        result.beep = result.beep || place.beep;
    }
    return result;
}

FileResult DataFileSet::savePerson(int number, PersonRecord& person,
                                   const std::array<EventPlace, PersonRecord::kEvents>& places) {
    const bool isNew = number == 0;
    const int n = isNew ? next_.person : number;
    // A new person past kMaxPersons is refused with its own message, before the general link limit
    // is checked.
    if (isNew && n > kMaxPersons) return FileResult::failed("TOO MANY NAMES");
    if (!Linkable(n)) return FileResult::failed(std::string(kPersonFileName) + " is full");
    if (isNew) person.number = NumberText(n);
    FileResult result = saveEventPlaces(person.events, places, NumberText(n), 1);
    if (!result.ok()) return result;
    // The places reach the disk before the record that links them.
    if (Status flushed = flush(); !flushed) return {flushed};
    if (Status written = writePerson(n, person); !written) return {written};
    // next_.person advances only after the record is written, so a failed save does not use up the
    // number.
    if (isNew) next_.person = n + 1;
    result.number = n;
    return result;
}

FileResult DataFileSet::saveMarriage(int number, MarriageRecord& marriage,
                                     const std::array<EventPlace, MarriageRecord::kEvents>& places) {
    const bool isNew = number == 0;
    const int n = isNew ? next_.marriage : number;
    if (!Linkable(n)) return FileResult::failed(std::string(kMarriageFileName) + " is full");
    const std::string owner = NumberText(n);
    // The marriage number is fixed first because its places are owned by that number.
    FileResult result = saveEventPlaces(marriage.events, places, owner, PersonRecord::kEvents + 1);
    if (!result.ok()) return result;
    if (Status flushed = flush(); !flushed) return {flushed};
    marriage.number = owner;
    if (Status written = writeMarriage(n, marriage); !written) return {written};
    if (isNew) next_.marriage = n + 1;
    result.number = n;
    return result;
}

FileResult DataFileSet::storePerson(int number, PersonRecord& person,
                                    const std::array<EventPlace, PersonRecord::kEvents>& places,
                                    const MessageLines* lines, AlphaIndex& index) {
    FileResult result = savePerson(number, person, places);
    if (!result.ok()) return result;
    // Message lines are saved after savePerson, once the person number is known. The person is
    // then written a second time to store the new message links.
    if (lines) {
        const FileResult saved = saveMessageLines(person, *lines);
        result.beep = result.beep || saved.beep;
        if (!saved.ok()) return {saved.status, result.beep, result.number};
        // The lines reach the disk before the record that links them.
        if (Status flushed = flush(); !flushed) return {flushed, result.beep, result.number};
        if (Status written = writePerson(result.number, person); !written) return {written, result.beep, result.number};
    }
    if (index.put(result.number, NameKey(person.name), alpha_) != AlphaIndex::PutResult::Stored)
        return {Status::failure("cannot write " + std::string(kAlphaFileName)), result.beep, result.number};
    // The final flush covers the message and alpha writes, unless flushes are deferred.
    if (Status flushed = flush(); !flushed) return {flushed, result.beep, result.number};
    return result;
}

FileResult DataFileSet::storeMarriage(int number, MarriageRecord& marriage,
                                      const std::array<EventPlace, MarriageRecord::kEvents>& places) {
    FileResult result = saveMarriage(number, marriage, places);
    if (!result.ok()) return result;
    // storeMarriage adds only a final flush to what saveMarriage already does.
    if (Status flushed = flush(); !flushed) return {flushed, result.beep, result.number};
    return result;
}

}  // namespace kw
