// Random damage to a real file: whatever the mutation, the import neither
// crashes nor writes a link that the programs would stumble over.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "gedcom/gedcom_rig.h"

using namespace kw;

namespace {

// Splits on '\n' only, so a '\r' stays at the end of each line for the caller to strip. A final
// line without a line end is still returned, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The header of a real file, its first persons and the families that name
// any of them, ended properly.
std::vector<std::string> Sample(const std::string& name, int persons) {
    // Lines are grouped into records: each line starting with "0 " opens a new record. Lines
    // before the first such line form a record of their own, because records is empty then.
    std::vector<std::vector<std::string>> records;
    for (std::string& line : SplitLines(kwtest::GedcomFixture(name))) {
        // Stripping the '\r' from CRLF files lets the " INDI" and " FAM" suffix tests below match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("0 ", 0) == 0 || records.empty()) records.emplace_back();
        records.back().push_back(std::move(line));
    }
    std::vector<std::string> sample;
    std::set<std::string> kept;
    int taken = 0;
    for (const auto& record : records) {
        const std::string& head = record.front();
        const bool person = head.size() > 5 && head.compare(head.size() - 5, 5, " INDI") == 0;
        const bool family = head.size() > 4 && head.compare(head.size() - 4, 4, " FAM") == 0;
        // Records that are neither persons, families nor the trailer are kept whole. The trailer
        // is dropped because one is appended at the end.
        bool take = !person && !family && head.find("TRLR") == std::string::npos;
        if (person && taken < persons) {
            ++taken;
            take = true;
            // From "0 @I1@ INDI" this takes "@I1@" with its at signs, which is the same form as a
            // family's pointer value taken by line.substr(at + 1).
            kept.insert(head.substr(2, head.find(' ', 2) - 2));
        }
        // A family is kept when any of its lines points at a kept person. Its other pointers may
        // name persons left out, so the sample already holds dangling links.
        if (family)
            for (const std::string& line : record)
                if (const auto at = line.find(" @"); at != std::string::npos && kept.contains(line.substr(at + 1)))
                    take = true;
        if (take) sample.insert(sample.end(), record.begin(), record.end());
    }
    sample.push_back("0 TRLR");
    return sample;
}

// All randomness comes from one mt19937 seeded in the constructor, so a seed always reproduces the
// same damaged text.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    std::string mutate(std::vector<std::string> lines) {
        // pick(24) yields 0 to 23, giving 1 to 24 edits.
        const int edits = 1 + static_cast<int>(pick(24));
        for (int e = 0; e < edits && !lines.empty(); ++e) {
            // Cases 11 to 13 ignore this line and work on a line found by its prefix instead.
            std::string& line = lines[pick(lines.size())];
            // pick(14) yields 0 to 13, and 10 falls to the default swap.
            switch (pick(14)) {
                case 11:  // a sex changed
                    if (const std::size_t at = find(lines, "1 SEX"); at < lines.size())
                        lines[at] = std::string("1 SEX ") + "MFU?"[pick(4)];
                    break;
                case 12:  // a family given another child, often one of its own forebears
                case 13:  // or another spouse
                    // The new pointer goes right after a family's level-0 line, naming @I1@ to
                    // @I120@, which may not exist in the sample.
                    if (const std::size_t at = find(lines, "0 @F"); at < lines.size())
                        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                     std::string(pick(3) == 0 ? "1 CHIL" : pick(2) ? "1 HUSB" : "1 WIFE") + " @I" +
                                         std::to_string(1 + pick(120)) + "@");
                    break;
                case 0:  // a line lost
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())));
                    break;
                case 1:  // a line twice
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())), line);
                    break;
                case 2:  // a level changed
                    if (!line.empty()) line[0] = static_cast<char>('0' + pick(5));
                    break;
                case 3:  // cut short
                    line.resize(pick(line.size() + 1));
                    break;
                case 4:  // random bytes, any value
                    // From 0 to 7 bytes of any value, including NUL, CR and LF, so one line can
                    // turn into several once the text is joined.
                    for (std::size_t k = pick(8); k > 0; --k)
                        line.insert(line.begin() + static_cast<std::ptrdiff_t>(pick(line.size() + 1)),
                                    static_cast<char>(pick(256)));
                    break;
                case 5:  // a pointer aimed at another record, which makes loops and wrong kinds
                    // Level-0 lines are left alone so a record keeps its own cross-reference;
                    // everything from the first " @" on is replaced.
                    if (const auto at = line.find(" @"); at != std::string::npos && line[0] != '0')
                        line = line.substr(0, at) + " @" + (pick(2) ? "I" : "F") + std::to_string(1 + pick(300)) + "@";
                    break;
                case 6:  // a person made spouse or child of a random family
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())),
                                 std::string(pick(2) ? "1 FAMS" : "1 FAMC") + " @F" + std::to_string(1 + pick(300)) + "@");
                    break;
                case 7:  // a tag garbled
                    // The index runs from 2 to size-1, so the level digit and the character after
                    // it stay.
                    if (line.size() > 3) line[2 + pick(line.size() - 2)] = "@#/ _xZ"[pick(7)];
                    break;
                case 8:  // a very long line
                    // One time in three the line grows by 70000 characters, otherwise by 300.
                    line += std::string(pick(3) == 0 ? 70000 : 300, 'L');
                    break;
                case 9:  // the file cut anywhere
                    // Keeps 0 to all lines, so the trailer or even the whole file can go.
                    lines.resize(pick(lines.size() + 1));
                    break;
                default:  // two lines swapped
                    std::swap(line, lines[pick(lines.size())]);
                    break;
            }
        }
        std::string text;
        // One line end is chosen for the whole file, after the edits.
        const char* const ends[] = {"\n", "\r\n", "\r"};
        const char* end = ends[pick(3)];
        for (const std::string& l : lines) text += l + end;
        return text;
    }

