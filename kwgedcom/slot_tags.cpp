/*
 * Maps each record slot to the GEDCOM tag it is written under, and reads back the marks that name
 * a tag. Born, Died and Married get fixed tags. The other slots take their label from the options,
 * and TagForSlot matches the label in capitals against the label table, keeping the first tag that
 * suits the slot's kind; failing that, it falls back to EVEN or FACT with the label as TYPE. The
 * person and family event lists decide both what suits a slot and which tags OtherSlotKind accepts
 * from a check field.
 */
#include "kwgedcom/slot_tags.h"

#include <array>
#include <optional>
#include <utility>

#include "common/names_dates/fixed_text.h"

namespace kw {

namespace {

// Labels a user may give a field, in capitals, with the tag GEDCOM has for them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 41> kLabelTags{{
    {"BAPTIZED", "BAPM"},     {"BAPTISED", "BAPM"},    {"BAPTISM", "BAPM"},     {"BAPT", "BAPM"},
    {"CHRISTENED", "CHR"},    {"CHRISTEN", "CHR"},     {"CHRISTENING", "CHR"},  {"CHR", "CHR"},
    {"BURIED", "BURI"},
    {"BURIAL", "BURI"},       {"CREMATED", "CREM"},    {"CREMATION", "CREM"},   {"CONFIRMED", "CONF"},
    {"CONFIRMATION", "CONF"}, {"GRADUATED", "GRAD"},   {"EMIGRATED", "EMIG"},   {"IMMIGRATED", "IMMI"},
    {"NATURALIZED", "NATU"},  {"CENSUS", "CENS"},      {"PROBATE", "PROB"},     {"WILL", "WILL"},
    {"RETIRED", "RETI"},      {"RESIDENCE", "RESI"},   {"RESIDED", "RESI"},     {"ADOPTED", "ADOP"},
    {"ORDAINED", "ORDN"},     {"DIVORCED", "DIV"},     {"DIVORCE", "DIV"},      {"ENGAGED", "ENGA"},
    {"ANNULLED", "ANUL"},     {"REF", "REFN"},         {"REF.", "REFN"},        {"OCCUPATION", "OCCU"},
    {"RELIGION", "RELI"},     {"TITLE", "TITL"},       {"EDUCATION", "EDUC"},   {"NATIONALITY", "NATI"},
    {"CASTE", "CAST"},        {"SSN", "SSN"},          {"ID", "IDNO"},          {"DESCRIPTION", "DSCR"},
}};

// CENS and EVEN stand in both this list and the family one, so a slot of either kind accepts them.
constexpr std::array<std::string_view, 23> kPersonEvents{
    "BIRT", "CHR",  "BAPM", "DEAT", "BURI", "CREM", "ADOP", "BARM", "BASM", "BLES", "CHRA", "CONF",
    "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN",
};
constexpr std::array<std::string_view, 11> kFamilyEvents{
    "MARR", "ANUL", "CENS", "DIV", "DIVF", "ENGA", "MARB", "MARC", "MARL", "MARS", "EVEN",
};
// Attributes that carry a date and a place like an event.
constexpr std::array<std::string_view, 1> kDatedAttributes{"RESI"};

// Every slot but Ref and Occupation counts as an event slot, MarriageOther included; those two
// take attributes and fall back to FACT rather than EVEN.
bool IsEventSlot(Slot slot) { return slot != Slot::Ref && slot != Slot::Occupation; }

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view tag) {
    for (std::string_view t : list)
        if (t == tag) return true;
    return false;
}

}  // namespace

std::optional<TextSetting> LabelSetting(Slot slot) {
    switch (slot) {
        case Slot::Baptized: return TextSetting::BaptizedLabel;
        case Slot::Buried: return TextSetting::BuriedLabel;
        case Slot::Other: return TextSetting::OtherLabel;
        case Slot::Ref: return TextSetting::RefLabel;
        case Slot::Occupation: return TextSetting::OccupationLabel;
        case Slot::MarriageOther: return TextSetting::MarriageOtherLabel;
        case Slot::Born:
        case Slot::Died:
        case Slot::Married: break;
    }
    return std::nullopt;
}

