#pragma once
// The fixture family of the descendant report and tree chart tests, and a
// rig that runs a report on the headless console and reads what it wrote.
//
// Adam Root's descendants, five generations and a line of six more:
//
//   Adam m. Eve (1825): Bert, Beth;  Adam m. Zoe ("*NOT "): Hank
//   Bert m. Bella: Cal, Cora        Beth m. Carl Mason: Ed
//   Cal m. Cass: Dave               Cora m. Curt Cross: Gil
//   Dave m. Dina: Rita, Sam;  Dave m. Dora: Hope
//   Sam: Tom 1, his son Tom 2 ... down to Tom 6
//   Ed m. Elsa: Fay;  Gil m. Fay (cousins): Kit, reached twice
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/console/output_device.h"
#include "support/family_tree_fixture.h"
#include "support/kinward_fixture.h"

namespace kwtest {

struct DescendantFamily {
    int adam, eve, zoe, bert, beth, hank, cal, cora, dave, rita, sam, hope, ed, fay, gil, kit;
    int tom[7] = {};
};

inline DescendantFamily BuildDescendantFamily(kw::DataFileSet& files) {
    FamilyTree t(files);
    DescendantFamily f{};
    f.adam = t.person("Adam Root", 'M', "1800");
    t.edit(f.adam, [](kw::PersonRecord& p) {
        p.events[kw::PersonRecord::Died].date = kw::FitField("12-Mar-1870", 15);
        p.reference = kw::FitField("A-1", 15);
    });
    files.setNext(files.nextNumbers());
    std::array<std::string, kw::PersonRecord::kMessageSlots> notes;
    notes.fill(std::string(78, ' '));
    notes[0] = kw::FitField("First settler of the valley.", 78);
    notes[2] = kw::FitField("*Kept the ferry at the ford.", 78);
    notes[3] = kw::FitField("$$NOTE.TXT", 78);
    t.edit(f.adam, [&](kw::PersonRecord& p) { static_cast<void>(files.saveMessageLines(p, notes)); });
    f.eve = t.person("Eve First", 'F', "1802");
    f.zoe = t.person("Zoe Second", 'F');
    f.bert = t.person("Bert Root", 'M', "1826");
    f.beth = t.person("Beth Root", 'F', "1828");
    t.edit(f.beth, [](kw::PersonRecord& p) { p.events[kw::PersonRecord::Died].date = kw::FitField("1900", 15); });
    f.hank = t.person("Hank Root", 'M');
    t.edit(f.hank, [](kw::PersonRecord& p) { p.events[kw::PersonRecord::Died].date = kw::FitField("1851", 15); });
    f.cal = t.person("Cal Root", 'M', "1850");
    f.cora = t.person("Cora Root", 'F', "1852");
    f.dave = t.person("Dave Root", 'M', "1875");
    f.rita = t.person("Rita Root", 'F', "1900");
    f.sam = t.person("Sam Root", 'M', "1902");
    f.hope = t.person("Hope Root", 'F', "1910");
    for (int i = 1; i <= 6; ++i) f.tom[i] = t.person("Tom Root " + std::to_string(i), 'M');
    f.ed = t.person("Ed Mason", 'M');
    f.fay = t.person("Fay Mason", 'F');
    f.gil = t.person("Gil Cross", 'M');
    f.kit = t.person("Kit Cross", 'M');
    const int bella = t.person("Bella Smith", 'F');
    const int carl = t.person("Carl Mason", 'M', "1825");
    const int cass = t.person("Cass Lee", 'F');
    const int curt = t.person("Curt Cross", 'M');
    const int dina = t.person("Dina Wolf", 'F');
    const int dora = t.person("Dora Vane", 'F');
    const int elsa = t.person("Elsa Brown", 'F');

    const int adamEve = t.marry(f.adam, f.eve, {f.bert, f.beth});
    t.editMarriage(adamEve, [](kw::MarriageRecord& m) {
        m.events[kw::MarriageRecord::Married].date = kw::FitField("1825", 15);
    });
    const int adamZoe = t.marry(f.adam, f.zoe, {f.hank});
    files.setNext(files.nextNumbers());
    t.editMarriage(adamZoe, [&](kw::MarriageRecord& m) {
        static_cast<void>(files.saveEventPlace(m.events[kw::MarriageRecord::Married].place,
                                               {std::string(40, ' '), "*NOT "}, m.number, 6));
    });
    t.marry(f.bert, bella, {f.cal, f.cora});
    t.marry(carl, f.beth, {f.ed});
    t.marry(f.cal, cass, {f.dave});
    t.marry(curt, f.cora, {f.gil});
    t.marry(f.dave, dina, {f.rita, f.sam});
    t.marry(f.dave, dora, {f.hope});
    t.marry(f.sam, 0, {f.tom[1]});
    for (int i = 1; i < 6; ++i) t.marry(f.tom[i], 0, {f.tom[i + 1]});
    t.marry(f.ed, elsa, {f.fay});
    t.marry(f.gil, f.fay, {f.kit});
    return f;
}

// A report run on a fixture: the output device, the keys, and the bytes the
// report wrote to its disk file (OUT.TXT) or the printer file (LPT1.PRN).
class DescendantRig {
public:
    explicit DescendantRig(const std::function<void(kw::Options&)>& adjust = {}) : fx(adjust) {}

    // The fixture family in the rig's data files, with the text file its
    // first person's message line names.
    DescendantFamily family() {
        DescendantFamily f = BuildDescendantFamily(fx.st.files);
        fx.restart();
        writeFile(fx.dir.file("NOTE.TXT"), "The ferry log, 1830 to 1841.\r\nKept in the family Bible.\r\n");
        return f;
    }

    // The printer port writes to LPT1.PRN in the rig's directory.
    void device(kw::OutputDevice::Kind kind) {
        fx.st.output.select(kind);
        fx.host.environment["KINWARD_LPT1"] = fx.dir.file("LPT1.PRN");
    }
    kw::KeyScript& keys() { return fx.console.script(); }
    // Disk output: the file name asked before the report starts.
    void diskFile() { keys().press(kw::keys::Esc).line("OUT.TXT"); }

    std::string disk() const { return readFile(fx.dir.file("OUT.TXT")); }
    std::string printer() const { return readFile(fx.dir.file("LPT1.PRN")); }

    KinwardFixture fx;
};

// Compares with a golden file under the fixtures (KW_UPDATE_GOLDEN=1 writes it instead).
inline void ExpectDescendantGolden(const std::string& name, const std::string& bytes) {
    const char* root = std::getenv("KW_TEST_FIXTURES");
    ASSERT_NE(root, nullptr);
    const std::string path = std::string(root) + "/kinward_reports/" + name;
    if (const char* update = std::getenv("KW_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, bytes);
        return;
    }
    EXPECT_EQ(bytes, readFile(path)) << "golden file " << name;
}

}  // namespace kwtest
