// The two real GEDCOM files of the fixtures (see fixtures/gedcom/SOURCES.md):
// royal92.ged, ANSEL from a DOS-era program, and pres2020.ged, UTF-8 with
// a byte-order mark from a modern one.
#include <gtest/gtest.h>

#include <sstream>

#include "common/names_dates/names.h"
#include "gedcom/gedcom_rig.h"

using namespace kw;
using kwtest::DataFiles;
using kwtest::ExportDir;
using kwtest::GedcomFixture;
using kwtest::ImportText;
using kwtest::Logged;
using kwtest::TempDir;

namespace {

// What a plain reading of the file's lines counts, apart from the importer.
struct FileCounts {
    int persons = 0;
    int families = 0;
    int childLines = 0;
    int missingSpouses = 0;  // families without a HUSB line, plus those without a WIFE line
};

FileCounts Count(const std::string& text) {
    FileCounts c;
    std::istringstream in(text);
    std::string line;
    bool inFamily = false;
    bool husband = false, wife = false;
    auto endFamily = [&] {
        if (inFamily) c.missingSpouses += (husband ? 0 : 1) + (wife ? 0 : 1);
        inFamily = husband = wife = false;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.rfind("0 ", 0) == 0) {
            endFamily();
            if (line.size() > 5 && line.compare(line.size() - 5, 5, " INDI") == 0) ++c.persons;
            if (line.size() > 4 && line.compare(line.size() - 4, 4, " FAM") == 0) {
                ++c.families;
                inFamily = true;
            }
        }
        if (line.rfind("1 CHIL ", 0) == 0) ++c.childLines;
        if (line.rfind("1 HUSB ", 0) == 0) husband = true;
        if (line.rfind("1 WIFE ", 0) == 0) wife = true;
    }
    endFamily();
    return c;
}

struct RealFile {
    std::string name;
    CharacterSet set;
    FileCounts expected;  // as SOURCES.md and a reading of the file give them
};

class RealFiles : public ::testing::TestWithParam<RealFile> {};

TEST_P(RealFiles, ImportWithTheCountsOfTheFileAndSoundLinks) {
    const RealFile& f = GetParam();
    const std::string text = GedcomFixture(f.name);
    const FileCounts counted = Count(text);
    EXPECT_EQ(counted.persons, f.expected.persons);
    EXPECT_EQ(counted.families, f.expected.families);
    EXPECT_EQ(counted.childLines, f.expected.childLines);

    TempDir dir;
    GedcomLog log;
    const ImportOutcome o = ImportText(text, dir.str(), log);
    ASSERT_TRUE(o.ok()) << o.status.reason();
    EXPECT_EQ(o.characterSet.set, f.set);
    EXPECT_EQ(o.filePersons, counted.persons);
    EXPECT_EQ(o.marriages, counted.families);
    EXPECT_EQ(o.childLinks, counted.childLines);
    EXPECT_EQ(o.addedSpouses, counted.missingSpouses);
    EXPECT_EQ(log.count(LogKind::Added), counted.missingSpouses);

    const DataFiles files(dir.str());
    EXPECT_EQ(files.persons(), counted.persons + counted.missingSpouses);
    EXPECT_EQ(files.marriages(), counted.families);
    files.expectSoundLinks();
    // Every person's key is in the index as data entry would store it.
    const std::string keys = kwtest::readFile(dir.file("ALPHFILE.DT4"));
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(files.persons()) * 10);
    for (int n = 1; n <= files.persons(); n += 97)
        EXPECT_EQ(keys.substr(static_cast<std::size_t>(n - 1) * 10, 10), NameKey(files.files.readPerson(n).name));
}

