#pragma once
// Menu choice anCestors: a bracketed pedigree of one person and that
// person's ancestors in one of eight formats (A to H) on paper or in a disk
// file, or a four-generation ancestor display on the screen.
//
// On paper and disk the questions fill an AncestorChartSettings
// (AskAncestorChart) and the chart is printed from it alone
// (RunAncestorChart). The screen's display is a browser, asked as it goes.
#include <optional>

#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/bottom_message.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

struct AncestorChartSettings {
    enum class Numbering { Code, None, Standardized };

    char format = 'A';  // A to H, as the chart menu lists them
    Numbering numbering = Numbering::Code;
    bool date = true;      // today's date on the page
    bool message = false;  // the four-line message near the bottom of the first sheet
    BottomMessage bottom{};  // its lines
    int person = 0;        // whose ancestors are printed

    friend bool operator==(const AncestorChartSettings&, const AncestorChartSettings&) = default;
};

// The chart menu and its questions, then the person, as the menu asks them
// after a disk file is named. Nothing when the run ends (a refusal has been
// shown or rung).
std::optional<AncestorChartSettings> AskAncestorChart(const KinwardReportContext& st);

// The chart from its settings on the program's paper or disk output, opened
// with `open` once the settings have passed. A format that must go back
// over a line, to a printer that cannot, and a person outside the file are
// refused with the reason; a failed output is shown on row 25 and returned.
Status RunAncestorChart(const KinwardReportContext& st, const AncestorChartSettings& settings,
                        const OpenOutput& open = OpenMenuOutput);

// The menu choice.
void AncestorChart(const KinwardReportContext& st);

}  // namespace kw
