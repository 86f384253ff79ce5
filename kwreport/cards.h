#pragma once
#include "common/reports/report_command.h"
#include "kwreport/report_context.h"

namespace kw {

// 3 by 5 cards: one index card per person (18 lines at 6 lines an inch):
// the surname-first name, birth and death with places, parents, and the
// spouse of the first marriage with the marriage and the spouse's parents.
// For one person, a range of numbers (a card a person or a couple), all the
// descendants or all the ancestors of a person, until the prompt is left
// empty.
void ThreeByFiveCards(const KwReportContext& st);

// Which cards one run prints.
enum class CardBatch { OnePerson, Range, Descendants, Ancestors };

// The answers of the cards' questions for one batch.
struct CardSettings {
    int margin = 0;  // blanks before every line (paper and disk)
    bool codeNumbers = false;
    bool reference = false;
    CardBatch batch = CardBatch::OnePerson;
    int person = 0;            // the person, or whose descendants or ancestors
    bool eachPerson = false;   // a range: a card for each person, not one a couple
    int first = 1, last = 0;   // a range of person numbers
    // On the printer, a batch waits for the next sheet after each card (no
    // one stands at the printer of a run from the command line).
    bool sheetPause = true;
};

// One batch of cards on an opened output.
void RunCards(const KwReportContext& st, ReportOutput& output, const CardSettings& settings);

// The cards on the command line.
ReportDescription CardsDescription();
ReportOutcome CardSettingsGiven(const KwReportContext& st, const ReportArguments& arguments, CardSettings& settings);

}  // namespace kw
