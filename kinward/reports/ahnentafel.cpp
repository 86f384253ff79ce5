/*
 * Lists one person's known ancestors in ahnentafel-number order, one custom-format line each, with
 * a ruled line or a heading at each new generation. Ahnentafel opens the output first, asks for
 * the root, reads the ancestors, asks the remaining questions and prints. RunAhnentafel checks a
 * prepared AhnentafelSettings, reads the ancestors, opens the output and prints. Both print
 * through PrintList, which sets the shared CustomReport to ahnentafel mode and starts a new
 * generation each time a number reaches a threshold that doubles.
 */
#include "kinward/reports/ahnentafel.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/names_dates/fixed_text.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/custom_report.h"
#include "kinward/reports/report_pages.h"

namespace kw {

namespace {

// Lines per page on the printer and on the screen, passed to the output as kPages.
constexpr int kPrinterLines = 55;
constexpr int kScreenLines = 18;
constexpr int kRootRow = 5;
constexpr int kRootColumn = 26;
constexpr int kProgressRow = 8;
// The generation threshold stops doubling here and jumps past the last
// numbers the list can hold.
constexpr std::uint32_t kLastThreshold = 1'000'000;
constexpr std::uint32_t kPastTheList = 2'000'000;

// Step 2: the person whose ancestors are listed; 0 for none.
int askRoot(const KinwardReportContext& st) {
    const std::uint8_t form = st.colours().formText();
    // Only kNobodyPicked asks again; a blank entry ends with 0, and a number outside 1 to
    // next.person - 1 beeps and ends with 0.
    for (;;) {
        st.screen.at(kRootRow, 3, std::string(st.output.actionWord()) + " ancestors of: ", form);
        std::string typed(40, ' ');
        st.editor.edit(kRootRow, kRootColumn, typed);
        if (IsBlank(typed)) return 0;
        const int n = ReportPerson(st, typed);
        if (n == kNobodyPicked) continue;
        if (n < 1 || n >= st.next.person) {
            st.console.beep();
            return 0;
        }
        return n;
    }
}

// Without relationships the break is five spaces and a rule five dashes wider than the report
// line; with them it is an empty line, the label, and two line ends.
void announceGeneration(ReportWriter& out, bool relationships, int generation, int width) {
    if (!relationships) {
        out.line(std::string(5, ' ') + std::string(static_cast<std::size_t>(width + 5), '-'));
        return;
    }
    out.endLine();
    out.text(std::string(5, ' ') + GenerationLabel(generation));
    out.endLine();
    out.endLine();
}

}  // namespace

std::string GenerationLabel(int generation) {
    switch (generation) {
        case 2: return "Parents";
        case 3: return "Grand Parents";
        case 4: return "Great Grand Parents";
        case 5: return "Great Great Grand Parents";
        case 6: return "Great Great Great Grand Parents";
        // Generation 7 gives "4th Great Grand Parents" and 10 gives "7th Great Grand Parents".
        default: return std::to_string(generation - 3) + "th Great Grand Parents";
    }
}

namespace {

constexpr PageLengths kPages{kPrinterLines, kScreenLines};

// The list of ancestors read, with the screen telling the user to wait.
std::vector<Ancestor> ReadAncestors(const KinwardReportContext& st, int root) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.at(kProgressRow, 1, "Please wait - reading ancestors", form);
    // PrintList only ever raises its threshold, so it expects this list in ascending ahnentafel
    // order.
    std::vector<Ancestor> ancestors = AncestorList(st.files, root);
    s.blankRow(kProgressRow, form);
    return ancestors;
}

// The questions after the output is open. Nothing when the user ended the
// report (a refusal has been rung).
std::optional<AhnentafelSettings> AskAhnentafel(const KinwardReportContext& st, const ReportLayout& layout,
                                                std::vector<Ancestor>& ancestors) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.clear(form);
    s.at(2, 32, "Ahnentafel Chart", form);
    AhnentafelSettings settings;
    settings.person = askRoot(st);
    if (settings.person == 0) return std::nullopt;
    // The list fills the caller's vector because the returned value carries only the settings.
    ancestors = ReadAncestors(st, settings.person);
    s.locate(kProgressRow, 1);
    s.color(form);
    s.print("Do you want relationships shown?  Y or n ");
    const std::string answer = s.readLine();
    // An empty answer, or any answer not starting with N or n, means yes: "no" turns the headings
    // off and "" keeps them.
    settings.relationships = answer.empty() || (answer[0] != 'N' && answer[0] != 'n');
    std::optional<CustomReportSettings> custom = st.custom.askFormat(st, layout);
    if (!custom) return std::nullopt;
    settings.custom = std::move(*custom);
    return settings;
}

