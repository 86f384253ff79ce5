#pragma once
// A KINWARD program state in a fresh, empty data directory, as the program
// stands when the main menu is first shown: options written and loaded, the
// five data files open (empty), counters and name index loaded, ALT keys
// loaded, the user's palette installed. Keys come from the headless
// console's script; time is virtual.
//
//   KinwardFixture fx;                       // defaults of a new colour setup
//   KinwardFixture fx([](kw::Options& o) { o.setNumber(kw::Setting::ScreenEffects, 0); });
//   fx.console.script().line("John Smith");
//   ... run a routine with fx.st ...
//   EXPECT_EQ(fx.dataFile("FAMLFILE.DT4"), expectedBytes);
#include <functional>
#include <stdexcept>
#include <string>

#include "kinward/kinward_state.h"
#include "platform/headless_console.h"
#include "platform/host.h"
#include "support/test_support.h"

namespace kwtest {

class KinwardFixture {
public:
    explicit KinwardFixture(const std::function<void(kw::Options&)>& adjust = {})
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
        st.next = st.files.nextNumbers();
        st.index = {};
        st.index.load(st.files.alphaFile(), st.next.person - 1);
    }

    // The whole content of a file in the data directory.
    std::string dataFile(const std::string& name) const { return readFile(dir.file(name)); }
    // Text of the visible page at (row, col), len characters.
    std::string screenText(int row, int col, int len) const { return console.page().text(row, col, len); }

    TempDir dir;
    kw::HeadlessConsole console;
    kw::HeadlessHost host;
    kw::KinwardState st;
};

}  // namespace kwtest
