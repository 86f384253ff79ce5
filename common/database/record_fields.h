#pragma once
// How a record's fields stand in its bytes. Each record type lists its
// fields once, in stored order, as a constexpr tuple `kFields` of Field
// entries (the member and its width); reading, writing and every offset a
// reader of raw bytes needs are derived from that list at compile time, so
// a layout is written in one place and costs nothing when a record is read.
//
// A field's width follows from its type except for text: a char is one
// byte, a RecordRef two, a record with fields of its own (RecordEvent) the
// sum of its fields, and a std::array its slots one after another.
#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

#include "common/database/record_ref.h"

namespace kw {

// One field of Record: the member it is read into, and its width in bytes.
template <class Record, class T>
struct Field {
    T Record::* member;
    std::size_t width;
};

// The bytes a field list takes.
template <class Fields>
constexpr std::size_t FieldsLength(const Fields& fields) {
    return std::apply([](const auto&... f) { return (std::size_t{0} + ... + f.width); }, fields);
}

namespace record_fields {

template <class T>
struct Slots : std::false_type {};
template <class T, std::size_t N>
struct Slots<std::array<T, N>> : std::true_type {
    using Slot = T;
    static constexpr std::size_t kCount = N;
};

template <class T>
concept HasFields = requires { T::kFields; };

template <class T>
constexpr std::size_t StoredWidth() {
    if constexpr (Slots<T>::value)
        return Slots<T>::kCount * StoredWidth<typename Slots<T>::Slot>();
    else if constexpr (HasFields<T>)
        return FieldsLength(T::kFields);
    else if constexpr (std::is_same_v<T, RecordRef>)
        return RecordRef::kWidth;
    else {
        static_assert(std::is_same_v<T, char>, "a text field needs its width: use Text");
        return 1;
    }
}

}  // namespace record_fields

// A text field of the given width.
template <class Record>
constexpr Field<Record, std::string> Text(std::string Record::* member, std::size_t width) {
    return {member, width};
}

// Any other field: a byte, a link, a nested record, or slots of one of them.
template <class Record, class T>
constexpr Field<Record, T> Stored(T Record::* member) {
    return {member, record_fields::StoredWidth<T>()};
}

// Never defined: reached only when FieldOffset is asked for a member that is
// not in the list, which stops the compilation there.
std::size_t MemberNotInFieldList();

// Where a member's field begins among the bytes of the field list.
template <class Fields, class Record, class T>
consteval std::size_t FieldOffset(const Fields& fields, T Record::* member) {
    std::size_t at = 0;
    bool found = false;
    std::apply(
        [&](const auto&... field) {
            const auto step = [&](const auto& f) {
                if constexpr (std::is_same_v<decltype(f.member), T Record::*>)
                    if (!found && f.member == member) found = true;
                if (!found) at += f.width;
            };
            (step(field), ...);
        },
        fields);
    return found ? at : MemberNotInFieldList();
}

// Hands every field of a record, in stored order, to visit(value, width):
// slots one by one, a nested record field by field. The record may be const
// (writing) or not (reading).
template <class Record, class Visit>
void VisitFields(Record& record, Visit& visit);

template <class T, class Visit>
void VisitField(T& value, std::size_t width, Visit& visit) {
    using Plain = std::remove_const_t<T>;
    if constexpr (record_fields::Slots<Plain>::value) {
        for (auto& slot : value) VisitField(slot, width / record_fields::Slots<Plain>::kCount, visit);
    } else if constexpr (record_fields::HasFields<Plain>) {
        VisitFields(value, visit);
    } else {
        visit(value, width);
    }
}

template <class Record, class Visit>
void VisitFields(Record& record, Visit& visit) {
    std::apply([&](const auto&... field) { (VisitField(record.*field.member, field.width, visit), ...); },
               std::remove_const_t<Record>::kFields);
}

}  // namespace kw
