/*
 * Builds records byte by byte at their layout offsets and checks that parse reads each field from
 * its place and toBytes writes the same bytes back. Person fixtures fill all 230 bytes, and the
 * marriage, message and location fixtures fill 98, 91 and 60, so no byte escapes the round trip.
 * Further tests cover new blank records, fields cut or filled to width, and short, long,
 * zero-filled or badly terminated input. They also cover the named offsets that readers use
 * without parse, the $$ line that names a text file, and the *NOT mark.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/database/records.h"

using namespace kw;

namespace {

// Puts text into a fixture at a byte offset, as the layout tables give them.
void put(std::string& bytes, std::size_t offset, std::string_view text) { bytes.replace(offset, text.size(), text); }

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// A link field written out by hand: value = (a - 32) x 222 + (b - 32).
std::string link(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

// Marks the bytes a fixture has not set yet; none must remain.
constexpr char kUnset = '\x07';

// Every byte of a person record set to something telling.
std::string personFixture() {
    // Every byte starts as kUnset. The later find(kUnset) check proves that each offset below was
    // filled and no gap was left between fields.
    std::string b(230, kUnset);
    put(b, 0, "12   ");
    put(b, 5, padded("John Henry Smith Jr", 40));
    put(b, 45, padded("12 Mar 1850", 15));
    put(b, 60, link(32, 33));  // 1
    put(b, 62, padded("bap", 15));
    put(b, 77, link(32, 34));  // 2
    put(b, 79, padded("died", 15));
    put(b, 94, link(32, 35));
    put(b, 96, padded("buried", 15));
    put(b, 111, link(32, 36));
    put(b, 113, padded("other", 15));
    put(b, 128, "  ");
    put(b, 130, padded("REF-1", 15));
    put(b, 145, padded("Blacksmith", 25));
    put(b, 170, "M");
    // Parents is written as (33, 32): 1 × 222 + 0 = 222, a code encode would not choose, so the
    // round trip shows that stored bytes are kept.
    put(b, 171, link(33, 32));  // 222
    put(b, 173, link(32, 254) + link(32, 40) + std::string(12, ' '));  // 222, 8, six empty
    // Message slots 0 and 2 hold 18 and 20, from (32, 50) and (32, 52); slot 1 is blank.
    put(b, 189, link(32, 50) + "  " + link(32, 52) + std::string(8, ' '));
    put(b, 203, "ReservedText");
    // Six reserved bytes, including bytes above 0x7F, which must come back unchanged.
    put(b, 215, std::string("\x01\x02\x03\xFE\xFF\x7F", 6));
    put(b, 221, link(32, 60));  // 28
    put(b, 223, "A");
    put(b, 224, " ");
    put(b, 225, "zz");
    // Offsets 0..226 hold fields and 227..229 the terminator.
    put(b, 227, "*\r\n");
    return b;
}

}  // namespace

TEST(PersonRecord, FieldsSitAtTheirOffsetsAndBytesRoundTrip) {
    std::string bytes = personFixture();
    ASSERT_EQ(bytes.find(kUnset), std::string::npos);
    PersonRecord p = PersonRecord::parse(bytes);
    EXPECT_EQ(LenientNumber(p.number), 12);
    EXPECT_EQ(p.name, padded("John Henry Smith Jr", 40));
    EXPECT_EQ(p.events[PersonRecord::Born].date, padded("12 Mar 1850", 15));
    EXPECT_EQ(p.events[PersonRecord::Born].place.value(), 1);
    EXPECT_EQ(p.events[PersonRecord::Baptized].date, padded("bap", 15));
    EXPECT_EQ(p.events[PersonRecord::Baptized].place.value(), 2);
    EXPECT_EQ(p.events[PersonRecord::Died].date, padded("died", 15));
    EXPECT_EQ(p.events[PersonRecord::Died].place.value(), 3);
    EXPECT_EQ(p.events[PersonRecord::Buried].place.value(), 4);
    EXPECT_EQ(p.events[PersonRecord::Other].date, padded("other", 15));
    EXPECT_TRUE(p.events[PersonRecord::Other].place.none());
    EXPECT_EQ(p.reference, padded("REF-1", 15));
    EXPECT_EQ(p.occupation, padded("Blacksmith", 25));
    EXPECT_EQ(p.sex, 'M');
    EXPECT_EQ(p.parents.value(), 222);
    EXPECT_EQ(p.spouses[0].value(), 222);
    EXPECT_EQ(p.spouses[1].value(), 8);
    EXPECT_TRUE(p.spouses[2].none());
    EXPECT_TRUE(p.spouses[7].none());
    EXPECT_EQ(p.messages[0].value(), 18);
    EXPECT_TRUE(p.messages[1].none());
    EXPECT_EQ(p.messages[2].value(), 20);
    EXPECT_EQ(p.reservedText, "ReservedText");
    EXPECT_EQ(p.secondParents.value(), 28);
    EXPECT_EQ(p.adopted, 'A');
    EXPECT_EQ(p.secondAdopted, ' ');
    // The round trip is byte-exact, and the non-canonical parents code and the reserved bytes come
    // back exactly as they were read.
    EXPECT_EQ(p.toBytes(), bytes);
}

// Readers that take links straight from the bytes use the named offsets:
// each must read what parse reads.
TEST(Records, NamedOffsetsReadTheFieldsParseReads) {
    const std::string person = personFixture();
    const PersonRecord p = PersonRecord::parse(person);
    // Decodes a link straight from two bytes at an offset, as readers that skip parse do.
    const auto at = [](std::string_view bytes, std::size_t offset) { return RecordRef::decode(bytes.substr(offset, 2)); };
    for (int e = 0; e < PersonRecord::kEvents; ++e)
        EXPECT_EQ(at(person, PersonRecord::kEventsOffset + static_cast<std::size_t>(e) * RecordEvent::kLength +
                                 RecordEvent::kPlaceOffset),
                  p.events[static_cast<std::size_t>(e)].place.value())
            << "event " << e;
    for (std::size_t i = 0; i < PersonRecord::kSpouseSlots; ++i)
        EXPECT_EQ(at(person, PersonRecord::kSpousesOffset + 2 * i), p.spouses[i].value()) << "spouse " << i;
    for (std::size_t i = 0; i < PersonRecord::kMessageSlots; ++i)
        EXPECT_EQ(at(person, PersonRecord::kMessagesOffset + 2 * i), p.messages[i].value()) << "message " << i;
    EXPECT_EQ(at(person, PersonRecord::kParentsOffset), p.parents.value());
    EXPECT_EQ(at(person, PersonRecord::kSecondParentsOffset), p.secondParents.value());
    EXPECT_EQ(person[PersonRecord::kSexOffset], p.sex);
    EXPECT_EQ(person.substr(PersonRecord::kNameOffset, PersonRecord::kNameWidth), p.name);

    // The marriage is built in code with every link distinct, so each named offset can be checked
    // against the value placed there.
    MarriageRecord m;
    m.husband = RecordRef::to(5);
    m.wife = RecordRef::to(6);
    m.events[MarriageRecord::Married].place = RecordRef::to(9);
    m.events[MarriageRecord::Other].place = RecordRef::to(11);
    for (std::size_t i = 0; i < MarriageRecord::kChildSlots; ++i) m.children[i] = RecordRef::to(100 + static_cast<int>(i));
    const std::string marriage = m.toBytes();
    EXPECT_EQ(at(marriage, MarriageRecord::kHusbandOffset), 5);
    EXPECT_EQ(at(marriage, MarriageRecord::kWifeOffset), 6);
    for (int e = 0; e < MarriageRecord::kEvents; ++e)
        EXPECT_EQ(at(marriage, MarriageRecord::kEventsOffset + static_cast<std::size_t>(e) * RecordEvent::kLength +
                                   RecordEvent::kPlaceOffset),
                  e == 0 ? 9 : 11);
    for (std::size_t i = 0; i < MarriageRecord::kChildSlots; ++i)
        EXPECT_EQ(at(marriage, MarriageRecord::kChildrenOffset + 2 * i), 100 + static_cast<int>(i)) << "child " << i;

    LocationRecord l;
    l.owner = "321  ";
    l.eventSlot = '6';
    // The location and message line are checked only at their owner and slot offsets, on bytes
    // made by toBytes.
    const std::string place = l.toBytes();
    EXPECT_EQ(place.substr(LocationRecord::kOwnerOffset, 5), "321  ");
    EXPECT_EQ(place[LocationRecord::kEventSlotOffset], '6');
    MessageRecord line;
    line.owner = "77   ";
    EXPECT_EQ(line.toBytes().substr(MessageRecord::kOwnerOffset, 5), "77   ");
}

// Only the two edited fields change. The number, the events and reference at 45..144, and
// everything from the sex byte on keep their old bytes.
TEST(PersonRecord, RewritingKeepsBytesNotChanged) {
    std::string bytes = personFixture();
    PersonRecord p = PersonRecord::parse(bytes);
    p.name = "Jack Smith";
    p.occupation = "Farmer";
    std::string out = p.toBytes();
    ASSERT_EQ(out.size(), 230u);
    EXPECT_EQ(out.substr(5, 40), padded("Jack Smith", 40));
    EXPECT_EQ(out.substr(145, 25), padded("Farmer", 25));
    EXPECT_EQ(out.substr(0, 5), bytes.substr(0, 5));
    EXPECT_EQ(out.substr(45, 100), bytes.substr(45, 100));
    EXPECT_EQ(out.substr(170), bytes.substr(170));  // links, reserved fields, second parents
}

// A default record is blank. After the number, bytes 5..169 and 171..226 are spaces, only the sex
// at 170 is set, and the record ends in the terminator.
TEST(PersonRecord, NewRecordIsBlankWithTerminator) {
    PersonRecord p;
    p.number = NumberText(7);
    p.sex = 'F';
    std::string out = p.toBytes();
    ASSERT_EQ(out.size(), 230u);
    EXPECT_EQ(out.substr(0, 5), "7    ");
    EXPECT_EQ(out.substr(5, 165), std::string(165, ' '));
    EXPECT_EQ(out[170], 'F');
    EXPECT_EQ(out.substr(171, 56), std::string(56, ' '));  // links, reserved, flags
    EXPECT_EQ(out.substr(227), "*\r\n");
}

// Exactly 40 characters pass whole. Forty-one are cut to 40, dropping the W, and byte 45, the
// first event date, stays blank.
TEST(PersonRecord, NameIsCutOrFilledToForty) {
    PersonRecord p;
    p.name = std::string(40, 'x');
    EXPECT_EQ(p.toBytes().substr(5, 41), std::string(40, 'x') + " ");
    p.name = std::string(39, 'y') + "ZW";
    EXPECT_EQ(p.toBytes().substr(5, 41), std::string(39, 'y') + "Z ");
}

TEST(PersonRecord, ShortLongAndDamagedBytesParseSafely) {
    PersonRecord empty = PersonRecord::parse("");
    EXPECT_EQ(empty, PersonRecord());
    EXPECT_TRUE(empty.spouses[0].none());

    PersonRecord blank = PersonRecord::parse(std::string(230, ' '));
    EXPECT_EQ(LenientNumber(blank.number), 0);
    EXPECT_TRUE(blank.parents.none());

    // Bytes past 230 belong to the next record and are ignored.
    std::string longer = personFixture() + "trailing bytes of the next record";
    EXPECT_EQ(PersonRecord::parse(longer).toBytes(), personFixture());

    // With only 100 bytes, those come back unchanged and bytes 100..226 are filled with blanks
    // before the terminator.
    std::string half = personFixture().substr(0, 100);
    PersonRecord cut = PersonRecord::parse(half);
    EXPECT_EQ(cut.toBytes().substr(0, 100), half);
    EXPECT_EQ(cut.toBytes().substr(100, 127), std::string(127, ' '));

    // A hole in a file reads as zero bytes: links decode below zero, no crash.
    PersonRecord zeros = PersonRecord::parse(std::string(230, '\0'));
    // Zero bytes decode as (0 − 32) × 222 + (0 − 32) = −7136.
    EXPECT_LT(zeros.spouses[0].value(), 0);
    // All 227 field bytes are written back as the zeros that were read.
    EXPECT_EQ(zeros.toBytes().substr(0, 227), std::string(227, '\0'));
}

TEST(MarriageRecord, FieldsSitAtTheirOffsetsAndBytesRoundTrip) {
    std::string b(98, kUnset);
    put(b, 0, "3    ");
    put(b, 5, link(32, 37));  // husband 5
    put(b, 7, link(32, 38));  // wife 6
    put(b, 9, padded("4 Jul 1875", 15));
    put(b, 24, link(32, 41));  // 9
    put(b, 26, padded("divorced", 15));
    put(b, 41, "  ");
    // The two 2-byte reserved fields at 43 and 45 hold marks, so their round trip can be seen.
    put(b, 43, "r1");
    put(b, 45, "r2");
    // Child slot 0 is 7 and slot 1 is 10, with the rest blank: 24 slots of 2 bytes make 48.
    std::string children = link(32, 39) + link(32, 42) + std::string(44, ' ');
    children.replace(46, 2, link(33, 33));  // child 24: 223
    put(b, 47, children);
    put(b, 95, "*\r\n");
    ASSERT_EQ(b.find(kUnset), std::string::npos);

    MarriageRecord m = MarriageRecord::parse(b);
    EXPECT_EQ(LenientNumber(m.number), 3);
    EXPECT_EQ(m.husband.value(), 5);
    EXPECT_EQ(m.wife.value(), 6);
    EXPECT_EQ(m.events[MarriageRecord::Married].date, padded("4 Jul 1875", 15));
    EXPECT_EQ(m.events[MarriageRecord::Married].place.value(), 9);
    EXPECT_EQ(m.events[MarriageRecord::Other].date, padded("divorced", 15));
    EXPECT_TRUE(m.events[MarriageRecord::Other].place.none());
    EXPECT_EQ(m.reserved43, "r1");
    EXPECT_EQ(m.reserved45, "r2");
    EXPECT_EQ(m.children[0].value(), 7);
    EXPECT_EQ(m.children[1].value(), 10);
    EXPECT_TRUE(m.children[2].none());
    EXPECT_EQ(m.children[23].value(), 223);
    EXPECT_EQ(m.toBytes(), b);
}

// In a new record, offsets 9..94 (events, reserved fields and children) are blank.
TEST(MarriageRecord, NewRecordHasBlankReservedAndChildSlots) {
    MarriageRecord m;
    m.number = NumberText(1);
    m.husband = RecordRef::to(1);
    m.wife = RecordRef::to(2);
    std::string out = m.toBytes();
    ASSERT_EQ(out.size(), 98u);
    EXPECT_EQ(out.substr(0, 9), "1    " + link(32, 33) + link(32, 34));
    EXPECT_EQ(out.substr(9, 86), std::string(86, ' '));
    EXPECT_EQ(out.substr(95), "*\r\n");
}

// Number 40, owner person 12 and a 78-character text field make 5 + 5 + 78 + 3 = 91 bytes.
TEST(MessageRecord, FieldsSitAtTheirOffsetsAndBytesRoundTrip) {
    std::string b(91, kUnset);
    put(b, 0, "40   ");
    put(b, 5, "12   ");
    put(b, 10, padded("$$NOTES.TXT", 78));
    put(b, 88, "*\r\n");
    ASSERT_EQ(b.find(kUnset), std::string::npos);
    MessageRecord m = MessageRecord::parse(b);
    EXPECT_EQ(LenientNumber(m.number), 40);
    EXPECT_EQ(LenientNumber(m.owner), 12);
    EXPECT_EQ(m.text, padded("$$NOTES.TXT", 78));
    EXPECT_EQ(m.toBytes(), b);
}

// Number, owner, place, check, event slot, spare and terminator make 5 + 5 + 40 + 5 + 1 + 1 + 3 =
// 60 bytes.
TEST(LocationRecord, FieldsSitAtTheirOffsetsAndBytesRoundTrip) {
    std::string b(60, kUnset);
    put(b, 0, "9    ");
    put(b, 5, "3    ");
    put(b, 10, padded("Salem, Essex, Massachusetts", 40));
    put(b, 50, "chk  ");
    put(b, 55, "6");
    put(b, 56, " ");
    put(b, 57, "*\r\n");
    ASSERT_EQ(b.find(kUnset), std::string::npos);
    LocationRecord l = LocationRecord::parse(b);
    EXPECT_EQ(LenientNumber(l.number), 9);
    EXPECT_EQ(LenientNumber(l.owner), 3);
    EXPECT_EQ(l.place, padded("Salem, Essex, Massachusetts", 40));
    EXPECT_EQ(l.check, "chk  ");
    EXPECT_EQ(l.eventSlot, '6');
    EXPECT_EQ(l.toBytes(), b);
}

// There are 88 field bytes and then XYZ where the terminator belongs. Writing back puts *\r\n
// there and keeps the fields.
TEST(Records, ADamagedTerminatorIsWrittenBackSound) {
    std::string b = padded("1    2    text", 88) + "XYZ";
    EXPECT_EQ(MessageRecord::parse(b).toBytes(), padded("1    2    text", 88) + "*\r\n");
}

// A line names a file only when $$ stands in its first column. The name after it loses its leading
// and trailing blanks and is at most 35 characters, and $$ alone names an empty string. Any other
// line names no file.
TEST(MessageLine, ADollarLineNamesItsTextFile) {
    struct Case {
        const char* line;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"$$JOHN.TXT", "JOHN.TXT"},
        {"$$ B:SMITH.TXT   ", "B:SMITH.TXT"},
        // The name's field is 35 characters: what follows it is not the name.
        {"$$ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDE then more", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDE"},
        {"$$", ""},
        {" $$JOHN.TXT", std::nullopt},
        {"$JOHN.TXT", std::nullopt},
        {"Born in Kent.", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkedTextFile(c.line), c.file) << c.line;
}

// The check field must open with *NOT followed by a blank; Exact wants upper case, while Any takes
// either case. *NOTE fails on its fifth character, *NOT is too short, and a leading blank moves
// the mark out of the first column.
TEST(MarriageCheck, NotMarriedMarkInEitherCaseRule) {
    struct Case {
        const char* check;
        bool exact, any;
    };
    const Case cases[] = {
        {"*NOT ", true, true},
        {"*not ", false, true},
        {"*Not m", false, true},
        {"*NOTE", false, false},
        {"*NOT", false, false},
        {" *NOT", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkedNotMarried(c.check, LetterCase::Exact), c.exact) << c.check;
        EXPECT_EQ(MarkedNotMarried(c.check, LetterCase::Any), c.any) << c.check;
    }
}
