#pragma once
// The five data files of the data path, read and written whole records by
// number, the four next-free record numbers, and the algorithms that save an
// event's place and a person's message lines.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/database/records.h"
#include "platform/dos_paths.h"
#include "platform/record_file.h"

namespace kw {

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

// The data path as the files are named with it: upper-cased, trailing blanks
// removed, a lone drive letter given ":", a longer path given a closing "\".
std::string normaliseDataPath(std::string_view path);

// length / recordLength + 1, rounded with ties to even: the next free number.
int nextRecordNumber(std::uint64_t fileLength, int recordLength);
// length / recordLength, rounded with ties to even: the number of records.
int recordCount(std::uint64_t fileLength, int recordLength);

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

// The outcome of an operation on the data files.
struct FileResult {
    std::string problem;  // why it stopped; empty when everything was written
    bool beep = false;    // a link above RecordRef::kBeepAbove was stored: sound the warning
    int number = 0;       // the record number a create gave
    bool ok() const { return problem.empty(); }
};

class DataFileSet {
public:
    // Closes any open files, then opens the five files in the (normalised)
    // data path for reading and writing, creating missing ones empty (or,
    // read only, failing on a missing one). On a failure every file is
    // closed and the problem names the file.
    FileResult open(const DosPaths& paths, std::string_view dataPath,
                    RecordFile::Mode mode = RecordFile::Mode::ReadWriteCreate);
    void close();
    bool isOpen() const { return persons_.isOpen(); }
    // Puts everything written so far on the disk.
    bool flush();

    // A record past the end of its file, or numbered below 1, reads blank.
    PersonRecord readPerson(int n) const;
    MarriageRecord readMarriage(int n) const;
    MessageRecord readMessage(int n) const;
    LocationRecord readLocation(int n) const;
    // False when the record could not be written.
    bool writePerson(int n, const PersonRecord& record);
    bool writeMarriage(int n, const MarriageRecord& record);
    bool writeMessage(int n, const MessageRecord& record);
    bool writeLocation(int n, const LocationRecord& record);

    // The next free numbers from the current file lengths.
    NextNumbers nextNumbers() const;
    // The number of keys in the alpha-index file.
    int alphaRecordCount() const;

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
                              int eventSlot, NextNumbers& next);
    // Place name and check field of an event; blank when it has no location.
    EventPlace readEventPlace(const RecordRef& placeField) const;

    // Saves a person's 7 message lines into the person's slots: a blank line
    // with an empty slot writes nothing; any other line rewrites its linked
    // record or takes the next message number (also when the link names no
    // record of the file). The caller writes the person.
    FileResult saveMessageLines(PersonRecord& person, const std::array<std::string, PersonRecord::kMessageSlots>& lines,
                                NextNumbers& next);

    // Writes a new person at the next free person number: person holds the
    // fields as entered (a default record with the typed fields set); its own
    // number and the places of its events are filled in here. The caller
    // writes the person's alpha-index key.
    FileResult createPerson(PersonRecord& person, const std::array<EventPlace, PersonRecord::kEvents>& places,
                            NextNumbers& next);

private:
    RecordFile persons_;
    RecordFile marriages_;
    RecordFile messages_;
    RecordFile locations_;
    RecordFile alpha_;
};

}  // namespace kw
