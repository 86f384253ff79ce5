#pragma once
#include <string>

#include "common/reports/report_command.h"
#include "kwreport/book_text.h"
#include "kwreport/report_context.h"
#include "kwreport/sorted_index.h"

namespace kw {

// The register report: the descendants of one person as a numbered family
// register, generation by generation. Each descendant with children heads a
// numbered paragraph of running text followed by the list of his children;
// a child with children of his own is announced by the number of his
// paragraph in the next generation, a child without is written out in full
// in the list. Paged output can carry page numbers, and then the sorted name
// index follows.
void RegisterReport(const KwReportContext& st);

enum class ChildNames { First, FirstAndMiddle, Whole };
enum class RegisterMessages { None, All, Starred, Unformatted };
enum class Shown { No, Yes, IfBirthUnknown };

// A labelled event (baptism, burial, the other event) and the word it is written with.
struct LabelledEvent {
    Shown shown = Shown::No;
    std::string word;
};
// A labelled field (reference, occupation) and its abbreviation.
struct LabelledField {
    bool shown = false;
    std::string word;
};

// Every answer the report's questions gather.
struct RegisterSettings {
    int person = 0;  // whose descendants
    ChildNames childNames = ChildNames::FirstAndMiddle;
    bool wholeWords = false;  // born and died, not b. and d.
    RegisterMessages messages = RegisterMessages::None;
    bool spouseMessages = false;
    bool generationWords = true;  // "Second Generation", not "Next Generation"
    LabelledEvent baptism;        // the first labelled event
    LabelledEvent burial;         // the second
    LabelledEvent other;          // the third
    LabelledField reference;
    LabelledField occupation;
    PageAnswers page;  // with the heading and top margin of a paged device
    IndexAfterReport index = IndexAfterReport::Ask;
};

// The questions after the person, on the screen as the menu asks them.
RegisterSettings AskRegisterSettings(const KwReportContext& st);
// The report from its settings on an opened output.
void RunRegisterReport(const KwReportContext& st, ReportOutput& output, const RegisterSettings& settings);

// The report on the command line.
ReportDescription RegisterDescription();
// The settings the arguments give; the person named is found in the files.
ReportOutcome RegisterSettingsGiven(const KwReportContext& st, const ReportArguments& arguments, RegisterSettings& settings);

}  // namespace kw
