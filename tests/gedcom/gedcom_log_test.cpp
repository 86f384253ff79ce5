#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kwgedcom/gedcom_log.h"

using namespace kw;

namespace {

struct Added {
    int line = 0;
    LogKind kind = LogKind::Dropped;
    std::string text;
};

constexpr int kKinds = static_cast<int>(LogKind::kKinds);

// Entries of every kind, with lines repeating out of order (0 among them),
// texts from empty to a few hundred bytes holding every byte value, and at
// `longAt` a text far longer than the log's blocks.
std::vector<Added> Entries(int count, int seed, int longAt = -1) {
    std::vector<Added> out;
    for (int i = 0; i < count; ++i) {
        Added a;
        a.line = (i * 37 + seed) % 23 * 10007;
        a.kind = static_cast<LogKind>((i + seed) % kKinds);
        const int length = i == longAt ? 300000 : (i * 131 + seed) % 310;
        for (int k = 0; k < length; ++k) a.text += static_cast<char>((i + k * 7 + seed) % 256);
        out.push_back(std::move(a));
    }
    return out;
}

GedcomLog Logged(const std::vector<Added>& entries) {
    GedcomLog log;
    for (const Added& a : entries) log.add(a.line, a.kind, a.text);
    return log;
}

std::vector<Added> Visited(const GedcomLog& log) {
    std::vector<Added> out;
    log.forEach([&](const LogEntry& e) { out.push_back({e.line, e.kind, std::string(e.text)}); });
    return out;
}

// Where two lists of entries first part ("" when they are the same); the
// texts are too long to print whole.
std::string FirstDifference(const std::vector<Added>& got, const std::vector<Added>& want) {
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i].line != want[i].line || got[i].kind != want[i].kind || got[i].text != want[i].text)
            return "entry " + std::to_string(i) + ": line " + std::to_string(got[i].line) + " " +
                   std::string(LogKindName(got[i].kind)) + ", " + std::to_string(got[i].text.size()) + " bytes; wanted line " +
                   std::to_string(want[i].line) + " " + std::string(LogKindName(want[i].kind)) + ", " +
                   std::to_string(want[i].text.size()) + " bytes";
    }
    if (got.size() != want.size())
        return std::to_string(got.size()) + " entries, wanted " + std::to_string(want.size());
    return "";
}

// The lines of a rendered log after its heading and counts: the entries by
// their lines, those of one line in the order they were added.
std::string RenderedEntries(std::vector<Added> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Added& a, const Added& b) { return a.line < b.line; });
    std::string out;
    for (const Added& a : entries)
        out += (a.line > 0 ? "line " + std::to_string(a.line) : std::string("data")) + ": " +
               std::string(LogKindName(a.kind)) + ": " + VisibleText(a.text) + "\n";
    return out;
}

TEST(GedcomLog, AppendKeepsEveryEntryInOrderWhateverTheSizes) {
    struct Part {
        int count;
        int longAt;
    };
    struct Case {
        const char* name;
        Part before;
        Part other;
    };
    const Case cases[] = {
        {"an empty log into an empty one", {0, -1}, {0, -1}},
        {"a small log into an empty one", {0, -1}, {5, -1}},
        {"a large log into an empty one", {0, -1}, {1500, 600}},
        {"an empty log into a large one", {1500, -1}, {0, -1}},
        {"a large log into a small one", {5, -1}, {1500, 600}},
        {"a small log into a large one", {1500, 600}, {5, 2}},
        {"a large log into a large one", {1500, 0}, {1500, 1499}},
        {"a lone long text into a large one", {1500, -1}, {1, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<Added> before = Entries(c.before.count, 1, c.before.longAt);
        const std::vector<Added> other = Entries(c.other.count, 5, c.other.longAt);
        std::vector<Added> want = before;
        want.insert(want.end(), other.begin(), other.end());

        GedcomLog log = Logged(before);
        GedcomLog taken = Logged(other);
        ASSERT_EQ(FirstDifference(Visited(log), before), "") << c.name;
        log.append(std::move(taken));

        EXPECT_EQ(FirstDifference(Visited(log), want), "") << c.name;
        EXPECT_EQ(log.total(), static_cast<int>(want.size())) << c.name;
        for (int k = 0; k < kKinds; ++k) {
            const auto kind = static_cast<LogKind>(k);
            const auto n = std::count_if(want.begin(), want.end(), [&](const Added& a) { return a.kind == kind; });
            EXPECT_EQ(log.count(kind), n) << c.name << ": " << LogKindName(kind);
        }
        const std::string rendered = log.render("heading");
        EXPECT_EQ(rendered, "heading\nItems: " + log.summary() + "\n\n" + RenderedEntries(want)) << c.name;

        // The other log is left empty, and takes entries again.
        EXPECT_EQ(taken.total(), 0) << c.name;
        EXPECT_EQ(taken.summary(), "nothing") << c.name;
        EXPECT_EQ(FirstDifference(Visited(taken), {}), "") << c.name;
        taken.add(4, LogKind::Cut, "again");
        EXPECT_EQ(FirstDifference(Visited(taken), {{4, LogKind::Cut, "again"}}), "") << c.name;
        EXPECT_EQ(taken.render(""), "Items: cut 1\n\nline 4: cut: again\n") << c.name;
    }
}

}  // namespace
