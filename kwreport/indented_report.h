#pragma once
#include <optional>
#include <string>

#include "common/reports/report_command.h"
#include "kwreport/book_text.h"
#include "kwreport/report_context.h"
#include "kwreport/sorted_index.h"

namespace kw {

// The indented descendant report: every descendant of one person down to a
// chosen number of generations, as an outline, each child under his parent
// and before the parent's next child, each level five columns further in
// and numbered in its own style (I., A., 1., a., ...). Each entry is a short
// paragraph: name, reference, code number, birth, occupation, marriages
// with the spouses' details, death and burial, message lines. Paged output
// can carry page numbers, and then the sorted name index follows.
void IndentedReport(const KwReportContext& st);

enum class IndentedMessages { None, All, Starred };

// Every answer the report's questions gather.
struct IndentedSettings {
    int person = 0;           // whose descendants
    bool wholeWords = false;  // born and died, not b. and d.
    IndentedMessages messages = IndentedMessages::None;
    PageAnswers page;
    bool reference = false;
    bool occupation = false;
    // Typed when the occupation label is not "OCCUPATION:"; otherwise occ. or occupation.
    std::optional<std::string> occupationWord;
    int generations = 9;  // 2 to 10
    IndexAfterReport index = IndexAfterReport::Ask;
};

// The questions after the person, on the screen as the menu asks them.
IndentedSettings AskIndentedSettings(const KwReportContext& st);
// The report from its settings on an opened output.
void RunIndentedReport(const KwReportContext& st, ReportOutput& output, const IndentedSettings& settings);

// The report on the command line.
ReportDescription IndentedDescription();
// The settings the arguments give; the person named is found in the files.
ReportOutcome IndentedSettingsGiven(const KwReportContext& st, const ReportArguments& arguments, IndentedSettings& settings);

}  // namespace kw
