#pragma once
// The five data files of the data path, read and written whole records by
// number, the four next-free record numbers, and the store rules of persons,
// marriages, places and message lines. The set alone moves the counters, as
// it stores new records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/database/records.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"
#include "platform/status.h"

namespace kw {

class AlphaIndex;

// Shown when a walk between records finds the links inconsistent; the program ends.
inline constexpr std::string_view kInvalidDataMessage =
    " FILE CONTAINS INVALID DATA.  BACKUP DATA FILES THEN RUN DADODORU CHOICE Q ";

// The most persons the person file may hold.
constexpr int kMaxPersons = 18020;

inline constexpr std::string_view kPersonFileName = "FAMLFILE.DT4";
inline constexpr std::string_view kMarriageFileName = "MARRFILE.DT4";
inline constexpr std::string_view kMessageFileName = "MESSFILE.DT4";
inline constexpr std::string_view kLocationFileName = "LOCATEFL.DT4";
inline constexpr std::string_view kAlphaFileName = "ALPHFILE.DT4";
constexpr int kAlphaRecordLength = 10;

// The five files, in the order the set names them.
enum class DataFile { Persons, Marriages, Messages, Locations, Alpha };
inline constexpr std::size_t kDataFiles = 5;
std::string_view DataFileName(DataFile file);
std::size_t DataFileRecordLength(DataFile file);

// The data path as the files are named with it: upper-cased, trailing blanks
// removed, a lone drive letter given ":", a longer path given a closing "\".
std::string NormaliseDataPath(std::string_view path);

// length / recordLength + 1, rounded with ties to even: the next free number.
int NextRecordNumber(std::uint64_t fileLength, int recordLength);
// length / recordLength, rounded with ties to even: the number of records.
int RecordCount(std::uint64_t fileLength, int recordLength);

// The next free record number of each file.
struct NextNumbers {
    int person = 1;
    int marriage = 1;
    int message = 1;
    int location = 1;
    friend bool operator==(const NextNumbers&, const NextNumbers&) = default;
};

// The place of one event as a form shows it: place name and check field.
struct EventPlace {
    std::string place;
    std::string check;
};

// The outcome of a save on the data files.
struct [[nodiscard]] FileResult {
    Status status;      // why it stopped; ok when everything was written
    bool beep = false;  // a link above RecordRef::kBeepAbove was stored: sound the warning
    int number = 0;     // the record number saved (a new record's number)
    bool ok() const { return status.ok(); }
    const std::string& problem() const { return status.reason(); }
    static FileResult failed(std::string problem) { return {Status::failure(std::move(problem))}; }
};

class DataFileSet {
public:
    // Closes any open files, then opens the five files in the (normalised)
    // data path for reading and writing, creating missing ones empty (or,
    // read only, failing on a missing one). On a failure every file is
    // closed and the reason names the file. The counters are raised to the
    // file lengths where they stand below them; they never go down here.
    Status open(const DosPaths& paths, std::string_view dataPath,
                RecordFile::Mode mode = RecordFile::Mode::ReadWriteCreate);
    void close();
    bool isOpen() const { return persons_.isOpen(); }
    // Puts everything written so far on the disk. The store rules below
    // flush between a record and the records it links, so the disk never
    // holds a link to a record it does not hold.
    Status flush();
    // For work copies that no program reads until they are put in place
    // whole (and synced then): flush() does nothing, so storing a record
    // costs no wait on the disk.
    void deferFlushes() { deferFlushes_ = true; }
    // Tests only: the fault layer every file of the set is opened with.
    void setFaults(FileFaults* faults) { faults_ = faults; }

    // While on, the person, marriage, message-line and location files are
    // held in memory and records are read from there: a report that meets
    // the same persons many times asks the disk once. Writing to a file lets
    // go of it; closing the files (every menu choice reopens them) or
    // turning it off lets go of them all.
    void keepRecordsRead(bool on);

    // A record past the end of its file, or numbered below 1, reads blank.
    PersonRecord readPerson(int n) const;
    // Only the 40-character name of person n (blank as readPerson gives it).
    std::string readPersonName(int n) const;
    // Only the 5-character own-number text of person n (blank likewise).
    std::string readPersonNumber(int n) const;
    MarriageRecord readMarriage(int n) const;
    MessageRecord readMessage(int n) const;
    LocationRecord readLocation(int n) const;
    // The reason names the file when the record could not be written.
    Status writePerson(int n, const PersonRecord& record);
    Status writeMarriage(int n, const MarriageRecord& record);
    Status writeMessage(int n, const MessageRecord& record);
    Status writeLocation(int n, const LocationRecord& record);

