/*
 * Turns what the user typed in a person field into a choice, and lets a report pick a person by
 * name. resolve checks the typed text in a fixed order: blank, code number, F8, always-new names,
 * Enter or TAB, then a leading ".". From there it goes to codeNumber or searchByName, which offer
 * persons through the form's showMatch callback and ask on row 25. PersonPicker steps through
 * index matches on rows 22 to 24 and returns a number or 0. Both walk the matches the same way:
 * each FindByName result gives the next start point.
 */
#include "common/program/person_selection.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/database/family_links.h"
#include "common/database/records.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"

namespace kw {

namespace {

constexpr int kToneHz = 400;
constexpr int kToneMs = 55;  // one BIOS clock tick

// Each char is cast to unsigned char before toupper, so characters above 127 do not pass a
// negative value.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct OfferPrompts {
    std::string_view afterSearch;     // F8 or "."
    std::string_view afterAutomatic;  // Enter or TAB
};

// The Child role falls through to the general prompts after the switch.
OfferPrompts PromptsFor(NameFieldRole role) {
    switch (role) {
        case NameFieldRole::Husband:
            return {" Push F1 if this is correct Husband or TAB to continue searching. F7 to abort",
                    " Push F1 if this IS correct Husband or TAB if this is NOT the correct person."};
        case NameFieldRole::Wife:
            return {"Push F1 if this is the correct Wife or TAB to continue searching. F7 to abort",
                    "Push F1 if this IS the correct Wife or TAB if this is NOT the correct person."};
        case NameFieldRole::Child:
            break;
    }
    return {"Push F1 if this is the right person or TAB to continue searching. F7=abort",
            "Push F1 if this IS the right person or TAB if not correct person. F7=abort"};
}

}  // namespace

// With "#", only the up to 5 characters after it are read. Otherwise the whole text is read.
// std::max turns a negative result into 0, so only a positive value counts as a code number in
// resolve.
int TypedCodeNumber(std::string_view typed) {
    const std::string text = Trimmed(typed);
    if (!text.empty() && text[0] == '#') return std::max(0, LenientNumber(std::string_view(text).substr(1, 5)));
    return std::max(0, LenientNumber(typed));
}

// The "*UNKNOWN" test looks at the untrimmed first 8 characters, so it holds only when "*" is the
// very first character. "__" on its own passes the underscore test.
bool AlwaysNewPerson(std::string_view typed) {
    if (Upper(typed.substr(0, 8)) == "*UNKNOWN") return true;
    const std::string text = Trimmed(typed);
    if (text.size() >= 2 && text.starts_with("__") && text.ends_with("__")) return true;
    return Upper(text) == "UNKNOWN";
}

PromptLine PersonField::line() { return PromptLine(st_.screen, st_.editor, st_.colours().formText()); }

// The order matters. A code number wins even when F8 was pushed, and an always-new name such as
// "UNKNOWN" makes a new person before Enter or TAB can start a search.
PersonChoice PersonField::resolve(const std::string& typed, FieldExit exitCode) {
    using Kind = PersonChoice::Kind;
    // Step 1: nothing typed.
    if (IsBlank(typed)) {
        // The wife's field must be filled unless the user is leaving it backwards. A blank husband
        // or child field goes back to the caller as Blank.
        if (role_ == NameFieldRole::Wife && exitCode != kExitPrevious) {
            line().refuse("Name or number required", 3000);
            return {Kind::EditAgain};
        }
        return {Kind::Blank};
    }
    // Step 2: a code number.
    if (const int n = TypedCodeNumber(typed); n > 0) return codeNumber(n);
    // Step 3: F8 asks for a search.
    if (exitCode == kExitSearch) return searchByName(typed, Search::Asked);
    // Step 4: names that are always somebody new.
    if (AlwaysNewPerson(typed)) return {Kind::New};
    // Step 5: Enter and TAB search anyway.
    if (exitCode == kExitEnter || exitCode == kExitNext) return searchByName(typed, Search::Automatic);
    // Step 6: other keys search only for a text beginning with ".".
    if (Trimmed(typed).starts_with('.')) return searchByName(typed, Search::Asked);
    return {Kind::New};
}

