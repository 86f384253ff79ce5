#pragma once
// The fixed-length records of the four data files with a terminator: person,
// marriage, message line and location. Each parses from its exact bytes and
// gives them back; text fields keep their full width as read, and the bytes
// the programs do not interpret (reserved fields, second parents) are carried
// through unchanged. A default-constructed record is a new, blank record.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/database/record_ref.h"
#include "common/names_dates/fixed_text.h"

namespace kw {

// A dated, placed event: the date text and the link to its location record.
struct RecordEvent {
    // As stored: the date, then the place link.
    static constexpr std::size_t kLength = 17;
    static constexpr std::size_t kPlaceOffset = 15;
    std::string date = std::string(15, ' ');
    RecordRef place;
    friend bool operator==(const RecordEvent&, const RecordEvent&) = default;
};

struct PersonRecord {
    static constexpr std::size_t kLength = 230;
    // Event indexes, in record order; the location slot digit is index + 1.
    enum Event { Born, Baptized, Died, Buried, Other, kEvents };
    static constexpr std::size_t kSpouseSlots = 8;
    static constexpr std::size_t kMessageSlots = 7;

    std::string number = std::string(5, ' ');  // NumberText of the code number
    std::string name = std::string(40, ' ');   // "First Middle Last", a suffix may follow
    std::array<RecordEvent, kEvents> events;
    std::string reference = std::string(15, ' ');
    std::string occupation = std::string(25, ' ');
    char sex = ' ';  // 'M', 'F' or '?'
    RecordRef parents;
    std::array<RecordRef, kSpouseSlots> spouses;
    std::array<RecordRef, kMessageSlots> messages;
    std::string reservedText = std::string(12, ' ');
    std::string reserved215 = std::string(6, ' ');
    RecordRef secondParents;
    char adopted = ' ';        // 'A': adopted into the parents' family
    char secondAdopted = ' ';  // 'A': adopted into the second parents' family
    std::string reserved225 = std::string(2, ' ');

    static PersonRecord parse(std::string_view bytes);
    // Where the number and the name stand in the record, for a reader that
    // needs only those.
    static constexpr std::size_t kNumberOffset = 0;
    static constexpr std::size_t kNumberWidth = 5;
    static constexpr std::size_t kNameOffset = 5;
    static constexpr std::size_t kNameWidth = 40;
    // Where the links stand, for a reader that takes them from the bytes.
    static constexpr std::size_t kEventsOffset = 45;  // kEvents events of RecordEvent::kLength
    static constexpr std::size_t kSexOffset = 170;
    static constexpr std::size_t kParentsOffset = 171;
    static constexpr std::size_t kSpousesOffset = 173;   // 2 bytes a slot
    static constexpr std::size_t kMessagesOffset = 189;  // 2 bytes a slot
    static constexpr std::size_t kSecondParentsOffset = 221;
    std::string toBytes() const;
    friend bool operator==(const PersonRecord&, const PersonRecord&) = default;
};

struct MarriageRecord {
    static constexpr std::size_t kLength = 98;
    enum Event { Married, Other, kEvents };  // location slot digits 6 and 7
    static constexpr std::size_t kChildSlots = 24;

    std::string number = std::string(5, ' ');
    RecordRef husband;
    RecordRef wife;
    std::array<RecordEvent, kEvents> events;
    std::string reserved43 = std::string(2, ' ');
    std::string reserved45 = std::string(2, ' ');
    std::array<RecordRef, kChildSlots> children;

    static MarriageRecord parse(std::string_view bytes);
    static constexpr std::size_t kHusbandOffset = 5;
    static constexpr std::size_t kWifeOffset = 7;
    static constexpr std::size_t kEventsOffset = 9;
    static constexpr std::size_t kChildrenOffset = 47;  // 2 bytes a slot
    std::string toBytes() const;
    friend bool operator==(const MarriageRecord&, const MarriageRecord&) = default;
};

struct MessageRecord {
    static constexpr std::size_t kLength = 91;
    static constexpr std::size_t kTextWidth = 78;

    std::string number = std::string(5, ' ');
    std::string owner = std::string(5, ' ');  // the person's own-number text
    std::string text = std::string(kTextWidth, ' ');

    static MessageRecord parse(std::string_view bytes);
    static constexpr std::size_t kOwnerOffset = 5;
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
    static constexpr std::size_t kLength = 60;
    static constexpr std::size_t kPlaceWidth = 40;
    static constexpr std::size_t kCheckWidth = 5;

    std::string number = std::string(5, ' ');
    std::string owner = std::string(5, ' ');  // own-number text of the person or marriage
    std::string place = std::string(kPlaceWidth, ' ');
    std::string check = std::string(kCheckWidth, ' ');
    char eventSlot = ' ';  // '1'..'5' person events, '6' Married, '7' marriage Other
    char spare = ' ';

    static LocationRecord parse(std::string_view bytes);
    static constexpr std::size_t kOwnerOffset = 5;
    static constexpr std::size_t kEventSlotOffset = 55;
    std::string toBytes() const;
    friend bool operator==(const LocationRecord&, const LocationRecord&) = default;
};


}  // namespace kw