    // The next free numbers from the current file lengths.
    NextNumbers nextNumbers() const;
    // The counters: the numbers the next new records take. A writer sets
    // them from the files (TakeCounters in remembered_check.h) whenever it takes
    // the lock, so what another program stored meanwhile is never written over.
    const NextNumbers& next() const { return next_; }
    void setNext(const NextNumbers& next) { next_ = next; }
    // The number of keys in the alpha-index file.
    int alphaRecordCount() const;

    RecordFile& file(DataFile which);
    const RecordFile& file(DataFile which) const;
    RecordFile& personFile() { return persons_; }
    const RecordFile& personFile() const { return persons_; }
    RecordFile& alphaFile() { return alpha_; }
    const RecordFile& alphaFile() const { return alpha_; }

    // Saves one event's place: nothing when place and check are blank and the
    // event has no location yet; otherwise the linked location record is
    // rewritten, or a new one takes the next location number and placeField
    // gets its link (also when the link names no record of the file).
    // ownerNumber is the owner's own-number text, eventSlot 1..7. The caller
    // writes the owning record afterwards.
    FileResult saveEventPlace(RecordRef& placeField, const EventPlace& value, std::string_view ownerNumber,
                              int eventSlot);
    // Place name and check field of an event; blank when it has no location.
    EventPlace readEventPlace(const RecordRef& placeField) const;

    // Saves a person's 7 message lines into the person's slots: a blank line
    // with an empty slot writes nothing; any other line rewrites its linked
    // record or takes the next message number (also when the link names no
    // record of the file). The caller writes the person.
    using MessageLines = std::array<std::string, PersonRecord::kMessageSlots>;
    FileResult saveMessageLines(PersonRecord& person, const MessageLines& lines);

    // The store rule of persons and marriages, new and existing alike: the
    // places of the events first (their links go into the record), then the
    // record itself. Person number 0 is a new person: he takes the next free
    // person number (refused with "TOO MANY NAMES" past kMaxPersons), which
    // his own-number text gets too. Everything else in the record is written
    // as it is given. The result's number is the record's number; its beep
    // says a large link was stored.
    FileResult savePerson(int number, PersonRecord& person,
                          const std::array<EventPlace, PersonRecord::kEvents>& places);
    // The same for a marriage; number 0 is a new marriage, which takes the
    // next free marriage number.
    FileResult saveMarriage(int number, MarriageRecord& marriage,
                            const std::array<EventPlace, MarriageRecord::kEvents>& places);

    // The whole rule of storing a person, which every writer follows: his
    // places and record (savePerson), his message lines when given and the
    // record again with their links, his name key in the index and its file,
    // then a flush, so the disk holds him whole before anything links him.
    FileResult storePerson(int number, PersonRecord& person,
                           const std::array<EventPlace, PersonRecord::kEvents>& places, const MessageLines* lines,
                           AlphaIndex& index);
    // The same for a marriage: saveMarriage, then the flush.
    FileResult storeMarriage(int number, MarriageRecord& marriage,
                             const std::array<EventPlace, MarriageRecord::kEvents>& places);

private:
    // The places of an owner's events, its location slots from firstSlot.
    template <std::size_t N>
    FileResult saveEventPlaces(std::array<RecordEvent, N>& events, const std::array<EventPlace, N>& places,
                               std::string_view ownerNumber, int firstSlot);

    // A record file's bytes as they stood when the files were taken into memory.
    struct HeldFile {
        std::string bytes;
        bool held = false;
        void release() {
            bytes.clear();
            held = false;
        }
    };
    template <class Record>
    Record read(const RecordFile& file, const HeldFile& held, int n) const;
    // One text field of person n, as readPerson would give it.
    std::string readPersonField(int n, std::size_t offset, std::size_t width) const;

    RecordFile persons_;
    RecordFile marriages_;
    RecordFile messages_;
    RecordFile locations_;
    RecordFile alpha_;
    HeldFile heldPersons_;
    HeldFile heldMarriages_;
    HeldFile heldMessages_;
    HeldFile heldLocations_;
    NextNumbers next_;
    FileFaults* faults_ = nullptr;
    bool deferFlushes_ = false;
};

// Keeps the records read while it lives (DataFileSet::keepRecordsRead).
class RecordsKept {
public:
    explicit RecordsKept(DataFileSet& files) : files_(files) { files_.keepRecordsRead(true); }
    ~RecordsKept() { files_.keepRecordsRead(false); }
    RecordsKept(const RecordsKept&) = delete;
    RecordsKept& operator=(const RecordsKept&) = delete;

private:
    DataFileSet& files_;
};

}  // namespace kw