PersonChoice PersonField::codeNumber(int n) {
    using Kind = PersonChoice::Kind;
    // Valid numbers run from 1 to next.person - 1. With next.person at 51, the highest valid
    // number is 50.
    if (n > st_.next.person - 1) {
        line().refuse("Invalid number", 3000);
        return {Kind::EditAgain};
    }
    const PersonRecord person = st_.files.readPerson(n);
    if (!suitsField(person)) {
        Page& page = st_.console.page();
        // Copies the field's row of cells (row_ counts from 1, with kColumns cells per row). The
        // person's name and number are written over it for the wrong-sex display, and the copy is
        // put back afterwards so the form looks as it did.
        std::vector<Cell> row(page.cells().begin() + (row_ - 1) * kColumns, page.cells().begin() + row_ * kColumns);
        st_.console.beep();
        page.put(row_, 12, person.name, st_.colours().dataText());
        page.put(row_, 52, "(" + NumberText(n) + ")", st_.colours().dataText());
        st_.console.pause(2000);
        wrongSexMessage(false);
        std::copy(row.begin(), row.end(), page.cells().begin() + (row_ - 1) * kColumns);
        return {Kind::EditAgain};
    }
    // A husband or wife given by number is taken without asking. Only a child is shown and
    // confirmed.
    if (role_ != NameFieldRole::Child) return {Kind::Existing, n};
    // A child named by number is confirmed.
    if (refuses_ && refuses_(n)) return {Kind::Abandon};
    showMatch_(n);
    // Any answer other than Accept or Abandon asks the same question again.
    for (;;) {
        const Offer answer = line().askOffer("Push F1 if this is the right person or F7 if it is not the right person.");
        if (answer == Offer::Accept) return {Kind::Existing, n};
        if (answer == Offer::Abandon) return {Kind::Abandon};
    }
}

// A leading "." is dropped before the key is built. The search starts at index position 1.
PersonChoice PersonField::searchByName(const std::string& typed, Search how) {
    using Kind = PersonChoice::Kind;
    std::string text = Trimmed(typed);
    if (text.starts_with('.')) text.erase(0, 1);
    const std::string key = SearchKey(text);
    NameMatches matches = FindByName(st_.index, key, 1);
    // Set from the first search only. When there was a single match, TAB at the offer means a new
    // person instead of moving on.
    const bool onlyOne = matches.found == 1;
    const OfferPrompts prompts = PromptsFor(role_);
    while (matches.found > 0) {
        // The tone sounds only for an automatic search, and only once for the life of this
        // PersonField, since nothing here clears toneSounded_.
        if (how == Search::Automatic && !toneSounded_) {
            st_.console.tone(kToneHz, kToneMs);
            toneSounded_ = true;
        }
        showMatch_(matches.firstMatch);
        const Offer answer = line().askOffer(how == Search::Asked ? prompts.afterSearch : prompts.afterAutomatic);
        if (answer == Offer::Accept) {
            // A name match is held to the code number's rule: a woman taken as
            // a husband would break the links of every marriage she is in.
            if (suitsField(st_.files.readPerson(matches.firstMatch))) return {Kind::Existing, matches.firstMatch};
            wrongSexMessage(true);
            return {Kind::EditAgain};
        }
        if (answer == Offer::Abandon) return {Kind::Abandon};
        if (onlyOne) return {Kind::New};
        // When the search reported a second match, the next search starts from it. Otherwise an
        // empty result ends the loop.
        matches = matches.found == 2 ? FindByName(st_.index, key, matches.secondMatch) : NameMatches{};
    }
    // Once the matches run out, an automatic search quietly makes a new person. A search the user
    // asked for reports the name as not found and sends the user back to the field.
    if (how == Search::Automatic) return {Kind::New};
    line().refuse(role_ == NameFieldRole::Wife ? "That name not found" : " That name not found", 3000);
    return {Kind::EditAgain};
}

