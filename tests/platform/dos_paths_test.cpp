/*
 * Checks how DOS-style names become host paths through a drive map read from the host's
 * environment, covering drive letters, slashes either way, dot parts, any letter case and PC
 * characters. Each test builds a fresh tree: a program directory, and beside it a drive C:
 * directory whose file names differ in case from the names typed. Resolving a name gives a host
 * path, whether the item was found, and a DOS-style code. The existence checks return such codes
 * on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos_paths.h"
#include "support/test_support.h"

using namespace kw;
namespace fs = std::filesystem;

namespace {

// A program directory with a drive C: beside it:
//   prog/            program directory, holding FOPTIONS.DT4 and data/
//   cdrive/KW/       with famlfile.dt4 (lower case) and Notes/
struct Tree {
    // Members are built in declaration order, so dir exists before prog and c are formed from its
    // path, and it must stay first.
    kwtest::TempDir dir;
    HeadlessHost host;
    fs::path prog = dir.path() / "prog";
    fs::path c = dir.path() / "cdrive";

    Tree() {
        fs::create_directories(prog / "data");
        fs::create_directories(c / "KW" / "Notes");
        kwtest::writeFile((prog / "FOPTIONS.DT4").string(), "x");
        kwtest::writeFile((c / "KW" / "famlfile.dt4").string(), "x");
        // Drive C: is mapped only through this environment entry on the host object.
        host.environment["KINWARD_DRIVE_C"] = c.string();
    }
    // Each call builds a new DosPaths, which reads the drive map as it stands at that moment.
    DosPaths paths() const { return DosPaths(host, prog.string()); }
};

// The cast to unsigned char keeps toupper defined for bytes above 0x7F.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return s;
}

}  // namespace

TEST(DosPaths, DriveLettersMapToHostDirectoriesAndMatchAnyCase) {
    Tree t;
    DosPaths p = t.paths();
    // Mixed case, forward slashes, no slash after the drive, a dot, a dot-dot, a dot-dot above the
    // root and a doubled separator must all reach the one lower-case file.
    for (const char* name : {"C:\\KW\\FAMLFILE.DT4", "c:/kw/FamlFile.Dt4", "C:KW\\FAMLFILE.DT4", "C:\\KW\\.\\FAMLFILE.DT4",
                             "C:\\KW\\NOTES\\..\\FAMLFILE.DT4", "C:\\..\\KW\\FAMLFILE.DT4", "C:\\\\KW\\FAMLFILE.DT4"}) {
        ResolvedPath r = p.resolve(name);
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_TRUE(r.found) << name;
        EXPECT_EQ(r.hostPath, (t.c / "KW" / "famlfile.dt4").string()) << name;
    }
}

TEST(DosPaths, ANewFileKeepsTheNameAsWritten) {
    Tree t;
    // Nothing is found, yet the existing directories still match in any case (kw to KW, NOTES to
    // Notes), and the new name keeps its typed spelling.
    ResolvedPath r = t.paths().resolve("C:\\kw\\NOTES\\Ann.TXT");
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.hostPath, (t.c / "KW" / "Notes" / "Ann.TXT").string());
}

TEST(DosPaths, AnExactMatchWinsOverOneDifferingInCase) {
    Tree t;
    // With both spellings on disk, each typed spelling resolves to its own file.
    kwtest::writeFile((t.c / "KW" / "FAMLFILE.DT4").string(), "y");
    EXPECT_EQ(t.paths().resolve("C:\\KW\\FAMLFILE.DT4").hostPath, (t.c / "KW" / "FAMLFILE.DT4").string());
    EXPECT_EQ(t.paths().resolve("C:\\KW\\famlfile.dt4").hostPath, (t.c / "KW" / "famlfile.dt4").string());
}

// A file the user names for output is that file exactly: the directories on
// the way are still found in any case, the last name is not.
TEST(DosPaths, AnOutputNameAsTypedLeavesAFileDifferingInCaseAlone) {
    Tree t;
    const DosPaths p = t.paths();
    struct Case {
        const char* name;
        fs::path host;
        bool found;
    };
    // Upper-case FAMLFILE.DT4 is not found although famlfile.dt4 exists, and foptions.dt4 likewise
    // misses FOPTIONS.DT4.
    const Case cases[] = {
        {"C:\\KW\\FAMLFILE.DT4", t.c / "KW" / "FAMLFILE.DT4", false},
        {"c:\\kw\\famlfile.dt4", t.c / "KW" / "famlfile.dt4", true},
        {"C:\\kw\\notes\\Ann.TXT", t.c / "KW" / "Notes" / "Ann.TXT", false},
        {"foptions.dt4", t.prog / "foptions.dt4", false},
        {"FOPTIONS.DT4", t.prog / "FOPTIONS.DT4", true},
    };
    for (const Case& c : cases) {
        const ResolvedPath r = p.resolve(c.name, DosPaths::LastName::AsTyped);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.hostPath, c.host.string()) << c.name;
        EXPECT_EQ(r.found, c.found) << c.name;
    }
}

TEST(DosPaths, NamesWithoutADriveAreHostPaths) {
    Tree t;
    DosPaths p = t.paths();
    EXPECT_EQ(p.resolve("foptions.dt4").hostPath, (t.prog / "FOPTIONS.DT4").string());
    EXPECT_EQ(p.resolve("DATA\\FAMLFILE.DT4").hostPath, (t.prog / "data" / "FAMLFILE.DT4").string());
    // Dot-dot climbs out of the program directory to the drive C: directory beside it.
    EXPECT_EQ(p.resolve("..\\CDRIVE\\KW\\FAMLFILE.DT4").hostPath, (t.c / "KW" / "famlfile.dt4").string());
    // An absolute path upper-cased, as a normalised data path is.
    std::string shouted = upper(t.c.string()) + "\\KW\\FAMLFILE.DT4";
    ResolvedPath r = p.resolve(shouted);
    ASSERT_TRUE(r.ok()) << shouted;
    EXPECT_EQ(r.hostPath, (t.c / "KW" / "famlfile.dt4").string());
    // An empty name is the program directory itself.
    EXPECT_EQ(p.resolve("").hostPath, t.prog.string());
}

TEST(DosPaths, ExistenceTestsAnswerDosCodes) {
    Tree t;
    t.host.environment["KINWARD_DRIVE_M"] = (t.dir.path() / "missing").string();
    t.host.environment["KINWARD_DRIVE_F"] = (t.prog / "FOPTIONS.DT4").string();
    t.host.environment["KINWARD_DRIVE_E"] = "";
    t.host.environment["KINWARD_DRIVE_R"] = "data";  // relative to the program directory
    kwtest::writeFile((t.prog / "data" / "ALTKEYS.DT4").string(), "k");
    DosPaths p = t.paths();
    struct Case {
        const char* name;
        int file, directory;
    };
    // In this table 0 means found. 258 appears where the directory exists but the last name is
    // missing or is the other kind of entry, and 259 where a directory on the way is missing or
    // the drive is unmapped or mapped to an empty string. A drive mapped to a missing path or to a
    // file gives kDriveNotReady.
    for (auto c : std::initializer_list<Case>{
             {"C:\\KW\\FAMLFILE.DT4", 0, 258},
             {"C:\\KW\\ALTKEYS.DT4", 258, 258},
             {"C:\\KW", 258, 0},
             {"C:\\KW\\", 258, 0},
             {"C:\\", 258, 0},
             {"C:", 258, 0},
             {"C:\\NOPE\\ALTKEYS.DT4", 259, 259},
             {"C:\\KW\\FAMLFILE.DT4\\X", 259, 259},  // a file on the way is no directory
             {"D:\\ALTKEYS.DT4", 259, 259},          // not mapped
             {"E:ALTKEYS.DT4", 259, 259},            // mapped to nothing
             {"M:\\ALTKEYS.DT4", dos_code::kDriveNotReady, dos_code::kDriveNotReady},
             {"F:\\ALTKEYS.DT4", dos_code::kDriveNotReady, dos_code::kDriveNotReady},
             {"R:ALTKEYS.DT4", 0, 258},
             {"FOPTIONS.DT4", 0, 258},
             {"NOPE\\FOPTIONS.DT4", 259, 259},
         }) {
        EXPECT_EQ(p.fileExists(c.name), c.file) << c.name;
        EXPECT_EQ(p.directoryExists(c.name), c.directory) << c.name;
    }
    EXPECT_EQ(p.resolve("D:\\X").code, dos_code::kPathNotFound);
    EXPECT_TRUE(p.resolve("D:\\X").hostPath.empty());
    // The not-ready code must differ from both not-found codes so that a caller can tell the cases
    // apart.
    EXPECT_NE(dos_code::kDriveNotReady, dos_code::kFileNotFound);
    EXPECT_NE(dos_code::kDriveNotReady, dos_code::kPathNotFound);
}

TEST(DosPaths, TheDriveMapIsReadWhenBuilt) {
    Tree t;
    DosPaths before = t.paths();
    // Changing the environment after construction must not move drive C: for the object already
    // built.
    t.host.environment["KINWARD_DRIVE_C"] = (t.dir.path() / "elsewhere").string();
    EXPECT_EQ(before.fileExists("C:\\KW\\FAMLFILE.DT4"), 0);
}

TEST(DosPaths, PcCharactersInNamesBecomeTheirHostGlyphs) {
    Tree t;
    fs::create_directories(t.c / "Café");
    // The PC byte becomes its host glyph, and CAF still matches the directory's Caf in any case.
    ResolvedPath r = t.paths().resolve("C:\\CAF\x82\\NOTES.TXT");  // 0x82 is e acute in the PC set
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.hostPath, (t.c / "Café" / "NOTES.TXT").string());
}
