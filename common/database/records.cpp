/*
 * Reads and writes the four fixed-length record types field by field in stored order: FieldReader
 * walks a record's bytes with a moving position, FieldWriter appends each field at its width and
 * ends with the terminator, and each type's parse and toBytes list the same fields in the same
 * sequence, so the two must change together. parse never reads the terminator. The two helpers
 * near the end read meanings out of message and check text.
 */
#include "common/database/records.h"

#include <algorithm>

namespace kw {

namespace {

// Closes every written record and is counted in each kLength: a person's fields take 227 bytes,
// plus these 3 make 230.
constexpr std::string_view kTerminator = "*\r\n";

// Takes fields one after another from a record's bytes into a record's
// fields; bytes missing from a short record read as spaces. A field is
// filled where it stands, so a record read costs no string of its own.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
    void text(std::string& field, std::size_t width) {
        // present is 0 once the position has passed the end, and offset 0 then keeps the pointer
        // inside the buffer; the position still moves a full width, so every later field also
        // reads as blanks.
        const std::size_t present = pos_ < bytes_.size() ? std::min(width, bytes_.size() - pos_) : 0;
        field.assign(bytes_.data() + (present ? pos_ : 0), present);
        field.resize(width, ' ');
        pos_ += width;
    }
    char byte() {
        const char c = pos_ < bytes_.size() ? bytes_[pos_] : ' ';
        ++pos_;
        return c;
    }
    RecordRef ref() {
        // Braced initialisers are evaluated in order: first byte, then second.
        const char field[2]{byte(), byte()};
        return RecordRef::fromField(std::string_view(field, 2));
    }
    void event(RecordEvent& e) {
        text(e.date, 15);
        e.place = ref();
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Puts fields one after another, each fitted to its width.
class FieldWriter {
public:
    explicit FieldWriter(std::size_t length) { out_.reserve(length); }
    void text(std::string_view value, std::size_t width) { out_ += FitField(value, width); }
    void byte(char c) { out_ += c; }
    void ref(const RecordRef& r) { out_ += r.text(); }
    void event(const RecordEvent& e) {
        text(e.date, 15);
        ref(e.place);
    }
    // Moves the bytes out, so finish is called once per writer, as each toBytes does.
    std::string finish() {
        out_ += kTerminator;
        return std::move(out_);
    }

private:
    std::string out_;
};

}  // namespace

PersonRecord PersonRecord::parse(std::string_view bytes) {
    FieldReader in(bytes);
    PersonRecord p;
    in.text(p.number, 5);
    in.text(p.name, 40);
    for (auto& e : p.events) in.event(e);
    in.text(p.reference, 15);
    in.text(p.occupation, 25);
    p.sex = in.byte();
    p.parents = in.ref();
    for (auto& s : p.spouses) s = in.ref();
    for (auto& m : p.messages) m = in.ref();
    in.text(p.reservedText, 12);
    in.text(p.reserved215, 6);
    p.secondParents = in.ref();
    p.adopted = in.byte();
    p.secondAdopted = in.byte();
    in.text(p.reserved225, 2);
    return p;
}

std::string PersonRecord::toBytes() const {
    FieldWriter out(kLength);
    out.text(number, 5);
    out.text(name, 40);
    for (const auto& e : events) out.event(e);
    out.text(reference, 15);
    out.text(occupation, 25);
    out.byte(sex);
    out.ref(parents);
    for (const auto& s : spouses) out.ref(s);
    for (const auto& m : messages) out.ref(m);
    out.text(reservedText, 12);
    out.text(reserved215, 6);
    out.ref(secondParents);
    out.byte(adopted);
    out.byte(secondAdopted);
    out.text(reserved225, 2);
    return out.finish();
}

MarriageRecord MarriageRecord::parse(std::string_view bytes) {
    FieldReader in(bytes);
    MarriageRecord m;
    in.text(m.number, 5);
    m.husband = in.ref();
    m.wife = in.ref();
    for (auto& e : m.events) in.event(e);
    in.text(m.reserved43, 2);
    in.text(m.reserved45, 2);
    // 5 + 2 + 2 + two 17-byte events + 2 + 2 make 47, kChildrenOffset; 24 two-byte child slots
    // bring it to 95 before the terminator.
    for (auto& c : m.children) c = in.ref();
    return m;
}

std::string MarriageRecord::toBytes() const {
    FieldWriter out(kLength);
    out.text(number, 5);
    out.ref(husband);
    out.ref(wife);
    for (const auto& e : events) out.event(e);
    out.text(reserved43, 2);
    out.text(reserved45, 2);
    for (const auto& c : children) out.ref(c);
    return out.finish();
}

MessageRecord MessageRecord::parse(std::string_view bytes) {
    FieldReader in(bytes);
    MessageRecord m;
    in.text(m.number, 5);
    in.text(m.owner, 5);
    in.text(m.text, kTextWidth);
    return m;
}

std::string MessageRecord::toBytes() const {
    FieldWriter out(kLength);
    out.text(number, 5);
    out.text(owner, 5);
    out.text(text, kTextWidth);
    return out.finish();
}

std::optional<std::string> LinkedTextFile(std::string_view messageLine) {
    constexpr std::size_t kFileNameWidth = 35;
    if (!messageLine.starts_with("$$")) return std::nullopt;
    // substr stops at the line's end, so a line shorter than 37 characters gives whatever follows
    // the "$$".
    return Trimmed(messageLine.substr(2, kFileNameWidth));
}

bool MarkedNotMarried(std::string_view check, LetterCase letterCase) {
    constexpr std::string_view kMark = "*NOT ";
    if (letterCase == LetterCase::Exact) return check.starts_with(kMark);
    // The size test keeps a check shorter than the mark from matching; in Any case "*not "
    // upper-cases to the mark and counts.
    return check.size() >= kMark.size() && UpperAscii(check.substr(0, kMark.size())) == kMark;
}

LocationRecord LocationRecord::parse(std::string_view bytes) {
    FieldReader in(bytes);
    LocationRecord l;
    in.text(l.number, 5);
    in.text(l.owner, 5);
    in.text(l.place, kPlaceWidth);
    in.text(l.check, kCheckWidth);
    // 5 + 5 + 40 + 5 puts eventSlot at byte 55, kEventSlotOffset; with spare and the terminator
    // the record is 60.
    l.eventSlot = in.byte();
    l.spare = in.byte();
    return l;
}

std::string LocationRecord::toBytes() const {
    FieldWriter out(kLength);
    out.text(number, 5);
    out.text(owner, 5);
    out.text(place, kPlaceWidth);
    out.text(check, kCheckWidth);
    out.byte(eventSlot);
    out.byte(spare);
    return out.finish();
}

}  // namespace kw