// A child's field takes either sex.
bool PersonField::suitsField(const PersonRecord& person) const {
    switch (role_) {
        case NameFieldRole::Husband: return person.sex == 'M';
        case NameFieldRole::Wife: return person.sex == 'F';
        case NameFieldRole::Child: break;
    }
    return true;
}

// bell picks refuse over notice. The code-number path beeps on its own before calling this with
// false.
void PersonField::wrongSexMessage(bool bell) {
    const std::string_view text = role_ == NameFieldRole::Husband ? " That person is not a male" : " That person is not a female";
    if (bell)
        line().refuse(text, 3000);
    else
        line().notice(text, 3000);
}

// Writes the offered person on row 22. The report style shows the birth date field at column 47
// with no label. The other style shows at column 49 the event chosen by BirthOrFallback, labelled
// "born:", the options' baptized label, or "died:".
void PersonPicker::showMatch(int n) {
    const PersonRecord person = files_.readPerson(n);
    const std::uint8_t form = editor_.colours.formText();
    screen_.blankRow(22, form);
    screen_.at(22, 1, NumberText(n) + " " + FitField(person.name, PersonRecord::kNameWidth), form);
    if (style_ == PickerStyle::Report) {
        screen_.at(22, 47, " " + FitField(person.events[PersonRecord::Born].date, RecordEvent::kDateWidth), form);
        return;
    }
    const PersonRecord::Event shown = BirthOrFallback(person);
    const std::string& date = person.events[shown].date;
    const std::string label = shown == PersonRecord::Born       ? std::string("born:")
                              : shown == PersonRecord::Baptized ? Trimmed(options_.baptizedLabel())
                                                                : std::string("died:");
    screen_.at(22, 49, label + " " + date, form);
}

// With no match, shows "No match found" for 3 seconds and returns 0. Only Done, Next, Previous and
// Abort end the answer loop. Done picks the shown person, Abort ends with 0, and Next and Previous
// both move to the following match. Rows 22 to 24 are blanked before returning.
int PersonPicker::pick(std::string_view typedName) {
    const std::uint8_t form = editor_.colours.formText();
    if (style_ == PickerStyle::Report && typedName.starts_with('.')) typedName.remove_prefix(1);
    const std::string key = PickerSearchKey(typedName);
    constexpr std::string_view kOfferNext = "Push F1 if this is the correct person or TAB to continue searching. F7=abort";
    NameMatches matches = FindByName(index_, key, 1);
    PromptLine question(screen_, editor_, form, 24);
    int chosen = 0;
    for (;;) {
        if (matches.found == 0) {
            screen_.blankRow(22, form);
            screen_.timedMessage(22, 1, "No match found          ", form, 3000, false);
            break;
        }
        showMatch(matches.firstMatch);
        // TAB is offered only when another match exists, or always in the report style. In the
        // other style, TAB on a lone match reaches the "No match found" branch.
        question.show(matches.found == 2 || style_ == PickerStyle::Report
                          ? kOfferNext
                          : "Push F1 if this is the correct person or F7 to abort search.          ");
        FieldExit code = question.answer(78);
        while (code != kExitDone && code != kExitNext && code != kExitPrevious && code != kExitAbort) {
            if (style_ == PickerStyle::Report)
                question.show("Push F1 if this is the correct person or F7 to abort search.                ");
            code = question.answer(78);
        }
        if (code == kExitDone) chosen = matches.firstMatch;
        if (code == kExitDone || code == kExitAbort) break;
        matches = matches.found == 2 ? FindByName(index_, key, matches.secondMatch) : NameMatches{};
    }
    for (int row = 22; row <= 24; ++row) screen_.blankRow(row, form);
    return chosen;
}

}  // namespace kw
