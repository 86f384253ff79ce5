/*
 * Stores custom report formats as 104-byte records of REPORTS.DT4 and reads them back. SavedFormat
 * keeps the record's bytes as they are and reads each position's field number and length from them
 * on demand. make builds the bytes from a CustomFormat and a length table, and loadInto and sameAs
 * go the other way. FormatFile reads and writes these records by number and puts each write on the
 * disk.
 */
#include "kinward/reports/custom_format.h"

#include "common/database/data_file_set.h"
#include "common/database/record_ref.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// Offsets within a record: 20 field numbers from byte 20, 20 lengths from byte 60, and CR LF at
// byte 102.
constexpr std::size_t kFieldsOffset = 20;
constexpr std::size_t kLengthsOffset = 60;
constexpr std::size_t kLineEndOffset = 102;
// A stored length has two characters.
constexpr int kMaxStoredLength = 99;

// A number as stored: its digits left-aligned in two characters.
std::string twoCharacters(int n) { return FitField(std::to_string(n), 2); }

int storedNumber(const std::string& bytes, std::size_t offset, int position) {
    // Position p occupies two characters at offset + (p - 1) * 2; the length of position 20 is
    // bytes 98 and 99.
    return LenientNumber(std::string_view(bytes).substr(offset + static_cast<std::size_t>(position - 1) * 2, 2));
}

int lengthOf(const FieldLengths& lengths, int field) {
    // An empty position (field 0) and a number outside 1 to 49 both give length 0.
    return field >= 1 && field <= kCustomFields ? lengths[static_cast<std::size_t>(field)] : 0;
}

}  // namespace

void CustomFormat::clear() {
    fields.fill(0);
    // fieldCount goes back to 1, its smallest value.
    fieldCount = 1;
}

void CustomFormat::countFields() {
    fieldCount = 1;
    // Scans from position 20 downward and stops at the first non-empty one; when every position is
    // empty, fieldCount stays 1.
    for (int p = kFormatPositions; p >= 1; --p)
        if (field(p) != 0) {
            fieldCount = p;
            break;
        }
}

SavedFormat SavedFormat::make(std::string_view name, const CustomFormat& format, const FieldLengths& lengths) {
    // 20 name bytes, 40 of field numbers, 40 of lengths and the 4 closing bytes make the 104-byte
    // record. Each position stores the table's length for its field, so positions that share a
    // field store the same length.
    std::string bytes = FitField(name, kFormatNameWidth);
    for (int p = 1; p <= kFormatPositions; ++p) bytes += twoCharacters(format.field(p));
    for (int p = 1; p <= kFormatPositions; ++p) bytes += twoCharacters(lengthOf(lengths, format.field(p)));
    bytes += "  \r\n";
    return SavedFormat(std::move(bytes));
}

// Shorter input is blank-filled to 104 bytes, so the line-end check in damage fails for it.
SavedFormat SavedFormat::fromBytes(std::string_view bytes) { return SavedFormat(FitField(bytes, kLength)); }

// Only the first 20 bytes change; the rest of the record stays as read.
void SavedFormat::rename(std::string_view name) { bytes_.replace(0, kFormatNameWidth, FitField(name, kFormatNameWidth)); }

bool SavedFormat::deleted() const { return UpperAscii(bytes_.substr(0, 6)) == "DELETE"; }

int SavedFormat::field(int position) const { return storedNumber(bytes_, kFieldsOffset, position); }

int SavedFormat::length(int position) const { return storedNumber(bytes_, kLengthsOffset, position); }

std::string SavedFormat::damage() const {
    // The line end is checked first, so a record without it is reported incomplete before any
    // number is read.
    if (bytes_.compare(kLineEndOffset, 2, "\r\n") != 0) return "it is incomplete";
    for (int p = 1; p <= kFormatPositions; ++p) {
        if (field(p) < 0 || field(p) > kCustomFields) return "a field number is out of range";
        if (length(p) < 0 || length(p) > kMaxStoredLength) return "a length is out of range";
    }
    return {};
}

void SavedFormat::loadInto(CustomFormat& format, FieldLengths& lengths) const {
    for (int p = 1; p <= kFormatPositions; ++p) {
        const int f = field(p);
        format.fields[static_cast<std::size_t>(p - 1)] = f;
        // Field numbers are copied as read, but lengths are kept only for numbers 1 to 49. When
        // two positions share a field, the later position's length wins.
        if (f >= 1 && f <= kCustomFields) lengths[static_cast<std::size_t>(f)] = length(p);
    }
    format.countFields();
}

bool SavedFormat::sameAs(const CustomFormat& format, const FieldLengths& lengths) const {
    for (int p = 1; p <= kFormatPositions; ++p) {
        const int f = format.field(p);
        // All 20 positions are compared, the name is not, and an empty position needs a stored
        // length of 0.
        if (field(p) != f || length(p) != lengthOf(lengths, f)) return false;
    }
    return true;
}

Status FormatFile::open(const std::string& hostPath, RecordFile::Mode mode) {
    if (hostPath.empty()) return Status::failure("the data path is not there");
    return file_.open(hostPath, mode);
}

int FormatFile::count() const { return RecordCount(file_.size(), static_cast<int>(SavedFormat::kLength)); }

bool FormatFile::incomplete() const { return file_.size() % SavedFormat::kLength != 0; }

SavedFormat FormatFile::read(int n) const {
    return SavedFormat::fromBytes(file_.readRecord(n, static_cast<int>(SavedFormat::kLength)));
}

Status FormatFile::write(int n, const SavedFormat& record) {
    Status s = file_.writeRecord(n, record.bytes());
    // The file is synced only after a successful write; the first failing status is returned.
    if (s) s = file_.sync();
    return s;
}

}  // namespace kw
