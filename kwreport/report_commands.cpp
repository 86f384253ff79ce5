#include "kwreport/report_commands.h"

#include <array>

#include "common/program/command_start.h"
#include "kwreport/cards.h"
#include "kwreport/indented_report.h"
#include "kwreport/register_report.h"
#include "kwreport/sorted_index.h"
#include "kwreport/startup.h"

namespace kw {

namespace {

// The reports here print on an output opened for them: a run from the
// command line opens it (page lengths are the report's own) and then prints.
template <class Settings, void (*print)(const KwReportContext&, ReportOutput&, const Settings&)>
Status PrintOn(const KwReportContext& st, const Settings& settings, const OpenOutput& open) {
    ReportOutput output = open(st, PageLengths{});
    if (!output.ok()) return Status::failure(output.channel ? output.channel->error() : std::string("no output"));
    print(st, output, settings);
    return {};
}

constexpr std::array<ReportCommand<KwReportState>, 4> kCommands{{
    {RegisterDescription,
     RunGiven<RegisterSettings, RegisterSettingsGiven, PrintOn<RegisterSettings, RunRegisterReport>>},
    {IndentedDescription,
     RunGiven<IndentedSettings, IndentedSettingsGiven, PrintOn<IndentedSettings, RunIndentedReport>>},
    {CardsDescription, RunGiven<CardSettings, CardSettingsGiven, PrintOn<CardSettings, RunCards>>},
    {SortedIndexDescription,
     RunGiven<SortedIndexSettings, SortedIndexSettingsGiven, PrintOn<SortedIndexSettings, RunSortedIndex>>},
}};

// The options as the terminal's start takes them.
Status OpenData(KwReportState& st) {
    return OpenDataForCommand(st, {KwReportState::kName, [&st](const Options& options) { UseOptions(st, options); }, {}});
}

}  // namespace

ReportProgram KwReportCommands(const std::string& programDirectory) {
    return CommandReports<KwReportState>("kwreport", kKwreportDevices, DeviceKind::DiskWithCodes, kCommands,
                                         programDirectory, OpenData);
}

}  // namespace kw