private:
    // A line beginning with prefix, from a random place on; lines.size() when none.
    std::size_t find(const std::vector<std::string>& lines, std::string_view prefix) {
        // Starting at a random line and wrapping around lets repeated calls hit different matches.
        // With no lines the loop does not run and 0, the size, is returned.
        const std::size_t from = pick(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::size_t i = (from + k) % lines.size();
            if (lines[i].rfind(prefix, 0) == 0) return i;
        }
        return lines.size();
    }
    // n == 0 returns 0 so an empty line or list never divides by zero.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random_() % n); }
    std::mt19937 random_;
};

// Records are fixed-width: a 40-byte name, 15-byte dates and 78-byte lines. The cast to unsigned
// char lets UTF-8 bytes of 0x80 and up pass the control-byte check.
void ExpectWithinTheRecords(const kwtest::CollectedPlan& plan) {
    for (const PlannedPerson& p : plan.persons) {
        const PersonRecord r = p.record;
        EXPECT_EQ(r.name.size(), 40u);
        for (const RecordEvent& e : r.events) EXPECT_EQ(e.date.size(), 15u);
        for (const std::string& l : p.lines) EXPECT_EQ(l.size(), 78u);
        for (char c : r.name + r.occupation + r.reference)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20) << "a control byte in a record";
    }
    for (const PlannedFile& f : plan.files) {
        EXPECT_LE(f.name.size(), 12u);
        EXPECT_EQ(f.name.find_first_of("/\\:"), std::string::npos);
    }
}

TEST(Fuzz, RandomDamageToRealFilesNeverBreaksTheLinks) {
    // seed % 2 alternates the bases: even seeds damage royal92.ged and odd seeds pres2020.ged.
    const std::vector<std::vector<std::string>> bases = {Sample("royal92.ged", 250), Sample("pres2020.ged", 120)};
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Mutator mutator(seed);
        const std::string text = mutator.mutate(bases[seed % bases.size()]);
        GedcomLog log;
        // The text is decoded as an import would, so the random bytes also exercise character set
        // detection and decoding.
        kw::CharacterSetChoice choice = DetectCharacterSet(text);
        const DecodedText decoded = DecodeToUtf8(text, choice);
        const kwtest::CollectedPlan plan = kwtest::Plan(decoded.utf8, log);
        SCOPED_TRACE("seed " + std::to_string(seed));
        kwtest::ExpectSoundPlan(plan);
        ExpectWithinTheRecords(plan);

        // Stopping at the first failing seed keeps the output to one case.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(Fuzz, DamagedFilesWrittenToDiskReadBackSound) {
    const std::vector<std::string> base = Sample("royal92.ged", 150);
    for (unsigned seed = 1000; seed < 1010; ++seed) {
        Mutator mutator(seed);
        // A fresh directory for each seed lets the emptiness check see only this import's files.
        kwtest::TempDir dir;
        GedcomLog log;
        const std::string text = mutator.mutate(base);
        const ImportOutcome o = kwtest::ImportText(text, dir.str(), log);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GedcomOutline outline = OutlineGedcom(text);
        // The outline of the same damaged text decides the expected outcome: without HEAD first or
        // a TRLR line, the import must fail.
        if (!outline.startsWithHead || outline.trailerLine == 0) {
            // A file that lost its head or its end is refused, and nothing is written.
            EXPECT_FALSE(o.ok());
            EXPECT_TRUE(kwtest::directoryEntries(dir.path()).empty());
            continue;
        }
        ASSERT_TRUE(o.ok()) << o.status.reason();
        // The written data files are read back and each link between them is checked.
        kwtest::DataFiles(dir.str()).expectSoundLinks();
    }
}

}  // namespace
