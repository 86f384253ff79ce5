#pragma once
// The custom report engine: one line per person in columns the user picks
// from the field catalogue, with page headings and page breaks.
//
// The engine does not choose whom to print. A caller (the ahnentafel, the
// name lists, the field search) opens its output, lets the user choose or
// design a format, then hands the engine one person at a time and offers
// to save the format at the end:
//
//   if (st.custom.chooseFormat(st, writer) == ReportGo::Stop) return;
//   for (...) if (st.custom.printLine(st, writer, person) == ReportGo::Stop) return;
//   st.custom.finish(st);
//
// The format, the field lengths and the last page heading typed stay for
// the whole run, so the next custom report starts from them.
#include <optional>
#include <string>

#include "common/reports/report_output.h"
#include "kinward/family_work.h"
#include "kinward/reports/custom_format.h"
#include "platform/status.h"

namespace kw {

struct KinwardReportContext;

class ReportWriter;

// Whether the report goes on after a step of the engine.
enum class ReportGo { Go, Stop };

// What the list, the designer and the questions decide for one run.
struct CustomReportSettings {
    // The style asked for where printer codes go out; Unchanged sends none.
    enum class Print { Unchanged, Regular, Compressed };
    static constexpr int kHeadingWidth = 70;

    CustomFormat format;
    FieldLengths lengths{};
    Print print = Print::Unchanged;
    bool date = true;     // today's date on each page (never on the screen)
    std::string heading;  // the page heading, at most kHeadingWidth characters
};

// Saved format `number` of the REPORTS.DT4 at the path, with the catalogue's
// default lengths for the fields it does not use. The file is only read.
Status RecallSavedFormat(const std::string& reportsFile, int number, CustomFormat& format, FieldLengths& lengths);

class CustomReport {
public:
    enum class Mode {
        Normal,
        Ahnentafel,  // the caller writes an ahnentafel number before each line
    };

    // The catalogue's default lengths, unless the sex field still has its
    // own length of 1: each report that may use the engine calls this first.
    void prepareLengths();

    // The list of saved formats, the designer and the report's questions,
    // for output of the layout. Nothing when the user aborted or chose to quit.
    std::optional<CustomReportSettings> askFormat(const KinwardReportContext& st, const ReportLayout& layout);
    // The run's format, lengths, date and heading; the print style goes to out.
    void use(const CustomReportSettings& settings, ReportWriter& out);
    // askFormat, then use. Stop when the user aborted or chose to quit.
    ReportGo chooseFormat(const KinwardReportContext& st, ReportWriter& out);
    // The page heading on its own: the date and heading line, when there
    // is one, and the column headings.
    void printPageHeading(const KinwardReportContext& st, ReportWriter& out);
    // The person's line, with the page heading first on the first line of
    // the report and the page end after it when the page is full. Stop
    // when the user pressed Esc (the output says so) or quit at a page end.
    ReportGo printLine(const KinwardReportContext& st, ReportWriter& out, const PersonWork& person);
    // Offers to save the format unless REPORTS.DT4 holds it already.
    void finish(const KinwardReportContext& st);

    // The field catalogue on the design screen, with the user's labels.
    void showFieldList(const KinwardReportContext& st) const;
    // The width of a printed line: each used position's length and its blank.
    int lineWidth() const;

    Mode mode = Mode::Normal;
    CustomFormat format;
    FieldLengths lengths{};
    std::string heading;  // the page heading last typed
    bool dateWanted = false;

private:
    enum class DesignEnd { Done, Recall, Abort };
    enum class ListChoice { New, Recalled };

    ListChoice chooseFromList(const KinwardReportContext& st, FormatFile& file);
    void renameFormat(const KinwardReportContext& st, FormatFile& file);
    void drawDesignScreen(const KinwardReportContext& st, ListChoice choice);
    void showLineLength(const KinwardReportContext& st) const;
    DesignEnd editDesign(const KinwardReportContext& st);
    std::optional<CustomReportSettings> askQuestions(const KinwardReportContext& st, const ReportLayout& layout);
    void printColumnHeadings(const KinwardReportContext& st, ReportWriter& out);
    ReportGo endPage(const KinwardReportContext& st, ReportWriter& out);
    bool savedAlready(FormatFile& file) const;
    int length(int field) const;
};

}  // namespace kw
