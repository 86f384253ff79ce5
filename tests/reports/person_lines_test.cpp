/*
 * Tests the helpers that turn a person record into report text. These cover the printed name and
 * the *UNKNOWN placeholder test, and the event lines with their option labels and stored places.
 * They also cover message lines chosen as all or only starred, with "$$" lines naming a linked
 * file. The last helper reads a linked text file, but only from the program directory, the data
 * path or a mapped drive. Records are saved through a fixture's file set or a DataFileSet opened
 * in a temporary directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/person_lines.h"
#include "support/family_tree_fixture.h"

using namespace kw;

TEST(PersonLines, NamesAndThePlaceholderPerson) {
    struct Case {
        std::string name;
        std::string printed;
        bool unknown;
    };
    // The placeholder matches in any case but only as the whole name, so "*UNKNOWN WIFE" is a real
    // person; an empty name, padded to 40 blanks, prints as one space.
    const Case cases[] = {
        {"John Smith", "John Smith", false},
        {"*UNKNOWN", "*UNKNOWN", true},
        {"*unknown", "*unknown", true},
        {"*UNKNOWN WIFE", "*UNKNOWN WIFE", false},
        {"", " ", false},
    };
    for (const Case& c : cases) {
        PersonRecord p;
        p.name = FitField(c.name, 40);
        EXPECT_EQ(PrintedName(p), c.printed) << c.name;
        EXPECT_EQ(IsUnknownPerson(p), c.unknown) << c.name;
    }
}

TEST(PersonLines, EventsWithTheUsersLabelsAndTheirPlaces) {
    kwtest::FamilyTree t;
    PersonRecord p;
    t.files.setNext(t.files.nextNumbers());
    p.events[PersonRecord::Baptized].date = FitField("1 May 1850", 15);
    // Every event is given an empty place and check, so that only the baptism carries "Salem" and
    // "ok" when the person is saved and read back as record 1.
    std::array<EventPlace, PersonRecord::kEvents> places{};
    for (auto& place : places) place = {"", ""};
    places[PersonRecord::Baptized] = {"Salem", "ok"};
    ASSERT_TRUE(t.files.savePerson(0, p, places).ok());
    Options options;
    options.setText(TextSetting::BaptizedLabel, "Christened");
    const std::vector<EventText> events = PersonEvents(t.files, options, t.files.readPerson(1));
    // There are five events in record order; the birth is index 0, the baptism 1 and the death 2.
    // The baptism label comes from the option set above, and the date, place and check are padded
    // to 15, 40 and 5 characters.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].label, "    Born:");
    EXPECT_TRUE(events[0].blank());
    EXPECT_EQ(events[1].label, options.baptizedLabel());
    EXPECT_EQ(events[1].date, FitField("1 May 1850", 15));
    EXPECT_EQ(events[1].place, FitField("Salem", 40));
    EXPECT_EQ(events[1].check, FitField("ok", 5));
    EXPECT_EQ(events[2].label, "    Died:");
}

TEST(PersonLines, MessageLinesAllOrStarredAndTheLinkedTextFile) {
    kwtest::TempDir dir;
    HeadlessHost host;
    DosPaths paths(host, dir.str());
    DataFileSet files;
    ASSERT_TRUE(files.open(paths, ""));
    PersonRecord p;
    files.setNext(files.nextNumbers());
    // Blank lines are left out. A leading '*' marks a starred line and is dropped from its text,
    // and a "$$" line keeps its text while the name after "$$" goes into linkedFile.
    ASSERT_TRUE(files.saveMessageLines(p, {"plain note", "", "*starred note", "$$NOTES.TXT", "", "", ""}).ok());
    struct Case {
        MessageChoice choice;
        std::vector<std::string> texts;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {MessageChoice::All, {"plain note", "starred note", "$$NOTES.TXT"}, {"", "", "NOTES.TXT"}},
        {MessageChoice::Starred, {"starred note"}, {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts, names;
        for (const MessageText& m : MessageLinesOf(files, p, c.choice)) {
            // Each message text comes padded to 78 characters, so it is compared after trimming.
            EXPECT_EQ(m.text.size(), 78u);
            texts.push_back(RightTrimmed(m.text));
            names.push_back(m.linkedFile);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(names, c.files);
    }
    // The file is written in lower case but asked for as NOTES.TXT; lines end at CR LF or LF
    // alone, and nothing after the DOS end-of-file byte 0x1A is read.
    kwtest::writeFile(dir.file("notes.txt"), "first line\r\nsecond\n\x1a" "after the end");
    const LinkedText text = ReadLinkedTextFile(paths, "", "NOTES.TXT");
    ASSERT_TRUE(text.status);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"first line", "second"}));
    EXPECT_FALSE(ReadLinkedTextFile(paths, "", "MISSING.TXT").status);
}

// A "$$" name is followed into the program directory, the data path and the
// mapped drives only; whatever else it names is not read.
TEST(PersonLines, ALinkedTextFileIsReadOnlyFromTheProgramsOwnDirectories) {
    kwtest::TempDir root;
    for (const char* d : {"prog", "data", "drive", "outside", "prog/sub"}) std::filesystem::create_directory(root.file(d));
    kwtest::writeFile(root.file("prog/OWN.TXT"), "own\r\n");
    kwtest::writeFile(root.file("prog/sub/DEEP.TXT"), "deep\r\n");
    kwtest::writeFile(root.file("data/DATA.TXT"), "data\r\n");
    kwtest::writeFile(root.file("drive/DRIVE.TXT"), "drive\r\n");
    kwtest::writeFile(root.file("outside/SECRET.TXT"), "secret\r\n");
    // Two links lead out: a file link inside the program directory and a directory link inside the
    // mapped drive; each must be refused though its path starts in an allowed place.
    std::filesystem::create_symlink(root.file("outside/SECRET.TXT"), root.file("prog/LINK.TXT"));
    std::filesystem::create_directory_symlink(root.file("outside"), root.file("drive/out"));
    HeadlessHost host;
    host.environment["KINWARD_DRIVE_B"] = root.file("drive");
    const DosPaths paths(host, root.file("prog"));
    struct Case {
        std::string dataPath;
        std::string name;
        std::string text;  // the line read, or "" when the file is refused
    };
    // Names use backslashes and any case, so "sub\deep.txt" finds DEEP.TXT. A ".." name is allowed
    // only when it lands in the data path, and ".." above a drive root stays at that root.
    // Absolute host paths and links that resolve outside are refused.
    const Case cases[] = {
        {"", "OWN.TXT", "own"},
        {"", "sub\\deep.txt", "deep"},
        {"..\\DATA\\", "..\\DATA\\DATA.TXT", "data"},
        {"B:", "..\\DATA\\DATA.TXT", ""},
        {"", "..\\DATA\\DATA.TXT", ""},
        {"", "B:DRIVE.TXT", "drive"},
        {"", "B:\\..\\DRIVE.TXT", "drive"},
        {"", "..\\OUTSIDE\\SECRET.TXT", ""},
        {"", "SUB\\..\\..\\OUTSIDE\\SECRET.TXT", ""},
        {"", root.file("outside/SECRET.TXT"), ""},
        {"", "LINK.TXT", ""},
        {"", "B:OUT\\SECRET.TXT", ""},
        {"", "/etc/passwd", ""},
    };
    for (const Case& c : cases) {
        const LinkedText text = ReadLinkedTextFile(paths, c.dataPath, c.name);
        // A refusal is not a failed read: the status is still true, refused is set, and the single
        // line explains why.
        ASSERT_TRUE(text.status) << c.name;
        EXPECT_EQ(text.refused, c.text.empty()) << c.name;
        if (c.text.empty())
            EXPECT_EQ(text.lines, std::vector<std::string>{"Text file " + c.name +
                                                            " not printed: it is outside the program directory, "
                                                            "the data path and the drives"});
        else
            EXPECT_EQ(text.lines, std::vector<std::string>{c.text}) << c.name;
    }
}
