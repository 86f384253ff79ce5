#pragma once
// A KINWARD program state with a small family in its files, output sent to
// a disk file or the printer, and the golden files the reports' bytes are
// compared with (tests/fixtures/kinward_reports/). Run a test binary with
// KW_UPDATE_GOLDEN=1 to write the golden files from what the reports print
// (then read them before committing).
//
//   ReportRig rig;
//   SmithFamily(rig);
//   rig.toDisk(kw::DeviceKind::DiskWithCodes);
//   rig.keys().line("A")...;
//   kw::AncestorChart(rig.st());
//   ExpectGolden("chart_a.txt", rig.output());
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "common/names_dates/fixed_text.h"
#include "support/family_tree_fixture.h"
#include "support/kinward_fixture.h"

namespace kwtest {

class ReportRig {
public:
    explicit ReportRig(const std::function<void(kw::Options&)>& adjust = {}) : fx(adjust), tree(fx.st.files) {}

    kw::KinwardState& st() { return fx.st; }
    kw::KeyScript& keys() { return fx.console.script(); }
    // Types the text, each "\r" pressed as Enter and each "\x1b" as Esc.
    void type(std::string_view text) {
        for (char c : text)
            keys().press(c == '\r' ? kw::keys::Enter : c == '\x1b' ? kw::keys::Esc : kw::keys::Char(c));
    }

    // An event of person n: date, place and check field.
    void event(int n, kw::PersonRecord::Event e, std::string_view date, std::string_view place = "",
               std::string_view check = "") {
        kw::PersonRecord p = fx.st.files.readPerson(n);
        p.events[e].date = kw::FitField(date, 15);
        std::array<kw::EventPlace, kw::PersonRecord::kEvents> places;
        for (std::size_t i = 0; i < places.size(); ++i) places[i] = fx.st.files.readEventPlace(p.events[i].place);
        places[e] = {kw::FitField(place, 40), kw::FitField(check, 5)};
        kw::NextNumbers next = fx.st.files.nextNumbers();
        ASSERT_TRUE(fx.st.files.savePerson(n, p, places, next).ok());
    }
    // An event of marriage m.
    void marriageEvent(int m, kw::MarriageRecord::Event e, std::string_view date, std::string_view place = "",
                       std::string_view check = "") {
        kw::MarriageRecord rec = fx.st.files.readMarriage(m);
        rec.events[e].date = kw::FitField(date, 15);
        std::array<kw::EventPlace, kw::MarriageRecord::kEvents> places;
        for (std::size_t i = 0; i < places.size(); ++i) places[i] = fx.st.files.readEventPlace(rec.events[i].place);
        places[e] = {kw::FitField(place, 40), kw::FitField(check, 5)};
        kw::NextNumbers next = fx.st.files.nextNumbers();
        ASSERT_TRUE(fx.st.files.saveMarriage(m, rec, places, next).ok());
    }
    void reference(int n, std::string_view ref, std::string_view occupation) {
        tree.edit(n, [&](kw::PersonRecord& p) {
            p.reference = kw::FitField(ref, 15);
            p.occupation = kw::FitField(occupation, 25);
        });
    }
    void messages(int n, std::initializer_list<std::string_view> lines) {
        kw::PersonRecord p = fx.st.files.readPerson(n);
        std::array<std::string, kw::PersonRecord::kMessageSlots> text;
        std::size_t i = 0;
        for (auto& t : text) t = kw::FitField(i < lines.size() ? *(lines.begin() + i) : "", 78), ++i;
        kw::NextNumbers next = fx.st.files.nextNumbers();
        ASSERT_TRUE(fx.st.files.saveMessageLines(p, text, next).ok());
        ASSERT_TRUE(fx.st.files.writePerson(n, p).ok());
    }
    // Counters and name index as a new run of the program finds them.
    void ready() {
        fx.restart();
        for (int n = 1; n < fx.st.next.person; ++n)
            ASSERT_TRUE(fx.st.storeNameKey(n, fx.st.files.readPerson(n).name).ok());
    }

    // Output to a disk file named OUT.TXT (typed at the file name prompt).
    void toDisk(kw::DeviceKind kind) {
        fx.st.output = kw::OutputDevice(kind);
        keys().press(kw::keys::Esc).line("OUT.TXT");
        outputFile_ = fx.dir.file("OUT.TXT");
    }
    // Output to the printer, whose port is the file PRINTER.OUT.
    void toPrinter() {
        fx.st.output = kw::OutputDevice(kw::DeviceKind::Printer);
        outputFile_ = fx.dir.file("PRINTER.OUT");
        fx.host.environment["KINWARD_LPT1"] = outputFile_;
    }
    void toScreen() { fx.st.output = kw::OutputDevice(kw::DeviceKind::Display); }
    std::string output() const { return readFile(outputFile_); }

