#pragma once
// What the word search and the field search compare: a person's texts, a
// marriage's texts, and the criteria of the field search form. Every
// comparison ignores case (plain letters) and accepts the criterion
// anywhere inside the field.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/records.h"

namespace kw {

// The texts of one person that the searches look at.
struct PersonTexts {
    std::string name;
    char sex = ' ';
    std::array<std::string, PersonRecord::kEvents> dates;
    std::array<std::string, PersonRecord::kEvents> places;  // 40 blanks when the event has none
    std::array<std::string, PersonRecord::kEvents> checks;  // 5 blanks when the event has none
    std::string reference;
    std::string occupation;
    std::vector<std::string> messages;  // the lines whose slots are in use, in slot order

    static PersonTexts read(const DataFileSet& files, const PersonRecord& person);
};

// The texts of one marriage: its two dates, place names and check fields.
struct MarriageTexts {
    std::array<std::string, MarriageRecord::kEvents> dates;
    std::array<std::string, MarriageRecord::kEvents> places;
    std::array<std::string, MarriageRecord::kEvents> checks;

    static MarriageTexts read(const DataFileSet& files, const MarriageRecord& marriage);
};

// The word search: the text (in capitals, blanks kept) is inside the
// person's name, one of the event dates, Ref, occupation, one of the event
// places or check fields, or one of the message lines. The sex is not
// searched.
bool WordInPerson(std::string_view capitalWord, const PersonTexts& person);
// The same over a marriage's dates, places and check fields.
bool WordInMarriage(std::string_view capitalWord, const MarriageTexts& marriage);

enum class Connector { And, Or };

// Two texts joined by "&" or "OR", as the form has for the name, the places
// and the message lines.
struct CriteriaPair {
    std::string first;
    std::string second;
    Connector connector = Connector::And;

    // With "&" each non-empty part is inside the text; with "OR" at least
    // one non-empty part is. Two empty parts always pass. The parts must
    // be prepared (see SearchCriteria::prepared).
    bool matches(std::string_view text) const;
    bool empty() const { return first.empty() && second.empty(); }
};

// One criterion per field of the search form.
struct SearchCriteria {
    struct Event {
        std::string date;
        CriteriaPair place;
        std::string check;
    };
    CriteriaPair name;
    std::string sex;
    std::array<Event, PersonRecord::kEvents> events;
    std::string reference;
    std::string occupation;
    CriteriaPair message;

    // Every text without its trailing blanks and in capitals: an empty
    // criterion is not tested.
    SearchCriteria prepared() const;
    // The person meets every criterion: name pair, sex (equal, not
    // contained), Ref, occupation, each event's date, place pair and check
    // field, and (when a message part is given) one message line that meets
    // the message pair on its own. Call on prepared criteria.
    bool matches(const PersonTexts& person) const;
};

}  // namespace kw
