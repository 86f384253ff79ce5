#pragma once
// The report program's state over a small family of four generations, and
// the verbs its tests use: events with places, message lines, a text file,
// golden files.
//
//   RegisterFixture fx;                       // the family, device P
//   fx.st.output.select(kw::DeviceKind::DiskWithCodes);
//   fx.console.script().press(kw::keys::Enter)...;
//   kw::RegisterReport(fx.report());
//   fx.expectGolden("register_crlf.txt", fx.programFile("10DEC26.TXT"));
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/reports/report_command.h"
#include "kwreport/kwreport_state.h"
#include "kwreport/report_context.h"
#include "support/family_tree_fixture.h"
#include "support/program_fixture.h"

namespace kwtest {

class KwReportFixture : public ProgramFixture<kw::KwReportState> {
public:
    explicit KwReportFixture(const std::function<void(kw::Options&)>& adjust = {})
        : ProgramFixture<kw::KwReportState>(adjust), tree(st.files) {
        st.output = kw::OutputDevice(kw::kKwreportDevices, kw::DeviceKind::Printer);
        st.lineEnd = kw::ReportLineEnd(st.options.lineEnd());
        st.defaultOutputName = kw::ReportOutputFileName(host.date);
    }

    // After the family is written: counters and the name index as a new run finds them.
    void reload() {
        restart();
        if (!st.index.rebuild(st.files.personFile(), st.files.alphaFile(), st.next.person - 1, {}))
            throw std::runtime_error("cannot write the name index");
        restart();
    }

    // The place of a person's event.
    void place(int n, kw::PersonRecord::Event event, std::string_view where) {
        tree.edit(n, [&](kw::PersonRecord& p) {
            st.files.setNext(st.files.nextNumbers());
            must(st.files.saveEventPlace(p.events[event].place, {std::string(where), ""}, p.number, event + 1));
        });
    }
    void date(int n, kw::PersonRecord::Event event, std::string_view when) {
        tree.edit(n, [&](kw::PersonRecord& p) { p.events[event].date = kw::FitField(when, 15); });
    }
    void married(int m, std::string_view when, std::string_view where) {
        tree.editMarriage(m, [&](kw::MarriageRecord& rec) {
            rec.events[kw::MarriageRecord::Married].date = kw::FitField(when, 15);
            st.files.setNext(st.files.nextNumbers());
            must(st.files.saveEventPlace(rec.events[kw::MarriageRecord::Married].place, {std::string(where), ""},
                                         rec.number, 6));
        });
    }
    void messages(int n, std::initializer_list<std::string_view> lines) {
        tree.edit(n, [&](kw::PersonRecord& p) {
            std::array<std::string, kw::PersonRecord::kMessageSlots> all;
            std::size_t i = 0;
            for (std::string_view line : lines) all[i++] = std::string(line);
            st.files.setNext(st.files.nextNumbers());
            must(st.files.saveMessageLines(p, all));
        });
    }

    std::string programFile(const std::string& name) const { return dir.file(name); }

    // A report's output as a run from settings opens it: the file `name` in
    // the program directory, on the device given.
    kw::ReportOutput diskOutput(kw::DeviceKind device, const std::string& name = "OUT.TXT") {
        kw::ReportArguments to;
        to.device = device;
        to.outputFile = programFile(name);
        return kw::OpenCommandOutput(report(), to, {});
    }
    // True when the text stood anywhere on a page shown so far.
    bool everShownAnywhere(std::string_view text) const {
        for (const kw::Page& p : console.shots)
            for (int row = 1; row <= kw::kRows; ++row)
                if (p.rowText(row).find(text) != std::string::npos) return true;
        return false;
    }

    // Accepts every question of the register report after the person, as the
    // menu's device asks them (the printer's and disk's page questions, the
    // screen's fewer).
    void acceptRegisterQuestions() {
        // The page-number question's default: yes, and then the first page is asked.
        const int questions = st.output.kind() == kw::DeviceKind::Display        ? 11
                              : st.output.kind() == kw::DeviceKind::DiskWithTabs ? 15
                                                                                 : 16;
        console.script().press(kw::keys::Enter, questions);
    }

