#pragma once
// The fixed-length records of the four data files with a terminator: person,
// marriage, message line and location. Each parses from its exact bytes and
// gives them back; text fields keep their full width as read, and the bytes
// the programs do not interpret (reserved fields, second parents) are carried
// through unchanged. A default-constructed record is a new, blank record.
//
// Each record's layout is its field list, kFields (see record_fields.h): the
// reader, the writer, the record length and the offsets below all come from
// it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "common/database/record_fields.h"
#include "common/database/record_ref.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

// Every record ends with "*", CR, LF.
inline constexpr std::string_view kRecordTerminator = "*\r\n";

// A dated, placed event: the date text and the link to its location record.
struct RecordEvent {
    static constexpr std::size_t kDateWidth = 15;

    std::string date = std::string(kDateWidth, ' ');
    RecordRef place;

    static constexpr std::tuple kFields{Text(&RecordEvent::date, kDateWidth), Stored(&RecordEvent::place)};
    static constexpr std::size_t kLength = FieldsLength(kFields);
    static constexpr std::size_t kPlaceOffset = FieldOffset(kFields, &RecordEvent::place);
    friend bool operator==(const RecordEvent&, const RecordEvent&) = default;
};

struct PersonRecord {
    // Event indexes, in record order; the location slot digit is index + 1.
    enum Event { Born, Baptized, Died, Buried, Other, kEvents };
    static constexpr std::size_t kSpouseSlots = 8;
    static constexpr std::size_t kMessageSlots = 7;
    static constexpr std::size_t kNameWidth = 40;
    static constexpr std::size_t kReferenceWidth = 15;
    static constexpr std::size_t kOccupationWidth = 25;
    static constexpr std::size_t kReservedTextWidth = 12;
    static constexpr std::size_t kReserved215Width = 6;
    static constexpr std::size_t kReserved225Width = 2;

    std::string number = std::string(kNumberTextWidth, ' ');  // NumberText of the code number
    std::string name = std::string(kNameWidth, ' ');          // "First Middle Last", a suffix may follow
    std::array<RecordEvent, kEvents> events;
    std::string reference = std::string(kReferenceWidth, ' ');
    std::string occupation = std::string(kOccupationWidth, ' ');
    char sex = ' ';  // 'M', 'F' or '?'
    RecordRef parents;
    std::array<RecordRef, kSpouseSlots> spouses;
    std::array<RecordRef, kMessageSlots> messages;
    std::string reservedText = std::string(kReservedTextWidth, ' ');
    std::string reserved215 = std::string(kReserved215Width, ' ');
    RecordRef secondParents;
    char adopted = ' ';        // 'A': adopted into the parents' family
    char secondAdopted = ' ';  // 'A': adopted into the second parents' family
    std::string reserved225 = std::string(kReserved225Width, ' ');

    static constexpr std::tuple kFields{
        Text(&PersonRecord::number, kNumberTextWidth),
        Text(&PersonRecord::name, kNameWidth),
        Stored(&PersonRecord::events),
        Text(&PersonRecord::reference, kReferenceWidth),
        Text(&PersonRecord::occupation, kOccupationWidth),
        Stored(&PersonRecord::sex),
        Stored(&PersonRecord::parents),
        Stored(&PersonRecord::spouses),
        Stored(&PersonRecord::messages),
        Text(&PersonRecord::reservedText, kReservedTextWidth),
        Text(&PersonRecord::reserved215, kReserved215Width),
        Stored(&PersonRecord::secondParents),
        Stored(&PersonRecord::adopted),
        Stored(&PersonRecord::secondAdopted),
        Text(&PersonRecord::reserved225, kReserved225Width),
    };
    static constexpr std::size_t kLength = FieldsLength(kFields) + kRecordTerminator.size();
    // Where fields stand in the record, for a reader that takes only those
    // from the bytes.
    static constexpr std::size_t kNumberOffset = FieldOffset(kFields, &PersonRecord::number);
    static constexpr std::size_t kNameOffset = FieldOffset(kFields, &PersonRecord::name);
    static constexpr std::size_t kEventsOffset = FieldOffset(kFields, &PersonRecord::events);
    static constexpr std::size_t kSexOffset = FieldOffset(kFields, &PersonRecord::sex);
    static constexpr std::size_t kParentsOffset = FieldOffset(kFields, &PersonRecord::parents);
    static constexpr std::size_t kSpousesOffset = FieldOffset(kFields, &PersonRecord::spouses);
    static constexpr std::size_t kMessagesOffset = FieldOffset(kFields, &PersonRecord::messages);
    static constexpr std::size_t kSecondParentsOffset = FieldOffset(kFields, &PersonRecord::secondParents);

