#include "common/database/records.h"

#include <algorithm>

namespace kw {

// The record lengths of the files as they have always been written.
static_assert(PersonRecord::kLength == 230);
static_assert(MarriageRecord::kLength == 98);
static_assert(MessageRecord::kLength == 91);
static_assert(LocationRecord::kLength == 60);

namespace {

// Takes a record's fields one after another from its bytes; bytes missing
// from a short record read as spaces. A field is filled where it stands, so
// a record read costs no string of its own.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
    void operator()(std::string& field, std::size_t width) {
        const std::size_t present = pos_ < bytes_.size() ? std::min(width, bytes_.size() - pos_) : 0;
        field.assign(bytes_.data() + (present ? pos_ : 0), present);
        field.resize(width, ' ');
        pos_ += width;
    }
    void operator()(char& field, std::size_t) { field = next(); }
    void operator()(RecordRef& field, std::size_t) {
        // Braced initialisers are evaluated in order: first byte, then second.
        const char bytes[2]{next(), next()};
        field = RecordRef::fromField(std::string_view(bytes, 2));
    }

private:
    char next() {
        const char c = pos_ < bytes_.size() ? bytes_[pos_] : ' ';
        ++pos_;
        return c;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Puts a record's fields one after another, each fitted to its width, and
// the terminator after them.
class FieldWriter {
public:
    explicit FieldWriter(std::size_t length) { out_.reserve(length); }
    void operator()(const std::string& field, std::size_t width) { out_ += FitField(field, width); }
    void operator()(char field, std::size_t) { out_ += field; }
    void operator()(const RecordRef& field, std::size_t) { out_ += field.text(); }
    std::string finish() {
        out_ += kRecordTerminator;
        return std::move(out_);
    }

private:
    std::string out_;
};

template <class Record>
Record Parse(std::string_view bytes) {
    Record record;
    FieldReader in(bytes);
    VisitFields(record, in);
    return record;
}

template <class Record>
std::string Bytes(const Record& record) {
    FieldWriter out(Record::kLength);
    VisitFields(record, out);
    return out.finish();
}

}  // namespace

PersonRecord PersonRecord::parse(std::string_view bytes) { return Parse<PersonRecord>(bytes); }
std::string PersonRecord::toBytes() const { return Bytes(*this); }

MarriageRecord MarriageRecord::parse(std::string_view bytes) { return Parse<MarriageRecord>(bytes); }
std::string MarriageRecord::toBytes() const { return Bytes(*this); }

MessageRecord MessageRecord::parse(std::string_view bytes) { return Parse<MessageRecord>(bytes); }
std::string MessageRecord::toBytes() const { return Bytes(*this); }

LocationRecord LocationRecord::parse(std::string_view bytes) { return Parse<LocationRecord>(bytes); }
std::string LocationRecord::toBytes() const { return Bytes(*this); }

std::optional<std::string> LinkedTextFile(std::string_view messageLine) {
    constexpr std::size_t kFileNameWidth = 35;
    if (!messageLine.starts_with("$$")) return std::nullopt;
    return Trimmed(messageLine.substr(2, kFileNameWidth));
}

bool MarkedNotMarried(std::string_view check, LetterCase letterCase) {
    constexpr std::string_view kMark = "*NOT ";
    if (letterCase == LetterCase::Exact) return check.starts_with(kMark);
    return check.size() >= kMark.size() && UpperAscii(check.substr(0, kMark.size())) == kMark;
}

}  // namespace kw
