#pragma once
// The formats of the custom report and their file, REPORTS.DT4 in the data
// path.
//
// A format is 20 positions, each holding a field number of the catalogue (0
// for an empty position), and how many positions are in use. The file keeps
// one 104-byte record per saved format:
//
//   offset  width
//        0     20  the format's name, blank-filled
//       20     40  20 field numbers, 2 characters each ("5 ", "12", "0 ")
//       60     40  20 lengths, the same way: each field's length when saved
//      100      2  two blanks
//      102      2  CR LF
//
// Records are numbered from 1 and never removed or renumbered: a format
// whose name begins with "DELETE" (any case) is left out of the list but
// keeps its number. A record keeps the bytes it was read with, so renaming
// one changes its name and nothing else.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_file.h"
#include "platform/status.h"

namespace kw {

inline constexpr std::string_view kReportsFileName = "REPORTS.DT4";

// The field numbers the designer accepts, and the positions of a format.
constexpr int kCustomFields = 49;
constexpr int kFormatPositions = 20;
// The designer shows and edits positions 1 to 18.
constexpr int kDesignerPositions = 18;
constexpr int kFormatNameWidth = 20;

// One length per field number, shared by every position that uses it.
// Index 0 stands for an empty position and is always 0.
using FieldLengths = std::array<int, kCustomFields + 1>;

struct CustomFormat {
    std::array<int, kFormatPositions> fields{};  // position 1 is fields[0]; 0 = empty
    int fieldCount = 1;                          // the last position in use, at least 1

    int field(int position) const { return fields[static_cast<std::size_t>(position - 1)]; }
    // Empties every position.
    void clear();
    // fieldCount from the last non-empty position (1 when all are empty).
    void countFields();
};

// One record of REPORTS.DT4.
class SavedFormat {
public:
    static constexpr std::size_t kLength = 104;

    // A record for the format, with each position's length taken from the table.
    static SavedFormat make(std::string_view name, const CustomFormat& format, const FieldLengths& lengths);
    // The record as stored; shorter input is blank-filled.
    static SavedFormat fromBytes(std::string_view bytes);

    std::string name() const { return bytes_.substr(0, kFormatNameWidth); }
    void rename(std::string_view name);
    // A deleted format: its name begins with "DELETE" in any case.
    bool deleted() const;
    // Position 1 to 20, read with the lenient number reader.
    int field(int position) const;
    int length(int position) const;
    // Why the record cannot be used as a format (no line end where it
    // belongs, a field number outside 0 to 49, a negative length); empty
    // when it is sound.
    std::string damage() const;

    // Loads the format's positions, and each position's length into the table.
    void loadInto(CustomFormat& format, FieldLengths& lengths) const;
    // Every position holds the same field number, and each field's length
    // in the table is the one stored.
    bool sameAs(const CustomFormat& format, const FieldLengths& lengths) const;

    const std::string& bytes() const { return bytes_; }

private:
    explicit SavedFormat(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string bytes_;
};

// REPORTS.DT4 opened for reading and writing records by number.
class FormatFile {
public:
    // Opens the file, creating it empty when missing (unless only read).
    Status open(const std::string& hostPath, RecordFile::Mode mode = RecordFile::Mode::ReadWriteCreate);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    // The number of records: the file length over 104, rounded.
    int count() const;
    // True when the length is not a whole number of records: the last one
    // is incomplete (it reads as damaged, or is not counted at all).
    bool incomplete() const;
    SavedFormat read(int n) const;
    // Writes record n and puts it on the disk.
    Status write(int n, const SavedFormat& record);

private:
    RecordFile file_;
};

}  // namespace kw