std::string SlotLabel(Slot slot, const Options& options) {
    const std::optional<TextSetting> setting = LabelSetting(slot);
    // Fixed slots never read the options; only Married reaches the last branch, since every other
    // slot has a setting.
    if (!setting) return slot == Slot::Born ? "Born" : slot == Slot::Died ? "Died" : "Married";
    std::string label = options.text(*setting);
    label = label.substr(0, TrimmedLength(label));
    // Only one final colon is dropped, so a label ending in "::" keeps one; leading spaces are
    // removed last.
    if (!label.empty() && label.back() == ':') label.pop_back();
    label = label.substr(0, TrimmedLength(label));
    const std::size_t first = label.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : label.substr(first);
}

SlotTag TagForSlot(Slot slot, const Options& options) {
    switch (slot) {
        case Slot::Born: return {"BIRT", ""};
        case Slot::Died: return {"DEAT", ""};
        case Slot::Married: return {"MARR", ""};
        default: break;
    }
    // The switch above must come first, because the dereference of LabelSetting(slot) below holds
    // only for slots that have a setting.
    const std::string label = SlotLabel(slot, options);
    const std::string capitals = UpperAscii(label);
    // A label that fills its field may be a longer word cut short there
    // ("Christene" typed as "Christened:"): it stands for the word it begins.
    const std::string& typed = options.text(*LabelSetting(slot));
    // This tests the raw options text, not the trimmed label: it must be non-empty, have no
    // trailing blanks and not end in a colon. Typed as "Christene", the capitals CHRISTENE begin
    // CHRISTENED, so the slot gets CHR.
    const bool cutShort = !typed.empty() && TrimmedLength(typed) == typed.size() && typed.back() != ':';
    for (const auto& [word, tag] : kLabelTags) {
        // Entries are tried in table order, and the first that matches and fits wins; a match
        // whose tag does not suit the slot is passed over. An Occupation slot labelled "Census"
        // finds CENS, a person event, so it ends as FACT with TYPE "Census".
        if (word != capitals && !(cutShort && word.starts_with(capitals))) continue;
        // A person's event slot takes a person's event, the marriage's its
        // events, a text field an attribute.
        const bool fits = slot == Slot::MarriageOther ? IsFamilyEventTag(tag)
                          : IsEventSlot(slot)         ? IsPersonEventTag(tag) || Holds(kDatedAttributes, tag)
                                                      : !IsPersonEventTag(tag) && !IsFamilyEventTag(tag) &&
                                                            !Holds(kDatedAttributes, tag);
        if (fits) return {std::string(tag), ""};
    }
    return {IsEventSlot(slot) ? "EVEN" : "FACT", label.empty() ? "Other" : label};
}

std::string OtherSlotMark(std::string_view tag) { return "*" + std::string(tag); }

// The text is right-trimmed and needs "*" plus at least one character after it, and "*EVEN" gives
// nothing. A person's slot accepts person events and RESI, a marriage's only family events: "*DIV"
// gives DIV for a marriage and nothing for a person.
std::string OtherSlotKind(std::string_view check, bool person) {
    const std::string text = RightTrimmed(check);
    if (text.size() < 2 || text.front() != '*') return {};
    const std::string tag = text.substr(1);
    if (tag == "EVEN") return {};
    const bool known = person ? IsPersonEventTag(tag) || Holds(kDatedAttributes, tag) : IsFamilyEventTag(tag);
    return known ? tag : std::string();
}

bool IsPersonEventTag(std::string_view tag) { return Holds(kPersonEvents, tag); }
bool IsFamilyEventTag(std::string_view tag) { return Holds(kFamilyEvents, tag); }

}  // namespace kw
