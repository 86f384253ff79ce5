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

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct OfferPrompts {
    std::string_view afterSearch;     // F8 or "."
    std::string_view afterAutomatic;  // Enter or TAB
};

OfferPrompts promptsFor(NameFieldRole role) {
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

int TypedCodeNumber(std::string_view typed) {
    const std::string text = Trimmed(typed);
    if (!text.empty() && text[0] == '#') return std::max(0, LenientNumber(std::string_view(text).substr(1, 5)));
    return std::max(0, LenientNumber(typed));
}

bool AlwaysNewPerson(std::string_view typed) {
    if (upper(typed.substr(0, 8)) == "*UNKNOWN") return true;
    const std::string text = Trimmed(typed);
    if (text.size() >= 2 && text.starts_with("__") && text.ends_with("__")) return true;
    return upper(text) == "UNKNOWN";
}

void PersonField::message(std::string_view text, int ms, bool bell) {
    st_.screen.timedMessage(kRows, 1, text, st_.colours().formText(), ms, bell);
}

PersonChoice PersonField::resolve(const std::string& typed, int exitCode) {
    using Kind = PersonChoice::Kind;
    // Step 1: nothing typed.
    if (IsBlank(typed)) {
        if (role_ == NameFieldRole::Wife && exitCode != kExitPrevious) {
            message("Name or number required", 3000);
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
    if (n > st_.next.person - 1) {
        message("Invalid number", 3000);
        return {Kind::EditAgain};
    }
    const PersonRecord person = st_.files.readPerson(n);
    if (!suitsField(person)) {
        Page& page = st_.console.page();
        std::vector<Cell> row(page.cells().begin() + (row_ - 1) * kColumns, page.cells().begin() + row_ * kColumns);
        st_.console.beep();
        page.put(row_, 12, person.name, st_.colours().dataText());
        page.put(row_, 52, "(" + NumberText(n) + ")", st_.colours().dataText());
        st_.console.pause(2000);
        wrongSexMessage(false);
        std::copy(row.begin(), row.end(), page.cells().begin() + (row_ - 1) * kColumns);
        return {Kind::EditAgain};
    }
    if (role_ != NameFieldRole::Child) return {Kind::Existing, n};
    // A child named by number is confirmed.
    if (refuses_ && refuses_(n)) return {Kind::Abandon};
    showMatch_(n);
    for (;;) {
        const int answer = askOffer("Push F1 if this is the right person or F7 if it is not the right person.");
        if (answer == 1) return {Kind::Existing, n};
        if (answer == -1) return {Kind::Abandon};
    }
}

PersonChoice PersonField::searchByName(const std::string& typed, Search how) {
    using Kind = PersonChoice::Kind;
    std::string text = Trimmed(typed);
    if (text.starts_with('.')) text.erase(0, 1);
    const std::string key = SearchKey(text);
    NameMatches matches = FindByName(st_.index, key, 1);
    const bool onlyOne = matches.found == 1;
    const OfferPrompts prompts = promptsFor(role_);
    while (matches.found > 0) {
        if (how == Search::Automatic && !toneSounded_) {
            st_.console.tone(kToneHz, kToneMs);
            toneSounded_ = true;
        }
        showMatch_(matches.firstMatch);
        const int answer = askOffer(how == Search::Asked ? prompts.afterSearch : prompts.afterAutomatic);
        if (answer == 1) {
            // A name match is held to the code number's rule: a woman taken as
            // a husband would break the links of every marriage she is in.
            if (suitsField(st_.files.readPerson(matches.firstMatch))) return {Kind::Existing, matches.firstMatch};
            wrongSexMessage(true);
            return {Kind::EditAgain};
        }
        if (answer == -1) return {Kind::Abandon};
        if (onlyOne) return {Kind::New};
        matches = matches.found == 2 ? FindByName(st_.index, key, matches.secondMatch) : NameMatches{};
    }
    if (how == Search::Automatic) return {Kind::New};
    message(role_ == NameFieldRole::Wife ? "That name not found" : " That name not found", 3000);
    return {Kind::EditAgain};
}

bool PersonField::suitsField(const PersonRecord& person) const {
    switch (role_) {
        case NameFieldRole::Husband: return person.sex == 'M';
        case NameFieldRole::Wife: return person.sex == 'F';
        case NameFieldRole::Child: break;
    }
    return true;
}

void PersonField::wrongSexMessage(bool bell) {
    message(role_ == NameFieldRole::Husband ? " That person is not a male" : " That person is not a female", 3000, bell);
}

int PersonField::askOffer(std::string_view prompt) {
    const std::uint8_t form = st_.colours().formText();
    st_.screen.blankRow(kRows, form);
    st_.screen.at(kRows, 1, prompt, form);
    const int col = std::min(static_cast<int>(prompt.size()) + 2, kColumns);
    for (;;) {
        std::string answer = " ";
        const int code = st_.editor.edit(kRows, col, answer);
        int result = 2;
        if (code == kExitDone) result = 1;
        else if (code == kExitNext || code == kExitPrevious) result = 0;
        else if (code == kExitAbort) result = -1;
        if (result != 2) {
            st_.screen.blankRow(kRows, form);
            return result;
        }
    }
}

void PersonPicker::showMatch(int n) {
    const PersonRecord person = st_.files.readPerson(n);
    const std::uint8_t form = st_.colours().formText();
    st_.screen.blankRow(22, form);
    st_.screen.at(22, 1, NumberText(n) + " " + FitField(person.name, 40), form);
    if (style_ == PickerStyle::Report) {
        st_.screen.at(22, 47, " " + FitField(person.events[PersonRecord::Born].date, 15), form);
        return;
    }
    const PersonRecord::Event shown = BirthOrFallback(person);
    const std::string& date = person.events[shown].date;
    const std::string label = shown == PersonRecord::Born       ? std::string("born:")
                              : shown == PersonRecord::Baptized ? Trimmed(st_.options.baptizedLabel())
                                                                : std::string("died:");
    st_.screen.at(22, 49, label + " " + date, form);
}

int PersonPicker::pick(std::string_view typedName) {
    const std::uint8_t form = st_.colours().formText();
    if (style_ == PickerStyle::Report && typedName.starts_with('.')) typedName.remove_prefix(1);
    const std::string key = PickerSearchKey(typedName);
    constexpr std::string_view kOfferNext = "Push F1 if this is the correct person or TAB to continue searching. F7=abort";
    NameMatches matches = FindByName(st_.index, key, 1);
    int chosen = 0;
    for (;;) {
        if (matches.found == 0) {
            st_.screen.blankRow(22, form);
            st_.screen.timedMessage(22, 1, "No match found          ", form, 3000, false);
            break;
        }
        showMatch(matches.firstMatch);
        st_.screen.blankRow(24, form);
        st_.screen.at(24, 1,
                      matches.found == 2 || style_ == PickerStyle::Report
                          ? kOfferNext
                          : "Push F1 if this is the correct person or F7 to abort search.          ",
                      form);
        int code = -1;
        while (code != kExitDone && code != kExitNext && code != kExitPrevious && code != kExitAbort) {
            std::string answer = " ";
            code = st_.editor.edit(24, 78, answer);
            if (style_ == PickerStyle::Report)
                st_.screen.at(24, 1, "Push F1 if this is the correct person or F7 to abort search.                ", form);
        }
        if (code == kExitDone) chosen = matches.firstMatch;
        if (code == kExitDone || code == kExitAbort) break;
        matches = matches.found == 2 ? FindByName(st_.index, key, matches.secondMatch) : NameMatches{};
    }
    for (int row = 22; row <= 24; ++row) st_.screen.blankRow(row, form);
    return chosen;
}

}  // namespace kw