    static PersonRecord parse(std::string_view bytes);
    std::string toBytes() const;
    friend bool operator==(const PersonRecord&, const PersonRecord&) = default;
};

struct MarriageRecord {
    enum Event { Married, Other, kEvents };  // location slot digits 6 and 7
    static constexpr std::size_t kChildSlots = 24;
    static constexpr std::size_t kReservedWidth = 2;

    std::string number = std::string(kNumberTextWidth, ' ');
    RecordRef husband;
    RecordRef wife;
    std::array<RecordEvent, kEvents> events;
    std::string reserved43 = std::string(kReservedWidth, ' ');
    std::string reserved45 = std::string(kReservedWidth, ' ');
    std::array<RecordRef, kChildSlots> children;

    static constexpr std::tuple kFields{
        Text(&MarriageRecord::number, kNumberTextWidth),
        Stored(&MarriageRecord::husband),
        Stored(&MarriageRecord::wife),
        Stored(&MarriageRecord::events),
        Text(&MarriageRecord::reserved43, kReservedWidth),
        Text(&MarriageRecord::reserved45, kReservedWidth),
        Stored(&MarriageRecord::children),
    };
    static constexpr std::size_t kLength = FieldsLength(kFields) + kRecordTerminator.size();
    static constexpr std::size_t kHusbandOffset = FieldOffset(kFields, &MarriageRecord::husband);
    static constexpr std::size_t kWifeOffset = FieldOffset(kFields, &MarriageRecord::wife);
    static constexpr std::size_t kEventsOffset = FieldOffset(kFields, &MarriageRecord::events);
    static constexpr std::size_t kChildrenOffset = FieldOffset(kFields, &MarriageRecord::children);

    static MarriageRecord parse(std::string_view bytes);
    std::string toBytes() const;
    friend bool operator==(const MarriageRecord&, const MarriageRecord&) = default;
};

struct MessageRecord {
    static constexpr std::size_t kTextWidth = 78;

    std::string number = std::string(kNumberTextWidth, ' ');
    std::string owner = std::string(kNumberTextWidth, ' ');  // the person's own-number text
    std::string text = std::string(kTextWidth, ' ');

    static constexpr std::tuple kFields{
        Text(&MessageRecord::number, kNumberTextWidth),
        Text(&MessageRecord::owner, kNumberTextWidth),
        Text(&MessageRecord::text, kTextWidth),
    };
    static constexpr std::size_t kLength = FieldsLength(kFields) + kRecordTerminator.size();
    static constexpr std::size_t kOwnerOffset = FieldOffset(kFields, &MessageRecord::owner);

    static MessageRecord parse(std::string_view bytes);
    std::string toBytes() const;
    friend bool operator==(const MessageRecord&, const MessageRecord&) = default;
};

// A message line "$$NAME" brings in the text file NAME: the file name's
// field is the 35 characters after the "$$", read without the blanks around
// the name. Nothing for any other line.
std::optional<std::string> LinkedTextFile(std::string_view messageLine);

// A Married event's check field beginning "*NOT " marks partners who did not
// marry; some reports take the mark in any case of letters.
enum class LetterCase { Exact, Any };
bool MarkedNotMarried(std::string_view check, LetterCase letterCase);

struct LocationRecord {
    static constexpr std::size_t kPlaceWidth = 40;
    static constexpr std::size_t kCheckWidth = 5;

    std::string number = std::string(kNumberTextWidth, ' ');
    std::string owner = std::string(kNumberTextWidth, ' ');  // own-number text of the person or marriage
    std::string place = std::string(kPlaceWidth, ' ');
    std::string check = std::string(kCheckWidth, ' ');
    char eventSlot = ' ';  // '1'..'5' person events, '6' Married, '7' marriage Other
    char spare = ' ';

    static constexpr std::tuple kFields{
        Text(&LocationRecord::number, kNumberTextWidth),
        Text(&LocationRecord::owner, kNumberTextWidth),
        Text(&LocationRecord::place, kPlaceWidth),
        Text(&LocationRecord::check, kCheckWidth),
        Stored(&LocationRecord::eventSlot),
        Stored(&LocationRecord::spare),
    };
    static constexpr std::size_t kLength = FieldsLength(kFields) + kRecordTerminator.size();
    static constexpr std::size_t kOwnerOffset = FieldOffset(kFields, &LocationRecord::owner);
    static constexpr std::size_t kEventSlotOffset = FieldOffset(kFields, &LocationRecord::eventSlot);

    static LocationRecord parse(std::string_view bytes);
    std::string toBytes() const;
    friend bool operator==(const LocationRecord&, const LocationRecord&) = default;
};

}  // namespace kw