    // Compares bytes with a golden file under tests/fixtures/kwreport. With
    // KW_UPDATE_GOLDEN set the file is written instead (and the test fails,
    // so a written golden is always looked at before it is kept).
    static void expectGolden(const std::string& name, const std::string& bytes) {
        const char* root = std::getenv("KW_TEST_FIXTURES");
        ASSERT_NE(root, nullptr);
        const std::string path = std::string(root) + "/kwreport/" + name;
        if (std::getenv("KW_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << bytes;
            FAIL() << "golden file written: " << path;
        }
        EXPECT_EQ(bytes, readFile(path)) << "differs from " << path;
    }

    FamilyTree tree;

private:
    static void must(const kw::FileResult& result) {
        if (!result.status) throw std::runtime_error("family fixture: " + result.status.reason());
    }
};

// Four generations: John Smith with two marriages (the first to a wife
// whose parents are known), a son and a daughter of the first, a son of the
// second; the grandchildren Emma and Albert, cousins who married; a great-
// grandchild of each line. Message lines, a starred line and a "$$" text
// file on John, a line on his first wife; baptisms of a daughter whose birth
// is not known and of a son whose birth is.
struct SmithFamily {
    int john, mary, peter, ann, eliza, william, sarah, thomas, jane, richard, george, emma, lucy, albert, kate,
        harold, alice;

    explicit SmithFamily(KwReportFixture& fx) {
        FamilyTree& t = fx.tree;
        using E = kw::PersonRecord;
        john = t.person("John Smith", 'M', "04-MAY-1801");
        fx.place(john, E::Born, "Boston");
        fx.date(john, E::Died, "1880");
        fx.place(john, E::Died, "Boston");
        t.edit(john, [](E& p) {
            p.reference = kw::FitField("R-17", 15);
            p.occupation = kw::FitField("Cooper", 25);
        });
        fx.messages(john, {"Sailed to America in 1820.", "*Deacon of the First Church.", "$$JOHN.TXT"});
        writeFile(fx.programFile("JOHN.TXT"), "Born in Kent.\r\n\r\n  Apprenticed at twelve.  \r\n");
        mary = t.person("Mary Jones", 'F', "1805");
        fx.date(mary, E::Died, "1870");
        fx.messages(mary, {"Kept the family bible."});
        peter = t.person("Peter Jones", 'M');
        ann = t.person("Ann Lee", 'F');
        t.marry(peter, ann, {mary});
        eliza = t.person("Eliza Brown", 'F', "1830");
        fx.date(eliza, E::Buried, "1890");
        fx.place(eliza, E::Buried, "Salem");
        william = t.person("William Henry Smith", 'M', "1826");
        t.edit(william, [](E& p) { p.occupation = kw::FitField("Wheelwright", 25); });
        sarah = t.person("Sarah Smith", 'F');
        fx.date(sarah, E::Baptized, "1829");
        fx.date(sarah, E::Died, "1830");
        const int first = t.marry(john, mary, {william, sarah});
        fx.married(first, "03-FEB-1825", "Salem");
        thomas = t.person("Thomas Smith", 'M', "1831");
        fx.date(thomas, E::Baptized, "1831");
        const int second = t.marry(john, eliza, {thomas});
        fx.married(second, "1872", "");
        jane = t.person("Jane Doe", 'F', "1828");
        richard = t.person("Richard Doe", 'M');
        t.marry(richard, 0, {jane});
        george = t.person("George Smith", 'M', "1850");
        emma = t.person("Emma Smith", 'F', "1852");
        t.marry(william, jane, {george, emma});
        albert = t.person("Albert Smith", 'M', "1855");
        kate = t.person("Kate Green", 'F');
        t.marry(thomas, kate, {albert});
        harold = t.person("Harold Smith", 'M', "1880");
        lucy = t.person("Lucy Hall", 'F');
        t.marry(george, lucy, {harold});
        alice = t.person("Alice Smith", 'F', "1881");
        t.marry(albert, emma, {alice});
        fx.reload();
    }
};

}  // namespace kwtest