// The list; Stop when the user ended it with Esc.
ReportGo PrintList(const KinwardReportContext& st, ReportWriter& out, const AhnentafelSettings& settings,
                   const std::vector<Ancestor>& ancestors) {
    CustomReport& custom = st.custom;
    // The mode is set before use() and the heading so that the shared CustomReport formats lines
    // for this report.
    custom.mode = CustomReport::Mode::Ahnentafel;
    custom.use(settings.custom, out);
    custom.printPageHeading(st, out);
    out.addLines(3 - out.lines());

    // The root is number 1 in generation 1; the first ancestor, number 2, reaches threshold 2 and
    // opens generation 2 ("Parents").
    std::uint32_t threshold = 2;
    int generation = 1;
    for (const Ancestor& a : ancestors) {
        if (a.number >= threshold) {
            ++generation;
            announceGeneration(out, settings.relationships, generation, custom.lineWidth());
            // Thresholds run 2, 4, 8 and so on, so generation g starts at 2^(g-1). For example,
            // number 5 passes threshold 4 and falls in generation 3. After 1,048,576 the next
            // threshold is 2,000,000 rather than a doubling.
            threshold = threshold >= kLastThreshold ? kPastTheList : threshold * 2;
        }
        const PersonWork person = LoadPerson(st.files, a.person);
        // The generation break has already been printed, so a generation in which everyone is
        // unknown still gets its heading or rule.
        if (IsUnknownPerson(person.record)) continue;
        out.text(std::string(5, ' ') + FitField(std::to_string(a.number), 7));
        if (custom.printLine(st, out, person) == ReportGo::Stop) return ReportGo::Stop;
    }
    // On the screen the list ends with a wait for Enter; on a printer it ends with a form feed.
    if (out.toScreen()) {
        PagePause pause = PushEnter(st.colours().formText());
        pause.answer = PagePause::Answer::Enter;
        pause.afterwards = PagePause::Afterwards::Leave;
        static_cast<void>(out.pause(pause));
    } else {
        out.formFeed();
    }
    return ReportGo::Go;
}

}  // namespace

Status RunAhnentafel(const KinwardReportContext& st, const AhnentafelSettings& settings, const OpenOutput& open) {
    // A bad number is refused before the ancestors are read or any output is opened.
    if (settings.person < 1 || settings.person >= st.next.person) return Status::failure("INVALID NUMBER");
    const std::vector<Ancestor> ancestors = ReadAncestors(st, settings.person);
    ReportOutput output = open(st, kPages);
    if (!output.ok()) return OutputNotOpened(output);
    ReportWriter out(st, output);
    if (PrintList(st, out, settings, ancestors) == ReportGo::Stop) return Status::failure("PRINTOUT INTERRUPTED");
    return out.finish();  // a failure is told on the prompt line
}

void Ahnentafel(const KinwardReportContext& st) {
    // Lengths are prepared before the output is opened and the format is asked for.
    st.custom.prepareLengths();
    ReportOutput output = OpenReportOutput(st, kPages);
    if (!output.ok()) return;
    ReportWriter out(st, output);
    std::vector<Ancestor> ancestors;
    const std::optional<AhnentafelSettings> settings = AskAhnentafel(st, out.layout(), ancestors);
    // A refusal, or Esc during the list, ends here without finishing the output or offering to
    // save the format.
    if (!settings || PrintList(st, out, *settings, ancestors) == ReportGo::Stop) return;
    // A failed output has been reported on row 25.
    if (!out.finish()) return;
    // The save offer for the format comes only after the output has finished without a failure.
    st.custom.finish(st);
}

}  // namespace kw