    KinwardFixture fx;
    FamilyTree tree;

private:
    std::string outputFile_;
};

// Compares bytes with a golden file, or writes it with KW_UPDATE_GOLDEN set.
inline void ExpectGolden(const std::string& name, const std::string& bytes) {
    const char* dir = std::getenv("KW_TEST_FIXTURES");
    ASSERT_NE(dir, nullptr);
    const std::string path = std::string(dir) + "/kinward_reports/" + name;
    if (std::getenv("KW_UPDATE_GOLDEN")) {
        writeFile(path, bytes);
        return;
    }
    EXPECT_EQ(bytes, readFile(path)) << "golden file " << name;
}

// The family most report tests print. Robert Smith (6) has both parents,
// his father's parents (John 1 and Mary 2), John's father (11) without a
// mother, Mary's parents (an *UNKNOWN father 9 and Martha 10); Anna (5) has
// no parents. Henry's line goes back three more generations (12 to 15),
// into the seventh above Robert; Henry's parents married at Dover. John married twice; his first marriage has places and two
// children, his second a renamed "Other" marriage event and a check field.
// John has message lines, one marked, one naming the text file SMITH.TXT.
inline void SmithFamily(ReportRig& rig) {
    FamilyTree& t = rig.tree;
    const int john = t.person("John Albert Smith", 'M');
    const int mary = t.person("Mary Ellen Jones", 'F', "1855");
    const int william = t.person("William Smith", 'M', "6 Jun 1880");
    const int sarah = t.person("Sarah Smith", 'F', "1882");
    const int anna = t.person("Anna Brown", 'F', "1884");
    const int robert = t.person("Robert Smith", 'M', "2 Feb 1910");
    const int elizabeth = t.person("Elizabeth Grey", 'F', "1860");
    const int thomas = t.person("Thomas Smith", 'M', "1905");
    const int unknown = t.person("*UNKNOWN", 'M');
    const int martha = t.person("Martha Hill", 'F', "1830");
    const int henry = t.person("Henry Smith", 'M', "1820");
    const int richard = t.person("Richard Smith", 'M', "1790");
    const int ann = t.person("Ann Cole", 'F', "1795");
    const int edward = t.person("Edward Smith", 'M', "1760");
    const int walter = t.person("Walter Montgomery Smith", 'M', "12 Dec 1731");
    const int first = t.marry(john, mary, {william, sarah});
    const int williams = t.marry(william, anna, {robert});
    const int second = t.marry(john, elizabeth, {thomas});
    t.marry(unknown, martha, {mary});
    t.marry(henry, 0, {john});
    const int henrys = t.marry(richard, ann, {henry});
    t.marry(edward, 0, {richard});
    t.marry(walter, 0, {edward});
    using P = kw::PersonRecord;
    rig.event(john, P::Born, "12 Mar 1850", "Boston, Suffolk, Massachusetts", "ok");
    rig.event(john, P::Baptized, "20 Mar 1850", "Old North Church");
    rig.event(john, P::Died, "1920", "Salem");
    rig.reference(john, "R-100", "Farmer");
    rig.messages(john, {"*Served in the war", "Kept bees", "$$SMITH.TXT"});
    rig.event(mary, P::Died, "1901", "Salem");
    rig.event(william, P::Born, "6 Jun 1880", "Salem");
    rig.event(robert, P::Died, "", "Lynn");
    rig.marriageEvent(first, kw::MarriageRecord::Married, "1879", "Salem");
    rig.marriageEvent(williams, kw::MarriageRecord::Married, "1908");
    rig.marriageEvent(second, kw::MarriageRecord::Married, "1902", "", "chk");
    rig.marriageEvent(second, kw::MarriageRecord::Other, "1903", "Boston");
    rig.marriageEvent(henrys, kw::MarriageRecord::Married, "1815", "Dover");
    writeFile(rig.fx.dir.file("SMITH.TXT"), "A letter from John\r\nwritten in 1890\r\n");
    (void)thomas;
    rig.ready();
}

// Renamed labels of the optional events: Baptized becomes "Christen:",
// the marriage's Other becomes "Divorced:".
inline void RenamedLabels(kw::Options& o) {
    o.setText(kw::TextSetting::BaptizedLabel, "Christen:");
    o.setText(kw::TextSetting::MarriageOtherLabel, "Divorced:");
}

}  // namespace kwtest
