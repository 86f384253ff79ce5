#include "common/database/data_file_set.h"

#include <limits>
#include <utility>

namespace kw {

namespace {

int roundedCount(std::uint64_t fileLength, int recordLength, int plus) {
    if (recordLength <= 0) return plus;
    // Far beyond any real file, but keeps the arithmetic in range.
    constexpr std::uint64_t kLongest = std::uint64_t{1} << 48;
    auto length = static_cast<std::int64_t>(fileLength < kLongest ? fileLength : kLongest);
    std::int64_t count = roundHalfEven(length + std::int64_t{plus} * recordLength, recordLength);
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// A new record number must fit in a link.
bool linkable(int n) { return n >= 1 && n <= RecordRef::kMax; }

// A link worth rewriting names a record that starts inside its file. Any
// other (only damaged files hold one) would leave a hole of zero bytes before
// it, so the record is given a new number instead.
bool linksIntoFile(const RecordRef& link, const RecordFile& file, std::size_t recordLength) {
    int n = link.value();
    return n >= 1 && static_cast<std::uint64_t>(n - 1) * recordLength < file.size();
}

}  // namespace

std::string normaliseDataPath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() == 1) out += ':';
    else if (out.size() > 3 && out.back() != '\\') out += '\\';
    return out;
}

int nextRecordNumber(std::uint64_t fileLength, int recordLength) { return roundedCount(fileLength, recordLength, 1); }

int recordCount(std::uint64_t fileLength, int recordLength) { return roundedCount(fileLength, recordLength, 0); }

FileResult DataFileSet::open(const DosPaths& paths, std::string_view dataPath, RecordFile::Mode mode) {
    close();
    const std::array<std::pair<RecordFile*, std::string_view>, 5> files{{
        {&persons_, kPersonFileName},
        {&marriages_, kMarriageFileName},
        {&messages_, kMessageFileName},
        {&locations_, kLocationFileName},
        {&alpha_, kAlphaFileName},
    }};
    for (const auto& [file, name] : files) {
        std::string dosName = std::string(dataPath) + std::string(name);
        ResolvedPath where = paths.resolve(dosName);
        if (!where.ok() || !file->open(where.hostPath, mode)) {
            close();
            std::string problem = "cannot open " + dosName;
            if (!where.ok()) problem += " (error " + std::to_string(where.code) + ")";
            return {problem};
        }
    }
    return {};
}

void DataFileSet::close() {
    persons_.close();
    marriages_.close();
    messages_.close();
    locations_.close();
    alpha_.close();
}

bool DataFileSet::flush() {
    bool ok = true;
    for (RecordFile* f : {&persons_, &marriages_, &messages_, &locations_, &alpha_}) ok = f->sync() && ok;
    return ok;
}

PersonRecord DataFileSet::readPerson(int n) const {
    return PersonRecord::parse(persons_.readRecord(n, PersonRecord::kLength));
}
MarriageRecord DataFileSet::readMarriage(int n) const {
    return MarriageRecord::parse(marriages_.readRecord(n, MarriageRecord::kLength));
}
MessageRecord DataFileSet::readMessage(int n) const {
    return MessageRecord::parse(messages_.readRecord(n, MessageRecord::kLength));
}
LocationRecord DataFileSet::readLocation(int n) const {
    return LocationRecord::parse(locations_.readRecord(n, LocationRecord::kLength));
}

bool DataFileSet::writePerson(int n, const PersonRecord& record) { return persons_.writeRecord(n, record.toBytes()); }
bool DataFileSet::writeMarriage(int n, const MarriageRecord& record) {
    return marriages_.writeRecord(n, record.toBytes());
}
bool DataFileSet::writeMessage(int n, const MessageRecord& record) {
    return messages_.writeRecord(n, record.toBytes());
}
bool DataFileSet::writeLocation(int n, const LocationRecord& record) {
    return locations_.writeRecord(n, record.toBytes());
}

NextNumbers DataFileSet::nextNumbers() const {
    return {nextRecordNumber(persons_.size(), PersonRecord::kLength),
            nextRecordNumber(marriages_.size(), MarriageRecord::kLength),
            nextRecordNumber(messages_.size(), MessageRecord::kLength),
            nextRecordNumber(locations_.size(), LocationRecord::kLength)};
}

int DataFileSet::alphaRecordCount() const { return recordCount(alpha_.size(), kAlphaRecordLength); }

FileResult DataFileSet::saveEventPlace(RecordRef& placeField, const EventPlace& value, std::string_view ownerNumber,
                                       int eventSlot, NextNumbers& next) {
    LocationRecord record;
    record.place = fitField(value.place, LocationRecord::kPlaceWidth);
    record.check = fitField(value.check, LocationRecord::kCheckWidth);
    if (placeField.none() && isBlank(record.place) && isBlank(record.check)) return {};
    bool linked = linksIntoFile(placeField, locations_, LocationRecord::kLength);

    int n = linked ? placeField.value() : next.location;
    if (!linked && !linkable(n)) return {std::string(kLocationFileName) + " is full"};
    record.number = NumberText(n);
    record.owner = fitField(ownerNumber, 5);
    record.eventSlot = static_cast<char>('0' + eventSlot);
    if (!writeLocation(n, record)) return {"cannot write " + std::string(kLocationFileName)};

    FileResult result;
    if (!linked) {
        next.location = n + 1;
        placeField = RecordRef::to(n);
        result.beep = RecordRef::beeps(n);
        result.number = n;
    }
    return result;
}

EventPlace DataFileSet::readEventPlace(const RecordRef& placeField) const {
    int n = placeField.value();
    if (n == 0) return {std::string(LocationRecord::kPlaceWidth, ' '), std::string(LocationRecord::kCheckWidth, ' ')};
    LocationRecord record = readLocation(n);
    return {record.place, record.check};
}

FileResult DataFileSet::saveMessageLines(PersonRecord& person,
                                         const std::array<std::string, PersonRecord::kMessageSlots>& lines,
                                         NextNumbers& next) {
    FileResult result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RecordRef& slot = person.messages[i];
        MessageRecord record;
        record.text = fitField(lines[i], MessageRecord::kTextWidth);
        if (slot.none() && isBlank(record.text)) continue;
        bool linked = linksIntoFile(slot, messages_, MessageRecord::kLength);

        int n = linked ? slot.value() : next.message;
        if (!linked && !linkable(n)) {
            result.problem = std::string(kMessageFileName) + " is full";
            return result;
        }
        record.number = NumberText(n);
        record.owner = person.number;
        if (!writeMessage(n, record)) {
            result.problem = "cannot write " + std::string(kMessageFileName);
            return result;
        }
        if (!linked) {
            next.message = n + 1;
            slot = RecordRef::to(n);
            result.beep = result.beep || RecordRef::beeps(n);
        }
    }
    return result;
}

FileResult DataFileSet::createPerson(PersonRecord& person, const std::array<EventPlace, PersonRecord::kEvents>& places,
                                     NextNumbers& next) {
    int n = next.person;
    if (!linkable(n)) return {std::string(kPersonFileName) + " is full"};
    person.number = NumberText(n);

    FileResult result;
    for (std::size_t i = 0; i < places.size(); ++i) {
        FileResult place = saveEventPlace(person.events[i].place, places[i], person.number, static_cast<int>(i) + 1, next);
        if (!place.ok()) return place;
        result.beep = result.beep || place.beep;
    }
    if (!writePerson(n, person)) return {"cannot write " + std::string(kPersonFileName)};
    next.person = n + 1;
    result.number = n;
    return result;
}

}  // namespace kw
