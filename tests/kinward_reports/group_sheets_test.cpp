// The family group sheets: one family, a range, descendants and ancestors,
// with the print parameters that change what a sheet shows, each printed to
// a disk file with and without printer codes and compared with its golden
// file; the options form and PARAMETR.DTA; the screen; damaged links; Esc.
#include <gtest/gtest.h>

#include "kinward/reports/group_sheets.h"
#include "report_rig.h"

namespace {

using kw::DeviceKind;
using kwtest::ExpectGolden;
using kwtest::ReportRig;
namespace keys = kw::keys;

struct SheetCase {
    const char* name;
    // Elements 1 to 15 of the print parameters ("-" keeps the default).
    const char* elements;
    // What is typed after the options form, to the end of the run ("\r" is Enter).
    const char* keys;
};

const SheetCase kSheets[] = {
    // John: two wives, children of each, message lines with a text file.
    {"sheet_one", "---------------", "1\r\r"},
    // Children with all their data, check fields, the date ruler, page
    // numbers, a left margin of 3, children's message lines, compressed
    // message lines for husband and wife.
    {"sheet_all", "--YYA----YDY-3-", "1\r\r"},
    // One sheet per marriage of everyone in 1 to 15, no form feed between
    // families, graphic separation lines, a top margin.
    {"sheets_range", "-*--B--N--G---2", "R\r1\r\r"},
    // A sheet for each husband and wife, Death dates, spaced separation.
    {"sheets_range_each", "NN--D-NM--S----", "R\r23\r\x1b" "6\r"},
    // Henry and his descendants, names only, no separation lines, sheets
    // also for those without a spouse.
    {"sheets_descendants", "-----Y-----N---", "D\r11\r\r"},
    // Robert's male ancestors, each starting a new page.
    {"sheets_ancestors", "----S----------", "A\r6\r\r"},
};

std::string RunSheets(const SheetCase& c, DeviceKind device) {
    ReportRig rig(kwtest::RenamedLabels);
    kwtest::SmithFamily(rig);
    for (int n = 1; n <= 15; ++n)
        if (c.elements[n - 1] != '-') rig.st().printParameters.setElement(n, c.elements[n - 1]);
    rig.toDisk(device);
    rig.keys().press(keys::F1);
    rig.type(c.keys);
    kw::GroupSheets(rig.st());
    EXPECT_EQ(rig.fx.console.keysLeft(), 0u);
    return rig.output();
}

TEST(GroupSheets, EachKindToDiskMatchesItsGoldenFile) {
    for (const SheetCase& c : kSheets) {
        for (const auto& [device, suffix] :
             {std::pair{DeviceKind::DiskWithCodes, "_codes.txt"}, {DeviceKind::DiskWithoutCodes, "_plain.txt"}}) {
            const std::string golden = std::string(c.name) + suffix;
            SCOPED_TRACE(golden);
            ExpectGolden(golden, RunSheets(c, device));
        }
    }
}

}  // namespace
