#pragma once
// A program state in a fresh, empty data directory, as the program stands
// when its menu is first shown: options written and loaded, the five data
// files open (empty), counters and name index loaded, ALT keys loaded, the
// user's palette installed. Keys come from the headless console's script;
// time is virtual; every page shown is kept. State is the program's own
// state (KinwardState, KwReportState).
//
//   ProgramFixture<KwReportState> fx;        // defaults of a new colour setup
//   ProgramFixture<KwReportState> fx([](kw::Options& o) { o.setNumber(kw::Setting::LineEnd, 2); });
//   fx.writeFamilies({husband, wife}, {marriage});   // a family already in the files
//   fx.console.script().line("John Smith");
//   ... run a routine with fx.st ...
//   EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), expectedBytes);
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/names_dates/names.h"
#include "common/settings/options.h"
#include "platform/headless_console.h"
#include "platform/host.h"
#include "support/test_support.h"

namespace kwtest {

// A headless console that keeps a copy of the page each time it is shown
// (before every key is read and every timed pause), so a test can tell what
// a message said while it stood on the screen.
class ObservedConsole : public kw::HeadlessConsole {
public:
    void present() override {
        shots.push_back(page());
        HeadlessConsole::present();
    }
    // Esc pressed while a running routine looks at the keyboard for the
    // escAtPoll-th time (0: never), so a report can be stopped part way.
    std::optional<kw::Key> pollKey() override {
        if (escAtPoll > 0 && ++polls == escAtPoll) return kw::keys::Esc;
        if (escWhenShown && escWhenShown(page())) {
            escWhenShown = {};
            return kw::keys::Esc;
        }
        return HeadlessConsole::pollKey();
    }
    int escAtPoll = 0;
    int polls = 0;
    // Esc pressed once, the first time the keyboard is looked at while the
    // page shows what this looks for (a key pressed during a message).
    std::function<bool(const kw::Page&)> escWhenShown;

    kw::Key readKey() override {
        if (beforeKey) beforeKey(page());
        return HeadlessConsole::readKey();
    }
    // True when text stood at (row, col) in any page shown so far.
    bool everShown(int row, int col, std::string_view text) const {
        for (const kw::Page& p : shots)
            if (p.text(row, col, static_cast<int>(text.size())) == text) return true;
        return false;
    }
    std::vector<kw::Page> shots;
    // What the world outside does while the program waits for a key, given
    // the page as it stands.
    std::function<void(const kw::Page&)> beforeKey;
};

template <class State>
class ProgramFixture {
public:
    explicit ProgramFixture(const std::function<void(kw::Options&)>& adjust = {})
        : st(console, host, dir.str()) {
        kw::Options options = kw::NewOptions(true, "");
        if (adjust) adjust(options);
        if (!kw::SaveOptions(options, dir.file("FOPTIONS.DT4"))) throw std::runtime_error("cannot write options");
        st.options = options;
        st.applyOptions();
        restart();
        if (!st.altKeys.load(st.dataFile("ALTKEYS.DT4"))) throw std::runtime_error("cannot load ALT keys");
        st.display.installProgramPalette(options.formColour(), options.backgroundColour(), options.dataColour());
        st.display.useProgramPalette(true);
    }

    // Reopens the files and reloads the counters and the index, as a new run
    // of the program would find them (after a fixture wrote files directly).
    void restart() {
        if (!st.reopenFiles()) throw std::runtime_error("cannot open the data files");
        st.files.setNext(st.files.nextNumbers());
        st.index = {};
        st.index.load(st.files.alphaFile(), st.next.person - 1);
    }

    // Replaces the person file (with its index keys) and the marriage file,
    // then restarts on them: a fixture family written straight to disk.
    void writeFamilies(const std::vector<kw::PersonRecord>& persons, const std::vector<kw::MarriageRecord>& marriages) {
        std::string people, keys, families;
        for (const auto& p : persons) {
            people += p.toBytes();
            keys += kw::NameKey(p.name);
        }
        for (const auto& m : marriages) families += m.toBytes();
        writeFile(dir.file("FAMLFILE.DT4"), people);
        writeFile(dir.file("ALPHFILE.DT4"), keys);
        writeFile(dir.file("MARRFILE.DT4"), families);
        restart();
    }

    // What a report is given, as the menu gives it: the program's report
    // context over st (the program's ReportContextOf).
    auto report() { return ReportContextOf(st); }

    // The whole content of a file in the data directory.
    std::string dataFile(const std::string& name) const { return readFile(dir.file(name)); }
    // Text of the visible page at (row, col), len characters.
    std::string screenText(int row, int col, int len) const { return console.page().text(row, col, len); }

    TempDir dir;
    ObservedConsole console;
    kw::HeadlessHost host;
    State st;
};

}  // namespace kwtest
