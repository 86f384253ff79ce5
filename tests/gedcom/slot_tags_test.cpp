// The GEDCOM tag of each renamable field follows the label the user gave it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/settings/options.h"
#include "kwgedcom/slot_tags.h"

namespace kw {
// A tag as failures show it.
void PrintTo(const SlotTag& t, std::ostream* os) { *os << t.tag << (t.type.empty() ? "" : " TYPE " + t.type); }
}  // namespace kw

using namespace kw;

namespace {

struct LabelCase {
    const char* typed;  // the label as typed on the options screen
    Slot slot;
    SlotTag expected;
};

void ExpectTags(const std::vector<LabelCase>& cases) {
    for (const LabelCase& c : cases) {
        Options options;
        options.setText(*LabelSetting(c.slot), c.typed);
        EXPECT_EQ(TagForSlot(c.slot, options), c.expected)
            << "\"" << c.typed << "\" kept as \"" << options.text(*LabelSetting(c.slot)) << "\"";
    }
}

// Every spelling a label may have, each in a field it fits. The labels keep
// 9 characters (Occupation's 11): a longer word is cut where the field ends
// and still stands for its tag.
TEST(SlotTags, EachLabelSpellingGivesItsTag) {
    ExpectTags({
        {"Baptized:", Slot::Baptized, {"BAPM", ""}},
        {"baptised:", Slot::Baptized, {"BAPM", ""}},
        {"Baptism:", Slot::Baptized, {"BAPM", ""}},
        {" Bapt:", Slot::Baptized, {"BAPM", ""}},
        {"Christened:", Slot::Baptized, {"CHR", ""}},
        {"Christen:", Slot::Baptized, {"CHR", ""}},
        {"Christening:", Slot::Other, {"CHR", ""}},
        {"Chr:", Slot::Other, {"CHR", ""}},
        {"  Buried:", Slot::Buried, {"BURI", ""}},
        {"Burial:", Slot::Buried, {"BURI", ""}},
        {"Cremated:", Slot::Buried, {"CREM", ""}},
        {"CREMATION", Slot::Buried, {"CREM", ""}},
        {"Confirmed", Slot::Other, {"CONF", ""}},
        {"Confirmation:", Slot::Other, {"CONF", ""}},
        {"Graduated", Slot::Other, {"GRAD", ""}},
        {"Emigrated", Slot::Other, {"EMIG", ""}},
        {"Immigrated:", Slot::Other, {"IMMI", ""}},
        {"Naturalized:", Slot::Other, {"NATU", ""}},
        {"Census:", Slot::Other, {"CENS", ""}},
        {"Probate:", Slot::Other, {"PROB", ""}},
        {"Will:", Slot::Other, {"WILL", ""}},
        {"Retired:", Slot::Other, {"RETI", ""}},
        {"Residence", Slot::Other, {"RESI", ""}},
        {"Resided:", Slot::Other, {"RESI", ""}},
        {"Adopted:", Slot::Baptized, {"ADOP", ""}},
        {"Ordained:", Slot::Other, {"ORDN", ""}},
        {"Divorced:", Slot::MarriageOther, {"DIV", ""}},
        {"Divorce:", Slot::MarriageOther, {"DIV", ""}},
        {"Engaged:", Slot::MarriageOther, {"ENGA", ""}},
        {"Annulled:", Slot::MarriageOther, {"ANUL", ""}},
        {"Census:", Slot::MarriageOther, {"CENS", ""}},
        {"     Ref:", Slot::Ref, {"REFN", ""}},
        {"Ref.", Slot::Ref, {"REFN", ""}},
        {"Occupation:", Slot::Occupation, {"OCCU", ""}},
        {"Occupation:", Slot::Ref, {"OCCU", ""}},
        {"Religion:", Slot::Occupation, {"RELI", ""}},
        {"Title:", Slot::Ref, {"TITL", ""}},
        {"Education:", Slot::Occupation, {"EDUC", ""}},
        {"Nationality:", Slot::Occupation, {"NATI", ""}},
        {"Caste:", Slot::Ref, {"CAST", ""}},
        {"SSN:", Slot::Ref, {"SSN", ""}},
        {"Id:", Slot::Ref, {"IDNO", ""}},
        {"Description:", Slot::Occupation, {"DSCR", ""}},
        {"Description:", Slot::Ref, {"DSCR", ""}},
    });
}

// A word in a field of the wrong kind, or a word GEDCOM has no tag for,
// goes out as EVEN or FACT with the label as its TYPE; only a label that
// fills its field is read as the start of a longer word.
TEST(SlotTags, ALabelWithoutATagOfItsKindIsItsOwnType) {
    ExpectTags({
        {"Divorced:", Slot::Baptized, {"EVEN", "Divorced"}},
        {"  Buried:", Slot::MarriageOther, {"EVEN", "Buried"}},
        {"Religion:", Slot::Other, {"EVEN", "Religion"}},
        {"Baptized:", Slot::Ref, {"FACT", "Baptized"}},
        {"Residence", Slot::Occupation, {"FACT", "Residence"}},
        {"Shipped:", Slot::Other, {"EVEN", "Shipped"}},
        {"Bapt.", Slot::Baptized, {"EVEN", "Bapt."}},
        {"Christ:", Slot::Other, {"EVEN", "Christ"}},
        {"Christenx", Slot::Other, {"EVEN", "Christenx"}},
        {"Reference", Slot::Ref, {"FACT", "Reference"}},
        {"", Slot::Other, {"EVEN", "Other"}},
        {"", Slot::Occupation, {"FACT", "Other"}},
    });
}

TEST(SlotTags, BornDiedAndMarriedAreFixed) {
    Options options;
    options.setText(TextSetting::BaptizedLabel, "Born:");
    EXPECT_EQ(TagForSlot(Slot::Born, options), (SlotTag{"BIRT", ""}));
    EXPECT_EQ(TagForSlot(Slot::Died, options), (SlotTag{"DEAT", ""}));
    EXPECT_EQ(TagForSlot(Slot::Married, options), (SlotTag{"MARR", ""}));
}

}  // namespace
