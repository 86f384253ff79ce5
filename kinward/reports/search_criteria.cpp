/*
 * Reads a person's or a marriage's texts once into plain strings and matches them against the word
 * search or the field search form. Criteria are prepared first (trailing blanks cut, capitals), so
 * each comparison only capitalises the record's text and looks for the criterion as a substring.
 * PersonTexts::read and MarriageTexts::read go to the data files for places and messages; the
 * match functions then work on strings alone.
 */
#include "kinward/reports/search_criteria.h"

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// The criterion (already in capitals) is inside the text.
bool contains(std::string_view text, std::string_view capitalPart) {
    // Only the text is capitalised here; a criterion left in lower case would never match a
    // letter.
    return UpperAscii(text).find(capitalPart) != std::string::npos;
}

// An empty criterion passes; any other must be inside the text.
bool passes(std::string_view text, const std::string& criterion) {
    // An empty Ref criterion, for example, accepts every person.
    return criterion.empty() || contains(text, criterion);
}

// Only trailing blanks are cut, so leading blanks stay in the criterion and must also appear in
// the text.
std::string prepare(std::string_view text) { return UpperAscii(text.substr(0, TrimmedLength(text))); }

CriteriaPair prepare(const CriteriaPair& pair) { return {prepare(pair.first), prepare(pair.second), pair.connector}; }

template <std::size_t N>
bool anyContains(const std::array<std::string, N>& texts, std::string_view capitalWord) {
    for (const std::string& t : texts)
        if (contains(t, capitalWord)) return true;
    return false;
}

}  // namespace

PersonTexts PersonTexts::read(const DataFileSet& files, const PersonRecord& person) {
    PersonTexts t;
    t.name = person.name;
    t.sex = person.sex;
    for (std::size_t e = 0; e < PersonRecord::kEvents; ++e) {
        t.dates[e] = person.events[e].date;
        const EventPlace place = files.readEventPlace(person.events[e].place);
        // Person places and checks are fitted to their field widths; MarriageTexts::read keeps
        // them as read.
        t.places[e] = FitField(place.place, LocationRecord::kPlaceWidth);
        t.checks[e] = FitField(place.check, LocationRecord::kCheckWidth);
    }
    t.reference = person.reference;
    t.occupation = person.occupation;
    for (const RecordRef& slot : person.messages)
        if (!slot.none()) t.messages.push_back(files.readMessage(slot.value()).text);
    return t;
}

MarriageTexts MarriageTexts::read(const DataFileSet& files, const MarriageRecord& marriage) {
    MarriageTexts t;
    for (std::size_t e = 0; e < MarriageRecord::kEvents; ++e) {
        t.dates[e] = marriage.events[e].date;
        const EventPlace place = files.readEventPlace(marriage.events[e].place);
        t.places[e] = place.place;
        t.checks[e] = place.check;
    }
    return t;
}

bool WordInPerson(std::string_view capitalWord, const PersonTexts& person) {
    // The first field that holds the word ends the search; the sex is never looked at.
    if (contains(person.name, capitalWord) || anyContains(person.dates, capitalWord) ||
        contains(person.reference, capitalWord) || contains(person.occupation, capitalWord) ||
        anyContains(person.places, capitalWord) || anyContains(person.checks, capitalWord))
        return true;
    for (const std::string& line : person.messages)
        if (contains(line, capitalWord)) return true;
    return false;
}

bool WordInMarriage(std::string_view capitalWord, const MarriageTexts& marriage) {
    return anyContains(marriage.dates, capitalWord) || anyContains(marriage.places, capitalWord) ||
           anyContains(marriage.checks, capitalWord);
}

bool CriteriaPair::matches(std::string_view text) const {
    // With "&" an empty part passes by itself, so "SMITH" & "" tests SMITH alone.
    if (connector == Connector::And) return passes(text, first) && passes(text, second);
    if (empty()) return true;
    // Empty parts are left out of "OR"; otherwise "SMITH" OR "" would pass every text.
    return (!first.empty() && contains(text, first)) || (!second.empty() && contains(text, second));
}

SearchCriteria SearchCriteria::prepared() const {
    SearchCriteria p;
    p.name = prepare(name);
    p.sex = prepare(sex);
    for (std::size_t e = 0; e < events.size(); ++e)
        p.events[e] = {prepare(events[e].date), prepare(events[e].place), prepare(events[e].check)};
    p.reference = prepare(reference);
    p.occupation = prepare(occupation);
    p.message = prepare(message);
    return p;
}

bool SearchCriteria::matches(const PersonTexts& person) const {
    if (!name.matches(person.name)) return false;
    // The sex criterion must equal the one-character sex: "F" matches 'F', but a longer criterion
    // matches nobody.
    if (!sex.empty() && sex != std::string(1, person.sex)) return false;
    if (!passes(person.reference, reference) || !passes(person.occupation, occupation)) return false;
    for (std::size_t e = 0; e < events.size(); ++e) {
        const Event& c = events[e];
        // Every event is checked; one failing date, place pair or check field rejects the person.
        if (!passes(person.dates[e], c.date) || !c.place.matches(person.places[e]) || !passes(person.checks[e], c.check))
            return false;
    }
    // When the message criterion is empty, a person with no message lines still passes.
    if (message.empty()) return true;
    for (const std::string& line : person.messages)
        if (message.matches(line)) return true;
    return false;
}

}  // namespace kw
