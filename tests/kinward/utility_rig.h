#pragma once
// A KINWARD state on the headless console in a fresh directory, for running
// one menu routine with a key script. Drive C: is the data directory.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/records.h"
#include "common/settings/options.h"
#include "kinward/kinward_state.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

namespace kwtest {

// Keeps a copy of the page whenever the program waits (for a key or a timed
// pause), so a message taken down afterwards can still be checked.
class PhotoConsole : public kw::HeadlessConsole {
public:
    kw::Key readKey() override {
        pages.push_back(page());
        if (meanwhile) meanwhile(page());
        return HeadlessConsole::readKey();
    }
    bool pause(int ms) override {
        pages.push_back(page());
        return HeadlessConsole::pause(ms);
    }
    void suspend(std::string_view firstLine) override {
        suspended = true;
        handOverLines.emplace_back(firstLine);
    }
    void resume() override { suspended = false; }
    // True when text stood at (row, col) while the program waited.
    bool showed(int row, int col, std::string_view text) const {
        for (const kw::Page& p : pages)
            if (p.text(row, col, static_cast<int>(text.size())) == text) return true;
        return false;
    }
    std::vector<kw::Page> pages;
    // What the user does while a key is awaited (say, changing a diskette),
    // given the page as it stands.
    std::function<void(const kw::Page&)> meanwhile;
    // The terminal is handed to another program.
    bool suspended = false;
    // The first line of the screen each hand-over left the user.
    std::vector<std::string> handOverLines;
};

// The free space a drive reports: the queued answers first (a disk changed
// between two looks), then the fixed figure. Notes, for each program or
// shell started, whether the console had handed the terminal over, and
// does what the started program does meanwhile.
struct RigHost : kw::HeadlessHost {
    explicit RigHost(const PhotoConsole& console) : console(console) {}
    std::string replaceWithProgram(const std::string& name) override {
        terminalHandedOver.push_back(console.suspended);
        if (whileAway) whileAway();
        return HeadlessHost::replaceWithProgram(name);
    }
    int runShell() override {
        terminalHandedOver.push_back(console.suspended);
        if (whileAway) whileAway();
        return HeadlessHost::runShell();
    }
    const PhotoConsole& console;
    std::vector<bool> terminalHandedOver;
    std::function<void()> whileAway;

    std::optional<std::uint64_t> freeBytes(const std::string& hostDir) const override {
        if (freeAnswers.empty()) return HeadlessHost::freeBytes(hostDir);
        const std::uint64_t answer = freeAnswers.front();
        freeAnswers.pop_front();
        return answer;
    }
    mutable std::deque<std::uint64_t> freeAnswers;
};

struct UtilityRig {
    TempDir dir;
    PhotoConsole console;
    RigHost host{console};
    std::optional<kw::KinwardState> st;

    UtilityRig() { mapDrive('C', "data"); }

    // Maps a drive letter to a new directory under the rig's; returns its path.
    std::string mapDrive(char letter, const std::string& subdir) {
        const std::string path = dir.file(subdir);
        std::filesystem::create_directories(path);
        host.environment[std::string("KINWARD_DRIVE_") + letter] = path;
        return path;
    }
    std::string dataFile(const std::string& name) const { return dir.file("data/" + name); }

    // The state as start-up leaves it: options, open data files, counters, index.
    kw::KinwardState& start(kw::KeyScript keys, const std::string& dataPath = "C:") {
        console.script() = std::move(keys);
        st.emplace(console, host, dir.str());
        st->options = kw::NewOptions(true, dataPath);
        st->applyOptions();
        EXPECT_TRUE(st->reopenFiles());
        st->files.setNext(st->files.nextNumbers());
        st->index.load(st->files.alphaFile(), st->next.person - 1);
        return *st;
    }

    std::string row(int r) const { return console.page().rowText(r); }
    // The first row showing text, 0 when none does.
    int rowWith(std::string_view text) const {
        for (int r = 1; r <= kw::kRows; ++r)
            if (row(r).find(text) != std::string::npos) return r;
        return 0;
    }
};

// A person record with its own number and name.
inline std::string personBytes(int n, const std::string& name) {
    kw::PersonRecord p;
    p.number = kw::NumberText(n);
    p.name = kw::FitField(name, 40);
    return p.toBytes();
}

// Records of one length, each filled with its own letter, ending CR LF.
inline std::string patternRecords(int count, std::size_t length, char first) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += std::string(length - 2, static_cast<char>(first + i)) + "\r\n";
    return bytes;
}

// Three persons, two marriages, one message line, two places and the index.
inline void writeSmallFamily(const UtilityRig& rig) {
    writeFile(rig.dataFile("FAMLFILE.DT4"),
              personBytes(1, "John Henry Smith") + personBytes(2, "Mary Ann Lee") + personBytes(3, "Smith"));
    writeFile(rig.dataFile("MARRFILE.DT4"), patternRecords(2, kw::MarriageRecord::kLength, 'a'));
    writeFile(rig.dataFile("MESSFILE.DT4"), patternRecords(1, kw::MessageRecord::kLength, 'm'));
    writeFile(rig.dataFile("LOCATEFL.DT4"), patternRecords(2, kw::LocationRecord::kLength, 'p'));
    writeFile(rig.dataFile("ALPHFILE.DT4"), "SMITHJOHN LEE  MARY SMITHSMITH");
}

inline const char* const kDataFileNames[] = {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4",
                                             "ALPHFILE.DT4"};

}  // namespace kwtest
