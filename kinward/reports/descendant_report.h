#pragma once
// Menu choice D: a person and all his descendants as an indented outline,
// one entry per person with dates and spouses, optionally with code numbers,
// the Ref field, message lines and each person's relationship to a chosen
// person; on the screen, the printer or a disk file.
//
// The questions fill a DescendantSettings (AskDescendantReport); the outline
// is printed from settings alone (RunDescendantReport), so a run that did
// not come from the keyboard prints the same bytes.
#include <optional>

#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

struct DescendantSettings {
    enum class Messages { None, All, Starred };
    static constexpr int kMostGenerations = 21;
    static constexpr int kDefaultLineLength = 132;

    int person = 0;  // whose descendants are printed
    bool codeNumbers = false;
    bool ref = false;
    bool blankLine = false;
    // The longest printed line, 60 or more; the screen's lines are 80.
    int lineLength = kDefaultLineLength;
    Messages messages = Messages::None;
    bool todaysDate = true;  // on printed pages
    int linesPerPage = 0;    // more than 5; otherwise the device's own page
    int relationshipsTo = 0;  // the person each one's relationship is shown to; 0 none
    int generations = kMostGenerations;  // 2 to 21

    friend bool operator==(const DescendantSettings&, const DescendantSettings&) = default;
};

// The questions, as the menu asks them; nothing when the user ends the
// report (or a refusal has been shown).
std::optional<DescendantSettings> AskDescendantReport(const KinwardReportContext& st);

// The outline on the program's output device, opened with `open` once the
// settings have passed. A person without children, or a relationship person
// outside the descent, is refused with the reason before anything is
// opened; a failed output is shown on row 25 and returned.
Status RunDescendantReport(const KinwardReportContext& st, const DescendantSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice: the questions, then the outline.
void DescendantReport(const KinwardReportContext& st);

}  // namespace kw
