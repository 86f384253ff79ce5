#pragma once
// Menu choice T: one person's descendants as a sideways tree, a generation
// to a column, drawn a page at a time on a canvas and then shown with
// scrolling, printed in strips, or printed sideways in Epson graphics.
#include <optional>
#include <string>
#include <string_view>

#include "common/database/records.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/report_pages.h"
#include "platform/status.h"

namespace kw {

// The answers of one run: the chart is drawn from these alone.
struct TreeSettings {
    enum class Spouses { None, All, WithChildren };
    enum class Dates { None, Birth, Years };
    // Paper and disk: strips of normal, compressed or wide-carriage width,
    // or (the printer only) each page turned sideways in graphics.
    enum class Print { Normal, Compressed, Wide, Sideways };

    int nameLength = 30;  // 15 to 40
    Spouses spouses = Spouses::None;
    bool upperCase = false;         // descendants in capitals, spouses in word case
    bool marriageOfOrigin = false;  // a child's marriage digit before its name
    Dates dates = Dates::None;
    bool codeNumbers = false;
    int generations = 0;   // shown, the chosen person's included; 0: as many as fit
    int pageLength = 9999;  // printed lines between form feeds
    int person = 0;  // whose descendants are drawn
    Print print = Print::Normal;

    // Characters per generation column.
    int columnWidth() const;
    // The short line before a child's name.
    int indent() const { return spouses == Spouses::None ? 2 : 4; }

    friend bool operator==(const TreeSettings&, const TreeSettings&) = default;
};

// The most generations whose columns fit the 402-character canvas, at most 20.
int TreeGenerationLimit(int columnWidth);

// A person's text in the chart: the name fitted to the room the column
// leaves, its dates and code number, all in at most `widest` characters
// (the name gives way). numberSign is the options' character.
std::string ChartPersonText(const PersonRecord& person, int number, const TreeSettings& settings, bool descendant,
                            char numberSign, int widest);

// A spouse's name as the upper-case option shows it: small letters, with
// capitals starting each word, after "(" or "[", after "Mc", and for the
// numerals II, III and IV.
std::string SpouseNameCase(std::string_view name);

// The chart's questions, as the menu asks them after a disk file is named:
// the person, the table of settings and, on paper, how it is printed.
// Nothing when the chart ends (a refusal has been shown).
std::optional<TreeSettings> AskTreeChart(const KinwardReportContext& st);

// The chart from its settings on the program's output device, paper and
// disk opened with `open` once the settings have passed. A person
// without marriages is refused with the reason; a failed output, or
// SIDEWAYS.DTA missing, is shown as in the menu's run and returned.
Status RunTreeChart(const KinwardReportContext& st, const TreeSettings& settings, const OpenOutput& open = OpenMenuOutput);

// The menu choice.
void TreeChart(const KinwardReportContext& st);

}  // namespace kw
