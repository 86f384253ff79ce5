/*
 * Tests the backup routine by driving it with scripted keys against a rig that holds a small
 * family's data files and maps drive letters to directories. Each test builds a BackupRig, which
 * snapshots the data directory. Its run() calls Backup, then checks that every key was used and
 * the data files are unchanged. The tests then compare the target directory, the screen rows and
 * the beep count. The host's free and freeAnswers fields set the space reported on the target, and
 * console.meanwhile lets a test change the disk while a page waits for a key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "kinward/backup.h"
#include "kinward/utility_rig.h"

using namespace kw;
using kwtest::kDataFileNames;
using kwtest::readFile;
using kwtest::UtilityRig;

namespace {

// Maps each entry's file name to its contents, one level deep, so two directories compare equal
// only when they hold the same names with the same bytes.
std::map<std::string, std::string> filesIn(const std::string& dir) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        found[entry.path().filename().string()] = readFile(entry.path().string());
    return found;
}

// The rig with the small family in place and its data files as they were.
struct BackupRig : UtilityRig {
    // The snapshot is taken after the family is written and before any run. The tests compare
    // targets against it, and run() checks the data directory still matches it.
    std::map<std::string, std::string> data;
    BackupRig() {
        kwtest::writeSmallFamily(*this);
        data = filesIn(dir.file("data"));
    }
    // dataPath is the normal data location handed to start. It defaults to "C:", and
    // TheDataDriveIsRefused passes another letter.
    void run(KeyScript keys, const std::string& dataPath = "C:") {
        Backup(start(std::move(keys), dataPath));
        // Every scripted key must be consumed, so a script that runs past the last prompt or stops
        // short of it fails here.
        EXPECT_EQ(console.keysLeft(), 0u);
        EXPECT_EQ(filesIn(dir.file("data")), data) << "the data files are only read";
    }
};

}  // namespace

TEST(Backup, CopiesTheFiveFilesToTheMappedDrive) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    // "a" and Enter answer the drive prompt, and the empty line answers the final "Push enter".
    rig.run(KeyScript().type("a").press(keys::Enter).line(""));

    EXPECT_EQ(filesIn(floppy), rig.data);
    EXPECT_TRUE(rig.console.showed(13, 1, " Copy the data files to the blank disk which is in drive (A or B)"));
    EXPECT_TRUE(rig.console.showed(15, 1, " You will see a message saying the backup was successful when it is complete."));
    EXPECT_NE(rig.rowWith("Copying ALPHFILE.DT4 from drive C: to drive A:     Please wait."), 0);
    const int done = rig.rowWith("BACKUP OF DATA FILES WAS SUCCESSFULL");
    ASSERT_NE(done, 0);
    EXPECT_EQ(rig.row(done + 2), "Push enter");
    // After the backup the data files are left closed.
    EXPECT_FALSE(rig.st->files.isOpen()) << "the menu reopens the files";
    EXPECT_EQ(rig.console.beeps(), 0);
}

TEST(Backup, TheFirstScreenAsksForTheDriveOnRowThirteen) {
    BackupRig rig;
    // A lone Enter at the drive prompt cancels before anything is copied.
    rig.run(KeyScript().press(keys::Enter));
    const Page& first = rig.console.pages.front();
    EXPECT_EQ(first.rowText(3), " This routine will allow you to easily make a backup copy of your data files.");
    EXPECT_EQ(first.rowText(11), " Put a blank formatted disk in either the A: drive or the B: drive.");
    EXPECT_EQ(first.rowText(14), "   (or just push enter to cancel backup)");
    // The cursor waits after the drive prompt, at column 70 of row 13.
    EXPECT_EQ(first.cursorRow, 13);
    EXPECT_EQ(first.cursorCol, 70);
    EXPECT_TRUE(rig.console.showed(19, 33, "Cancelled"));
}

TEST(Backup, ALongerTargetFileOfAnotherKindKeepsItsExtraRecords) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    const std::string longer = kwtest::patternRecords(3, MarriageRecord::kLength, 'x');
    kwtest::writeFile(floppy + "/MARRFILE.DT4", longer);
    rig.run(KeyScript().type("a").press(keys::Enter).line(""));
    // The expectation takes the small family's marriage file to hold two records. Those two
    // replace the first two 'x' records and the third stays, so the target keeps its length of 3 *
    // kLength.
    EXPECT_EQ(readFile(floppy + "/MARRFILE.DT4"), rig.data["MARRFILE.DT4"] + longer.substr(2 * MarriageRecord::kLength));
    EXPECT_NE(rig.rowWith("BACKUP OF DATA FILES WAS SUCCESSFULL"), 0);
}

TEST(Backup, OtherDrivesNeedAYes) {
    {
        BackupRig rig;
        const std::string disk = rig.mapDrive('D', "disk");
        // "n" asks for the drive again; an empty answer then cancels.
        rig.run(KeyScript().type("d:").press(keys::Enter).line("n").press(keys::Enter));
        EXPECT_TRUE(rig.console.showed(17, 5, "Normally, people backup to A or B. "));
        EXPECT_TRUE(rig.console.showed(18, 1, "    Are you sure you want to back up to that drive?  Y or N  "));
        EXPECT_TRUE(rig.console.showed(19, 33, "Cancelled"));
        EXPECT_TRUE(filesIn(disk).empty());
        EXPECT_EQ(rig.row(17), "");
        // One beep, for the warning about a drive other than A or B.
        EXPECT_EQ(rig.console.beeps(), 1);
    }
    {
        BackupRig rig;
        const std::string disk = rig.mapDrive('D', "disk");
        // "y" confirms the other drive, and the empty line answers "Push enter".
        rig.run(KeyScript().type("d").press(keys::Enter).line("y").line(""));
        EXPECT_EQ(filesIn(disk), rig.data);
    }
}

TEST(Backup, TheDataDriveIsRefused) {
    struct Case {
        const char* what;
        char dataDrive;
        char typed;
    };
    // The same letter as the data path, or another letter for the same directory.
    for (const Case c : {Case{"same letter", 'B', 'b'}, Case{"same directory", 'C', 'a'}}) {
        BackupRig rig;
        rig.mapDrive(c.dataDrive, "data");
        // Turns the typed lower-case letter into its drive letter: 'b' - 'a' + 'A' = 'B'. In the
        // first case this maps B a second time.
        rig.mapDrive(c.typed - 'a' + 'A', "data");
        // The second Enter answers the drive prompt shown again after the refusal, which cancels.
        rig.run(KeyScript().type(std::string(1, c.typed)).press(keys::Enter).press(keys::Enter),
                std::string(1, c.dataDrive) + ":");
        EXPECT_TRUE(rig.console.showed(17, 5, "The drive can not be the same as your normal data location")) << c.what;
        EXPECT_TRUE(rig.console.showed(19, 33, "Cancelled")) << c.what;
        EXPECT_EQ(rig.console.beeps(), 1) << c.what;
        // All five data files are still in the data directory after the refusal.
        EXPECT_EQ(filesIn(rig.dir.file("data")).size(), 5u) << c.what;
    }
}

TEST(Backup, ALargerPersonFileOnTheDriveIsNotCopiedOver) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    // The target file is the current person file plus one more record, so it is larger than the
    // one to be copied.
    const std::string larger = rig.data["FAMLFILE.DT4"] + kwtest::personBytes(4, "Ann Other");
    kwtest::writeFile(floppy + "/FAMLFILE.DT4", larger);
    rig.run(KeyScript().type("a").press(keys::Enter).line(""));

    // Only the untouched larger person file is on the floppy, so the refusal comes before any
    // other file is written.
    EXPECT_EQ(filesIn(floppy), (std::map<std::string, std::string>{{"FAMLFILE.DT4", larger}}));
    const int refusal = rig.rowWith("There is already a FAMLFILE.DT4 file on drive A: which is");
    ASSERT_NE(refusal, 0);
    EXPECT_EQ(rig.row(refusal + 1), "larger than your current data file.  This routine will not copy over a");
    EXPECT_EQ(rig.row(refusal + 2), "larger file.");
    EXPECT_EQ(rig.row(refusal + 4), "BACKUP CANCELLED");
    EXPECT_EQ(rig.console.beeps(), 1);
}

TEST(Backup, AFullDisketteAsksForAnotherUntilStopped) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    // 100 bytes free is less than the 690-byte person file, so every look at the disk finds it
    // full.
    rig.host.free = 100;
    // "x" is asked again; C looks at the (still full) disk again; S stops.
    rig.run(KeyScript().type("a").press(keys::Enter).type("xCs").line(""));

    EXPECT_TRUE(filesIn(floppy).empty());
    EXPECT_TRUE(rig.console.showed(23, 1, "Insert another blank formated diskette, then push C to continue or S to stop"));
    EXPECT_EQ(rig.console.beeps(), 2) << "once for each look at the disk";
    const int stop = rig.rowWith(" If your files are too large to fit on a diskette, be sure to use DOS BACKUP");
    ASSERT_NE(stop, 0);
    EXPECT_EQ(rig.row(stop + 1), " program or a similar backup program.  (Or ARC or ZIP the files, then COPY.)");
    EXPECT_EQ(rig.row(stop + 3), "BACKUP CANCELLED");
    bool told = false;
    // Looks for the three message rows in order on any recorded page. r + 2 <= kRows keeps the
    // last row on the page, and the loop stops searching once they are found.
    for (const Page& p : rig.console.pages)
        for (int r = 1; r + 2 <= kRows && !told; ++r)
            told = p.rowText(r) == "There is not enough room on that diskette to make a backup copy of FAMLFILE.DT4" &&
                   p.rowText(r + 1) == "Available space on diskette=100" &&
                   p.rowText(r + 2) == "  Size of file to be copied=690";
    EXPECT_TRUE(told);
}

TEST(Backup, AfterADiskChangeTheRemainingFilesGoToTheNewDisk) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    // The persons fit; the marriages do not, until the disk is changed.
    rig.host.freeAnswers = {1000, 50};
    rig.run(KeyScript().type("a").press(keys::Enter).type("c").line(""));
    EXPECT_EQ(filesIn(floppy), rig.data);
    // One beep, for the single time the disk was found full.
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_NE(rig.rowWith("BACKUP OF DATA FILES WAS SUCCESSFULL"), 0);
}

TEST(Backup, ALargerPersonFileOnTheChangedDiskIsNotCopiedOverEither) {
    BackupRig rig;
    const std::string floppy = rig.mapDrive('A', "floppy");
    const std::string larger = kwtest::patternRecords(4, PersonRecord::kLength, 'q');
    // The first disk is full; the one put in after C holds a larger person file.
    rig.host.freeAnswers = {100};
    // Runs when the page asking for another diskette waits for a key, so the larger file is on the
    // disk before the C is read.
    rig.console.meanwhile = [&](const Page& page) {
        if (page.text(23, 1, 14) == "Insert another") kwtest::writeFile(floppy + "/FAMLFILE.DT4", larger);
    };
    rig.run(KeyScript().type("a").press(keys::Enter).type("c").line(""));

    EXPECT_EQ(filesIn(floppy), (std::map<std::string, std::string>{{"FAMLFILE.DT4", larger}}));
    EXPECT_NE(rig.rowWith("There is already a FAMLFILE.DT4 file on drive A: which is"), 0);
    EXPECT_NE(rig.rowWith("BACKUP CANCELLED"), 0);
    EXPECT_EQ(rig.console.beeps(), 2) << "the full disk, then the larger file";
}

TEST(Backup, ADriveThatIsNotReadyStopsBeforeAnythingIsWritten) {
    {
        BackupRig rig;  // D: has no directory
        rig.run(KeyScript().type("d").press(keys::Enter).line("y").line(""));
        EXPECT_NE(rig.rowWith("Drive D: is not ready (set KINWARD_DRIVE_D to its directory)."), 0);
        EXPECT_NE(rig.rowWith("BACKUP CANCELLED"), 0);
        EXPECT_EQ(rig.console.beeps(), 2);  // the other drive, then the drive not ready
    }
    {
        BackupRig rig;  // not a drive letter at all
        // "1" is not a drive letter. "y" still answers the other-drive question before the
        // not-ready notice.
        rig.run(KeyScript().type("1").press(keys::Enter).line("y").line(""));
        EXPECT_NE(rig.rowWith("Drive 1: is not ready."), 0);
        const std::filesystem::directory_iterator top(rig.dir.str());
        // Only the data directory is under the rig's top directory, so no directory was made for
        // the drive "1:".
        EXPECT_EQ(std::distance(begin(top), end(top)), 1) << "nothing beside the data directory";
    }
    {
        BackupRig rig;  // A: names a directory that is not there
        // The variable points at a directory that does not exist. The test then checks that the
        // backup does not create it.
        rig.host.environment["KINWARD_DRIVE_A"] = rig.dir.file("gone");
        rig.run(KeyScript().type("a").press(keys::Enter).line(""));
        EXPECT_NE(rig.rowWith("Drive A: is not ready."), 0);
        EXPECT_NE(rig.rowWith("BACKUP CANCELLED"), 0);
        EXPECT_FALSE(std::filesystem::exists(rig.dir.file("gone")));
    }
}

TEST(Backup, AFailureDuringTheCopyStopsIt) {
    struct Case {
        const char* file;
        bool directory;  // else the full device
        const char* message;
    };
    for (const Case c : {Case{"MARRFILE.DT4", true, "Could not write MARRFILE.DT4 on drive A:."},
                         Case{"MESSFILE.DT4", false, "Could not write MESSFILE.DT4 on drive A: (record 1)."}}) {
        BackupRig rig;
        const std::string floppy = rig.mapDrive('A', "floppy");
        const std::string obstacle = floppy + "/" + c.file;
        if (c.directory)
            std::filesystem::create_directory(obstacle);
        else
            std::filesystem::create_symlink("/dev/full", obstacle);
        rig.run(KeyScript().type("a").press(keys::Enter).line(""));
        const int problem = rig.rowWith(c.message);
        ASSERT_NE(problem, 0) << c.file;
        EXPECT_EQ(rig.row(problem + 2), "BACKUP CANCELLED");
        // The person file is copied before either failing file, and ALPHFILE.DT4 comes after both,
        // so the check shows the copy stops at the failure.
        EXPECT_EQ(readFile(floppy + "/FAMLFILE.DT4"), rig.data["FAMLFILE.DT4"]);
        EXPECT_FALSE(std::filesystem::exists(floppy + "/ALPHFILE.DT4")) << "nothing after the failure";
    }
}
