// The ancestor charts: every format printed to a disk file with and without
// printer codes, the line-buffered charts of printers that cannot overprint,
// the display on the screen, damaged links and Esc.
#include <gtest/gtest.h>

#include "kinward/reports/ancestor_chart.h"
#include "report_rig.h"

namespace {

using kw::DeviceKind;
using kwtest::ExpectGolden;
using kwtest::ReportRig;
namespace keys = kw::keys;

void Overprinting(kw::Options& o) { kwtest::RenamedLabels(o); }
void NoOverprint(kw::Options& o) {
    kwtest::RenamedLabels(o);
    o.setNumber(kw::Setting::CrWithoutLf, 0);
    o.setNumber(kw::Setting::CanBackspace, 0);
}
void BackspaceOnly(kw::Options& o) {
    NoOverprint(o);
    o.setNumber(kw::Setting::CanBackspace, 1);
}

struct ChartCase {
    const char* golden;
    void (*options)(kw::Options&);
    // The format letter and the answers up to the root's prompt ("\r" is Enter).
    const char* keys;
};

const ChartCase kCharts[] = {
    {"chart_a.txt", Overprinting, "A\r\r\r"},                // code numbers, today's date
    {"chart_b.txt", Overprinting, "BS\rY" "Compiled by A. Person\r12 Long Road\r\r\r\r"},  // numbers S, a message
    {"chart_c.txt", Overprinting, "C"},
    {"chart_d.txt", Overprinting, "D"},
    {"chart_e.txt", Overprinting, "E"},
    {"chart_f.txt", Overprinting, "F"},
    {"chart_g.txt", Overprinting, "G\rN\r"},                 // no date
    {"chart_h.txt", Overprinting, "HS"},
    {"chart_h_backspace.txt", BackspaceOnly, "H\r"},       // names underlined by backing over them
    {"chart_a_buffered.txt", NoOverprint, "AN\r"},           // no numbers, no message question
    {"chart_b_buffered.txt", NoOverprint, "B\r\r"},
    {"chart_b_backspace.txt", BackspaceOnly, "B\rN\r"},   // 200 backspaces return the head
};

std::string RunChart(const ChartCase& c, DeviceKind device) {
    ReportRig rig(c.options);
    kwtest::SmithFamily(rig);
    rig.toDisk(device);
    rig.type(std::string(c.keys) + "6\r");
    kw::AncestorChart(rig.st());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.output();
}

TEST(AncestorChart, EachFormatToDiskWithCodesMatchesItsGoldenFile) {
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(c.golden, RunChart(c, DeviceKind::DiskWithCodes));
    }
}

// Without codes a chart is the same chart without the compressed and
// regular print codes (default codes: 15 and 18, each with six zeros).
TEST(AncestorChart, WithoutCodesTheSameChartLacksOnlyThePrinterCodes) {
    const std::string compressed = std::string("\x0f") + std::string(6, '\0');
    const std::string regular = std::string("\x12") + std::string(6, '\0');
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.golden);
        std::string withCodes = RunChart(c, DeviceKind::DiskWithCodes);
        for (const std::string& code : {compressed, regular})
            for (auto at = withCodes.find(code); at != std::string::npos; at = withCodes.find(code))
                withCodes.erase(at, code.size());
        EXPECT_EQ(RunChart(c, DeviceKind::DiskWithoutCodes), withCodes);
    }
}

}  // namespace
