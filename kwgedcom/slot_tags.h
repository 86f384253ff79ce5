#pragma once
// Which GEDCOM tag carries each event and text field of the records. Born,
// Died and Married are fixed; the renamable fields take the tag their
// label names (a Baptized slot labelled "Christened:" is CHR, one labelled
// "Census:" is CENS) or, for a label GEDCOM has no tag for, EVEN or FACT
// with the label as its TYPE. Export writes these tags, and import first
// looks for them, so a file goes out and comes back through the same slots.
#include <optional>
#include <string>
#include <string_view>

#include "common/settings/options.h"

namespace kw {

enum class Slot {
    Born,
    Baptized,
    Died,
    Buried,
    Other,
    Ref,
    Occupation,
    Married,
    MarriageOther,
};

// Person event slots in record order (index 0..4 of PersonRecord::events).
constexpr Slot kPersonEventSlots[] = {Slot::Born, Slot::Baptized, Slot::Died, Slot::Buried, Slot::Other};

struct SlotTag {
    std::string tag;
    std::string type;  // the TYPE under an EVEN or FACT; empty for other tags
    friend bool operator==(const SlotTag&, const SlotTag&) = default;
};

// The options text that labels a renamable slot; none for the fixed ones.
std::optional<TextSetting> LabelSetting(Slot slot);

// The label of a slot as the options hold it, without blanks and the colon.
std::string SlotLabel(Slot slot, const Options& options);
SlotTag TagForSlot(Slot slot, const Options& options);

// The check field of an Other slot that holds an event its label does not
// name: "*" and the event's tag ("*DIV"). OtherSlotKind gives the tag back
// from a check field, empty when it holds no such mark; person says whose
// Other slot it is (a person's, else a marriage's).
std::string OtherSlotMark(std::string_view tag);
std::string OtherSlotKind(std::string_view check, bool person);

// Tags of the events of a person and of a family, as GEDCOM defines them.
bool IsPersonEventTag(std::string_view tag);
bool IsFamilyEventTag(std::string_view tag);

}  // namespace kw
