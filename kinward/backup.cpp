#include "kinward/backup.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/database/data_file_set.h"
#include "common/database/records.h"
#include "kinward/disk_space_check.h"
#include "platform/record_file.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

struct BackupFile {
    std::string_view name;
    int recordLength;
    bool spaceChecked;  // the index is small enough to go without the room check
};

constexpr BackupFile kBackupFiles[] = {
    {kPersonFileName, static_cast<int>(PersonRecord::kLength), true},
    {kMarriageFileName, static_cast<int>(MarriageRecord::kLength), true},
    {kMessageFileName, static_cast<int>(MessageRecord::kLength), true},
    {kLocationFileName, static_cast<int>(LocationRecord::kLength), true},
    {kAlphaFileName, kAlphaRecordLength, false},
};

bool IsDisketteDrive(const std::string& drive) { return drive == "A:" || drive == "B:"; }

void ShowIntroduction(KinwardState& st) {
    Screen& s = st.screen;
    s.color(st.colours().formText());
    s.clear(st.colours().formText());
    s.newLine();
    s.newLine();
    for (std::string_view line : {" This routine will allow you to easily make a backup copy of your data files.",
                                  " (If you have only 1 disk drive, you will have to use DISKCOPY instead.)",
                                  " To copy your data files now, leave your data disk in its current drive.",
                                  " You may remove the program disk at this time if necessary.",
                                  " Put a blank formatted disk in either the A: drive or the B: drive."}) {
        s.printLine(line);
        s.newLine();
    }
    s.print(" Copy the data files to the blank disk which is in drive (A or B)");
    s.print(std::string(15, ' '));
    s.printLine("   (or just push enter to cancel backup)");
}

// Backing up to a drive other than A: or B: needs a yes.
bool ConfirmOtherDrive(KinwardState& st) {
    Screen& s = st.screen;
    st.console.beep();
    s.at(17, 5, "Normally, people backup to A or B. ", st.colours().formText());
    s.locate(18, 1);
    s.print("    Are you sure you want to back up to that drive?  Y or N  ");
    const std::string answer = s.readLine();
    s.blankRow(17, st.colours().formText());
    s.blankRow(18, st.colours().formText());
    return answer == "Y" || answer == "y";
}

// The data drive: the first two characters of the data path, or, whatever
// they say, a drive whose directory is the data directory itself.
bool IsDataDrive(const KinwardState& st, const std::string& drive) {
    if (st.dataPath.substr(0, 2) == drive) return true;
    const ResolvedPath target = st.paths.resolve(drive);
    const ResolvedPath data = st.paths.resolve(st.dataPath);
    return target.ok() && data.ok() && SameFile(target.hostPath, data.hostPath);
}

// Steps 2 to 4: the drive letter with its colon, or nothing when cancelled.
std::optional<std::string> AskDrive(KinwardState& st) {
    Screen& s = st.screen;
    for (;;) {
        std::string drive(2, ' ');
        st.editor.edit(13, 70, drive);
        for (char& c : drive) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (drive == "  ") {
            s.at(19, 33, "Cancelled", st.colours().formText());
            st.console.pause(1000);
            return std::nullopt;
        }
        if (drive[1] == ' ') drive[1] = ':';
        s.at(13, 70, drive, st.colours().dataText());
        s.blankRow(15, st.colours().formText());
        if (!IsDisketteDrive(drive) && !ConfirmOtherDrive(st)) continue;
        if (IsDataDrive(st, drive)) {
            s.timedMessage(17, 5, "The drive can not be the same as your normal data location",
                           st.colours().formText(), 3000);
            continue;
        }
        return drive;
    }
}

// A step of the copy that went wrong: said once, and the backup stops.
void ReportProblem(KinwardState& st, const std::string& problem) {
    st.console.beep();
    st.screen.newLine();
    st.screen.printLine(problem);
}

// A letter and a colon: anything else typed would name a file, not a drive.
bool IsDriveName(const std::string& drive) {
    return std::isalpha(static_cast<unsigned char>(drive[0])) && drive[1] == ':';
}

// Where the copy of a file goes on the drive; empty, with the problem said,
// when the drive is not ready.
std::optional<std::string> TargetPath(KinwardState& st, const std::string& drive, std::string_view name) {
    const ResolvedPath where =
        IsDriveName(drive) ? st.paths.resolve(drive + std::string(name)) : ResolvedPath{dos_code::kDriveNotReady, {}, false};
    if (where.ok()) return where.hostPath;
    std::string problem = "Drive " + drive + " is not ready";
    if (where.code == dos_code::kPathNotFound)
        problem += " (set KINWARD_DRIVE_" + drive.substr(0, 1) + " to its directory)";
    ReportProblem(st, problem + ".");
    return std::nullopt;
}

// The length of a file already on the drive; 0 when there is none.
std::uint64_t ExistingLength(const std::string& hostPath) {
    RecordFile existing;
    return existing.open(hostPath, RecordFile::Mode::ReadOnly) ? existing.size() : 0;
}

bool RefuseLargerPersonFile(KinwardState& st, const std::string& drive, std::uint64_t sourceLength,
                            const std::string& targetHostPath) {
    if (ExistingLength(targetHostPath) <= sourceLength) return false;
    st.console.beep();
    Screen& s = st.screen;
    s.printLine("There is already a FAMLFILE.DT4 file on drive " + drive + " which is ");
    s.printLine("larger than your current data file.  This routine will not copy over a ");
    s.printLine("larger file.  ");
    return true;
}

