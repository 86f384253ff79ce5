#include "kwreport/report_commands.h"

#include "kwreport/cards.h"
#include "kwreport/indented_report.h"
#include "kwreport/register_report.h"
#include "kwreport/sorted_index.h"
#include "kwreport/startup.h"

namespace kw {

namespace {

// Builds a report's settings from the arguments, then runs it on the output
// they name. Nothing is opened for writing until the settings are good.
template <class Settings>
ReportOutcome RunGiven(KwReportState& st, const ReportArguments& arguments,
                       ReportOutcome (*given)(KwReportState&, const ReportArguments&, Settings&),
                       void (*run)(KwReportState&, ReportOutput&, const Settings&)) {
    Settings settings;
    if (ReportOutcome refused = given(st, arguments, settings); refused.status != 0) return refused;
    ReportOutput output = OpenCommandOutput(st, arguments, PageLengths{});
    if (!output.ok())
        return ReportOutcome::failed(output.channel ? output.channel->error() : std::string("no output"));
    run(st, output, settings);
    return ReportOutcome::done();
}

struct Command {
    ReportDescription (*describe)();
    ReportOutcome (*run)(KwReportState&, const ReportArguments&);
};

const std::array<Command, 4> kCommands{{
    {RegisterDescription,
     [](KwReportState& st, const ReportArguments& a) {
         return RunGiven<RegisterSettings>(st, a, RegisterSettingsGiven, RunRegisterReport);
     }},
    {IndentedDescription,
     [](KwReportState& st, const ReportArguments& a) {
         return RunGiven<IndentedSettings>(st, a, IndentedSettingsGiven, RunIndentedReport);
     }},
    {CardsDescription,
     [](KwReportState& st, const ReportArguments& a) {
         return RunGiven<CardSettings>(st, a, CardSettingsGiven, RunCards);
     }},
    {SortedIndexDescription,
     [](KwReportState& st, const ReportArguments& a) {
         return RunGiven<SortedIndexSettings>(st, a, SortedIndexSettingsGiven, RunSortedIndex);
     }},
}};

}  // namespace

ReportOutcome OpenDataForCommand(KwReportState& st) {
    const std::string optionsFile = st.programFile(kOptionsFileName);
    const std::optional<Options> loaded = LoadOptions(optionsFile);
    if (!loaded)
        return ReportOutcome::failed("the options file " + optionsFile +
                                     " cannot be read; kwreport on the terminal makes it");
    UseOptions(st, *loaded);
    // Nobody stands at the printer to load the next sheet.
    st.options.setNumber(Setting::PauseAfterPage, 0);
    if (!st.dataPath.empty() &&
        st.paths.fileExists(st.dataPath + std::string(kPersonFileName)) != dos_code::kExists)
        return ReportOutcome::failed("the data path " + st.dataPath + " does not hold the data files");
    if (const DataLock::Result locked = st.lockData(DataLock::Access::Read, KwReportState::kName); !locked.taken)
        return ReportOutcome::failed("the data files cannot be read now: " +
                                     (locked.holder.empty() ? locked.problem : locked.holder + " is changing them"));
    if (const Status opened = st.reopenFiles(); !opened) return ReportOutcome::failed(opened.reason());
    st.index = {};
    st.index.load(st.files.alphaFile(), st.files.alphaRecordCount());
    if (const Status loadedKeys = st.altKeys.load(st.dataFile("ALTKEYS.DT4")); !loadedKeys)
        return ReportOutcome::failed(loadedKeys.reason());
    st.files.setNext(st.files.nextNumbers());
    return ReportOutcome::done();
}

ReportProgram KwReportCommands(const std::string& programDirectory) {
    ReportProgram program;
    program.program = "kwreport";
    program.devices = &kKwreportDevices;
    program.defaultDevice = DeviceKind::DiskWithCodes;
    for (const Command& c : kCommands) program.reports.push_back(c.describe());
    program.run = [programDirectory](const ReportDescription& report, const ReportArguments& arguments,
                                     Console& console, Host& host) {
        KwReportState st(console, host, programDirectory);
        if (ReportOutcome opened = OpenDataForCommand(st); opened.status != 0) return opened;
        for (const Command& c : kCommands)
            if (c.describe().name == report.name) return c.run(st, arguments);
        return ReportOutcome::failed("no report " + report.name);
    };
    return program;
}

}  // namespace kw
