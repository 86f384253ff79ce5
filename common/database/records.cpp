#include "common/database/records.h"

#include <algorithm>

namespace kw {

namespace {

constexpr std::string_view kTerminator = "*\r\n";

// Takes fields one after another from a record's bytes; bytes missing from a
// short record read as spaces.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
    std::string text(std::size_t width) {
        std::string out(width, ' ');
        if (pos_ < bytes_.size()) bytes_.copy(out.data(), std::min(width, bytes_.size() - pos_), pos_);
        pos_ += width;
        return out;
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
    RecordEvent event() {
        RecordEvent e;
        e.date = text(15);
        e.place = ref();
        return e;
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
    p.number = in.text(5);
    p.name = in.text(40);
    for (auto& e : p.events) e = in.event();
    p.reference = in.text(15);
    p.occupation = in.text(25);
    p.sex = in.byte();
    p.parents = in.ref();
    for (auto& s : p.spouses) s = in.ref();
    for (auto& m : p.messages) m = in.ref();
    p.reservedText = in.text(12);
    p.reserved215 = in.text(6);
    p.secondParents = in.ref();
    p.adopted = in.byte();
    p.secondAdopted = in.byte();
    p.reserved225 = in.text(2);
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
    m.number = in.text(5);
    m.husband = in.ref();
    m.wife = in.ref();
    for (auto& e : m.events) e = in.event();
    m.reserved43 = in.text(2);
    m.reserved45 = in.text(2);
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
    m.number = in.text(5);
    m.owner = in.text(5);
    m.text = in.text(kTextWidth);
    return m;
}

std::string MessageRecord::toBytes() const {
    FieldWriter out(kLength);
    out.text(number, 5);
    out.text(owner, 5);
    out.text(text, kTextWidth);
    return out.finish();
}

LocationRecord LocationRecord::parse(std::string_view bytes) {
    FieldReader in(bytes);
    LocationRecord l;
    l.number = in.text(5);
    l.owner = in.text(5);
    l.place = in.text(kPlaceWidth);
    l.check = in.text(kCheckWidth);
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