enum class Room { Fits, DiskChanged, Stopped };

// Step 7, one look at the diskette: the file fits, or the user put in
// another disk (C) or stopped (S).
Room RoomForFile(KinwardState& st, const std::string& drive, const BackupFile& file, std::uint64_t sourceLength,
                 const std::string& targetHostPath) {
    Screen& s = st.screen;
    const int driveNumber = drive[0] - 'A' + 1;
    const std::optional<std::uint64_t> free = DiskSpaceCheck(st, driveNumber, kFreeBytesOnly);
    const std::uint64_t already = ExistingLength(targetHostPath);
    const std::uint64_t growth = sourceLength > already ? sourceLength - already : 0;
    // When the room cannot be found out, the copy itself reports a full disk.
    if (!free || growth <= *free) return Room::Fits;

    st.console.beep();
    // The three lines end above row 23, where the question goes.
    Page& page = st.console.page();
    for (; page.cursorRow > 20; --page.cursorRow) page.scrollUp(s.currentAttr());
    s.printLine("There is not enough room on that diskette to make a backup copy of " + std::string(file.name));
    s.printLine("Available space on diskette=" + std::to_string(*free));
    s.printLine("  Size of file to be copied=" + std::to_string(sourceLength));
    s.at(23, 1, "Insert another blank formated diskette, then push C to continue or S to stop",
         st.colours().formText());
    std::string answer = " ";
    do {
        answer = " ";
        st.editor.edit(23, 79, answer);
        answer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    } while (answer != "C" && answer != "S");
    s.locate(24, 1);
    if (answer == "C") return Room::DiskChanged;
    s.newLine();
    s.printLine(" If your files are too large to fit on a diskette, be sure to use DOS BACKUP");
    s.printLine(" program or a similar backup program.  (Or ARC or ZIP the files, then COPY.)");
    st.console.pause(3000);
    return Room::Stopped;
}

// Step 8: records 1 to N of the source to the same numbers on the drive.
bool CopyRecords(KinwardState& st, const std::string& drive, const BackupFile& file, const RecordFile& source,
                 const std::string& targetHostPath) {
    Screen& s = st.screen;
    s.newLine();
    s.print("Copying " + std::string(file.name) + " from drive " + st.dataPath + " to drive " + drive);
    s.print(std::string(5, ' '));
    s.printLine("Please wait.");
    s.newLine();
    const std::string problem = "Could not write " + std::string(file.name) + " on drive " + drive;
    RecordFile target;
    // The drive may be a device that takes the records as they come.
    if (!target.open(targetHostPath, RecordFile::Mode::ReadWriteCreate, RecordFile::Kind::DeviceToo)) {
        ReportProblem(st, problem + ".");
        return false;
    }
    const int records = RecordCount(source.size(), file.recordLength);
    const int row = st.console.page().cursorRow;
    for (int n = 1; n <= records; ++n) {
        if (!target.writeRecord(n, source.readRecord(n, file.recordLength))) {
            ReportProblem(st, problem + " (record " + std::to_string(n) + ").");
            return false;
        }
        s.at(row, 1, std::to_string(n), s.currentAttr());
        st.console.present();
    }
    if (!target.sync()) {
        ReportProblem(st, problem + ".");
        return false;
    }
    s.newLine();
    return true;
}

// Steps 6 to 8 for every file; false when the backup was stopped.
bool CopyDataFiles(KinwardState& st, const std::string& drive) {
    for (const BackupFile& file : kBackupFiles) {
        RecordFile source;
        if (!source.open(st.dataFile(file.name), RecordFile::Mode::ReadOnly)) {
            ReportProblem(st, "Could not read " + std::string(file.name) + " from drive " + st.dataPath + ".");
            return false;
        }
        const std::optional<std::string> target = TargetPath(st, drive, file.name);
        if (!target) return false;
        // A disk put in after C is looked at as the first one was: a larger
        // person file on it is not copied over either.
        for (Room room = Room::DiskChanged; room == Room::DiskChanged;) {
            if (file.name == kPersonFileName && RefuseLargerPersonFile(st, drive, source.size(), *target))
                return false;
            room = IsDisketteDrive(drive) && file.spaceChecked ? RoomForFile(st, drive, file, source.size(), *target)
                                                                : Room::Fits;
            if (room == Room::Stopped) return false;
        }
        if (!CopyRecords(st, drive, file, source, *target)) return false;
    }
    return true;
}

}  // namespace

void Backup(KinwardState& st) {
    Screen& s = st.screen;
    ShowIntroduction(st);
    const std::optional<std::string> drive = AskDrive(st);
    if (!drive) return;
    s.locate(15, 1);
    s.printLine(" You will see a message saying the backup was successful when it is complete.");
    s.newLine();
    st.console.pause(1000);

    const bool copied = CopyDataFiles(st, *drive);

    s.newLine();
    s.printLine(copied ? "BACKUP OF DATA FILES WAS SUCCESSFULL" : "BACKUP CANCELLED");
    s.newLine();
    s.print("Push enter ");
    s.readLine();
    st.files.close();
}

}  // namespace kw
