#pragma once
// A KINWARD program state with a small family written into its data files,
// a key script, and the golden files the reports' output is compared with.
//
//   ReportRig rig;
//   int ann = rig.tree.person("Ann Smith", 'F', "05-MAY-1954");
//   rig.ready();                                   // counters and name index
//   rig.toDisk();                                   // disk without codes
//   rig.keys().press(kw::keys::Enter) ...           // 10Dec26.TXT, then the questions
//   kw::Ahnentafel(rig.report());
//   ExpectGolden(rig.output(), "ahnentafel_gaps.txt");
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/family_tree_fixture.h"
#include "support/kinward_fixture.h"

namespace kwtest {

class ReportRig {
public:
    explicit ReportRig(const std::function<void(kw::Options&)>& adjust = {}) : fx(adjust), tree(fx.st.files) {}

    kw::KinwardState& st() { return fx.st; }
    // What a report is given, as the menu gives it.
    kw::KinwardReportContext report() { return fx.report(); }
    kw::KeyScript& keys() { return fx.console.script(); }
    // Types the text, each "\r" pressed as Enter and each "\x1b" as Esc.
    void type(std::string_view text) {
        for (char c : text)
            keys().press(c == '\r' ? kw::keys::Enter : c == '\x1b' ? kw::keys::Esc : kw::keys::Char(c));
    }

    // After the family is written: the counters and the name index as a
    // new run of the program would find them.
    void ready() {
        for (int n = 1; n < fx.st.files.nextNumbers().person; ++n)
            if (!fx.st.storeNameKey(n, fx.st.files.readPerson(n).name)) throw std::runtime_error("cannot store a key");
        fx.restart();
    }

    // Reports go to this device; a disk file is the default name, taken with Enter.
    void toDevice(kw::DeviceKind kind) { fx.st.output = kw::OutputDevice(kind); }
    void toDisk() { toDevice(kw::DeviceKind::DiskWithoutCodes); }
    // The disk output file a report wrote (the name offered by default).
    std::string output() const { return fx.dataFile(kw::RightTrimmed(fx.st.defaultOutputName)); }
    std::string outputPath() const { return fx.dir.file(kw::RightTrimmed(fx.st.defaultOutputName)); }
    // Reports go to the printer, whose port is the file PRINTER.OUT; printed() is what it received.
    void toPrinter() {
        toDevice(kw::DeviceKind::Printer);
        fx.host.environment["KINWARD_LPT1"] = fx.dir.file("PRINTER.OUT");
    }
    std::string printed() const { return fx.dataFile("PRINTER.OUT"); }

    // Places and check fields of a person's events, written as Modify would.
    void place(int person, kw::PersonRecord::Event event, std::string_view name, std::string_view check = "") {
        tree.edit(person, [&](kw::PersonRecord& p) {
            fx.st.files.setNext(fx.st.files.nextNumbers());
            const kw::FileResult r = fx.st.files.saveEventPlace(p.events[event].place,
                                                                {kw::FitField(name, 40), kw::FitField(check, 5)},
                                                                p.number, static_cast<int>(event) + 1);
            if (!r.ok()) throw std::runtime_error("cannot write a place");
        });
    }
    // The date of a person's event.
    void date(int person, kw::PersonRecord::Event event, std::string_view date) {
        tree.edit(person, [&](kw::PersonRecord& p) { p.events[event].date = kw::FitField(date, 15); });
    }
    // Date, place and check field of a marriage's event, written as Add family would.
    void marriageEvent(int marriage, kw::MarriageRecord::Event event, std::string_view date, std::string_view place,
                       std::string_view check = "") {
        tree.editMarriage(marriage, [&](kw::MarriageRecord& m) {
            m.events[event].date = kw::FitField(date, 15);
            fx.st.files.setNext(fx.st.files.nextNumbers());
            const kw::FileResult r = fx.st.files.saveEventPlace(m.events[event].place,
                                                                {kw::FitField(place, 40), kw::FitField(check, 5)},
                                                                m.number, static_cast<int>(event) + 6);
            if (!r.ok()) throw std::runtime_error("cannot write a place");
        });
    }
    // Message lines 1, 2 ... of a person.
    void messages(int person, std::initializer_list<std::string_view> lines) {
        tree.edit(person, [&](kw::PersonRecord& p) {
            std::array<std::string, kw::PersonRecord::kMessageSlots> texts;
            std::size_t i = 0;
            for (std::string_view line : lines) texts[i++] = kw::FitField(line, 78);
            for (; i < texts.size(); ++i) texts[i] = std::string(78, ' ');
            fx.st.files.setNext(fx.st.files.nextNumbers());
            if (!fx.st.files.saveMessageLines(p, texts).ok()) throw std::runtime_error("cannot write messages");
        });
    }

    KinwardFixture fx;
    FamilyTree tree;
};

// True when the text stood anywhere on a page shown so far: for lines
// written at the cursor, whose row depends on how far the screen scrolled.
inline bool ShownAnywhere(const ObservedConsole& console, std::string_view text) {
    for (const kw::Page& page : console.shots)
        for (int row = 1; row <= kw::kRows; ++row)
            if (page.text(row, 1, kw::kColumns).find(text) != std::string::npos) return true;
    return false;
}

// The expected bytes of a report, kept under tests/fixtures/kinward_reports/.
// With KW_UPDATE_GOLDEN set, the file is written from the output instead.
inline std::string GoldenPath(const std::string& name) {
    const char* root = std::getenv("KW_TEST_FIXTURES");
    return std::string(root ? root : "tests/fixtures") + "/kinward_reports/" + name;
}

inline void ExpectGolden(const std::string& actual, const std::string& name) {
    if (std::getenv("KW_UPDATE_GOLDEN")) writeFile(GoldenPath(name), actual);
    EXPECT_EQ(actual, readFile(GoldenPath(name))) << "golden file " << name;
}

}  // namespace kwtest