TEST_P(RealFiles, ExportedImportedAndExportedAgainIsTheSameFile) {
    TempDir first, second;
    GedcomLog log;
    const std::string original = GedcomFixture(GetParam().name);
    const ImportOutcome imported = ImportText(original, first.str(), log);
    ASSERT_TRUE(imported.ok());
    GedcomLog exported;
    const std::string gedcom = ExportDir(first.str(), exported);
    EXPECT_EQ(exported.total(), 0) << exported.render("");
    // The *UNKNOWN spouses the import added are not passed on as persons:
    // the export holds the persons of the file and no more.
    const FileCounts out = Count(gedcom);
    EXPECT_EQ(out.persons, GetParam().expected.persons);
    EXPECT_EQ(out.missingSpouses, imported.addedSpouses);
    GedcomLog again;
    ASSERT_TRUE(ImportText(gedcom, second.str(), again).ok());
    // Reading it back adds them again, each logged, and nothing else is logged.
    EXPECT_EQ(again.count(LogKind::Added), imported.addedSpouses);
    EXPECT_EQ(again.total(), again.count(LogKind::Added)) << again.render("");
    for (std::string_view name : kwtest::kDataFileNames)
        EXPECT_EQ(kwtest::readFile(second.file(std::string(name))), kwtest::readFile(first.file(std::string(name))))
            << name;
    GedcomLog last;
    EXPECT_EQ(ExportDir(second.str(), last), gedcom);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealFiles,
                         ::testing::Values(RealFile{"royal92.ged", CharacterSet::Ansel, {3010, 1422, 2018, 0}},
                                           RealFile{"pres2020.ged", CharacterSet::Utf8, {2322, 1115, 1248, 0}},
                                           RealFile{"gramps_example.ged", CharacterSet::Utf8, {2157, 762, 1377, 0}}),
                         [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

// The person whose name holds the text, as stored.
PersonRecord FindNamed(const DataFiles& files, std::string_view cp437Name) {
    for (int n = 1; n <= files.persons(); ++n) {
        const PersonRecord p = files.files.readPerson(n);
        if (RightTrimmed(p.name) == cp437Name) return p;
    }
    ADD_FAILURE() << "nobody named " << cp437Name;
    return {};
}

TEST(RealFiles, TheUtf8FileKeepsItsAccentsInCodePage437AndListsWhatItCouldNotKeep) {
    TempDir dir;
    GedcomLog log;
    ASSERT_TRUE(ImportText(GedcomFixture("pres2020.ged"), dir.str(), log).ok());
    const DataFiles files(dir.str());
    // Zelníčková: í and á are in the code page, č is not.
    FindNamed(files, "Ivana Zeln\xA1" "ckov\xA0");
    EXPECT_TRUE(Logged(log, 32795, LogKind::Transliterated, "\"/Zeln\xC3\xAD\xC4\x8Dkov\xC3\xA1/\" as \"/Zeln\xC3\xAD" "ckov\xC3\xA1/\""));
    // Places keep é, ü, è and ô; Î has no place and becomes I.
    std::string places;
    for (int n = 1; n < files.files.nextNumbers().location; ++n) places += files.files.readLocation(n).place + "\n";
    EXPECT_NE(places.find("Saint-Martin-de-R\x82, Departement de la Ch"), std::string::npos);
    EXPECT_NE(places.find("Lomersheim, Enzkreis, Baden-W\x81rttemberg"), std::string::npos);
    EXPECT_NE(places.find("Ard\x8A" "che, Rh\x93ne-Alpes, France"), std::string::npos);
    EXPECT_NE(places.find("Paris, Ile-de-France, France"), std::string::npos);
    EXPECT_TRUE(Logged(log, 30490, LogKind::Transliterated, "\"\xC3\x8Ele-de-France,\" as \"Ile-de-France,\""));

    // The report of what was cut or changed, line by line.
    EXPECT_TRUE(Logged(log, 47, LogKind::Cut, "the occupation \"US President No. 42, Democratic\" cut to 25 characters"));
    EXPECT_TRUE(Logged(log, 28427, LogKind::Adjusted, "@I1956@ has SEX M: stored as F, the wife in @F963@"));
    EXPECT_TRUE(Logged(log, 21117, LogKind::Dropped, "NAME Gerald R/Jr/Ford/ (with 6 lines below it) dropped: only the first NAME is kept"));
    EXPECT_TRUE(Logged(log, 43, LogKind::Adjusted, "24 lines of notes do not fit the 7 message lines: they are written to KW00001.TXT"));
    EXPECT_TRUE(Logged(log, 0, LogKind::Dropped, "OBJE"));
    const PersonRecord clinton = files.files.readPerson(2);
    EXPECT_EQ(RightTrimmed(clinton.name), "William Jefferson Clinton");
    EXPECT_EQ(clinton.occupation, "US President No. 42, Demo");
    EXPECT_EQ(clinton.reference, FitField("Clinton-1", 15));
    EXPECT_EQ(clinton.events[PersonRecord::Born].date, "19-Aug-1946    ");
    // The long note of person 1 went to a text file that a "$$" line names.
    const PersonRecord stobbe = files.files.readPerson(1);
    EXPECT_EQ(files.files.readMessage(stobbe.messages[0].value()).text, FitField("$$KW00001.TXT", 78));
    const std::string note = kwtest::readFile(dir.file("KW00001.TXT"));
    // The note begins with an empty line, as in the file.
    EXPECT_EQ(note.substr(0, 52), "\r\nThis GEDCOM 5.5 file was prepared by Paul Stobbe\r\n");
}

TEST(RealFiles, TheAnselFileListsTheNamesAndPlacesItCut) {
    TempDir dir;
    GedcomLog log;
    ASSERT_TRUE(ImportText(GedcomFixture("royal92.ged"), dir.str(), log).ok());
    EXPECT_EQ(log.count(LogKind::Transliterated), 0);  // the file holds no byte above 0x7F
    EXPECT_TRUE(Logged(log, 52, LogKind::Cut,
                       "the place \"Royal Mausoleum,Frogmore,Berkshire,England\" cut to 40 characters: "
                       "\"Royal Mausoleum,Frogmore,Berkshire,Engla\""));
    EXPECT_TRUE(Logged(log, 2339, LogKind::Cut,
                       "the name \"William George_I of_the_Hellenes Oldenburg\" is longer than 40 characters: "
                       "stored as \"William George_I o. Oldenburg\""));
    EXPECT_TRUE(Logged(log, 7116, LogKind::Adjusted, "an empty name is stored as *UNKNOWN"));
    EXPECT_TRUE(Logged(log, 23297, LogKind::Dropped, "the text \"N\" of DIV dropped"));
    const DataFiles files(dir.str());
    const PersonRecord victoria = files.files.readPerson(1);
    EXPECT_EQ(RightTrimmed(victoria.name), "Victoria Hanover");
    EXPECT_EQ(victoria.sex, 'F');
    // A dual year is written short rather than cut.
    bool dual = false;
    for (int n = 1; n <= files.persons() && !dual; ++n)
        for (const RecordEvent& e : files.files.readPerson(n).events) dual = dual || e.date == "12 MAR 1637/38 ";
    EXPECT_TRUE(dual);
}

}  // namespace
