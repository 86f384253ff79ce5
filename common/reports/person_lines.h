#pragma once
// A person as report text: the name as reports print it, the five events
// with the user's labels and their places, the message lines (all of them,
// or only those marked "*"), and the lines of a text file named by a "$$"
// message line. Name forms beyond these are in names_dates/names.h
// (FitName, LastNameFirst).
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/database/records.h"
#include "common/settings/options.h"
#include "platform/dos_paths.h"
#include "platform/status.h"

namespace kw {

// A number printed on its own in a report line: " 12 " (a minus sign in
// place of the leading blank when negative).
std::string PrintedNumber(long long n);
// A number placed into a line buffer: " 12", without the trailing blank.
std::string NumberTextOf(long long n);

// The name without trailing blanks, at least one character.
std::string PrintedName(const PersonRecord& person);
// The same, without a copy: valid while the record is.
std::string_view PrintedNameView(const PersonRecord& person);
// A placeholder person: the first 12 characters of the name, in capitals,
// are "*UNKNOWN" and four blanks.
bool IsUnknownPerson(const PersonRecord& person);

// The label of a person's event as the forms show it, 9 characters:
// "    Born:", the user's Baptized label, "    Died:", the user's Buried and
// Other labels.
std::string EventLabel(const Options& options, PersonRecord::Event event);
// "Married:" right-aligned in 9, or the user's marriage Other label.
std::string MarriageEventLabel(const Options& options, MarriageRecord::Event event);

// One event of a person or a marriage as report text.
struct EventText {
    int event = 0;      // PersonRecord::Event or MarriageRecord::Event
    std::string label;  // as EventLabel gives it
    std::string date;   // the stored 15 characters
    std::string place;  // the place name, 40 characters
    std::string check;  // the check field, 5 characters
    bool blank() const { return IsBlank(date) && IsBlank(place); }
};
// The five events of a person, in record order, with their places.
std::vector<EventText> PersonEvents(const DataFileSet& files, const Options& options, const PersonRecord& person);
// One of them.
EventText PersonEvent(const DataFileSet& files, const Options& options, const PersonRecord& person,
                      PersonRecord::Event event);
// The two events of a marriage, with their places.
std::vector<EventText> MarriageEvents(const DataFileSet& files, const Options& options,
                                      const MarriageRecord& marriage);

// All: every line but blank ones; Every: blank ones too (a report that prints
// each line on a line of its own); Starred: only the lines marked "*".
enum class MessageChoice { All, Every, Starred };

// One message line as a report prints it.
struct MessageText {
    std::string text;        // 78 characters; a starred line without its "*"
    std::string linkedFile;  // not empty for a "$$" line: the file name after "$$", trimmed
};
// The person's message lines in slot order: every line, blank ones left out
// (All) or kept (Every), or only those beginning with "*", without it
// (Starred; "$$" lines are then left out too).
std::vector<MessageText> MessageLinesOf(const DataFileSet& files, const PersonRecord& person, MessageChoice choice);

// The lines of the text file named in a "$$" line (a DOS name: a drive
// letter maps through the drive settings, no drive is the program
// directory); the reason when it cannot be read. Data files may come from
// anyone, so a name is followed only into the program directory, the data
// path (dataPath, normalised; empty is the program directory) and the
// directories the drive letters are mapped to: a file anywhere else (an
// absolute name, "..", a link leading out) is not read, and its one line
// says so in place of the text, for the report to print.
struct LinkedText {
    Status status;
    std::vector<std::string> lines{};
    bool refused = false;  // outside those directories: lines holds the one line saying so
};
LinkedText ReadLinkedTextFile(const DosPaths& paths, std::string_view dataPath, std::string_view dosName);

// Where that file lies by the same rule, for a reader that wants its bytes:
// the host path, or why it is not to be read (refused: outside those
// directories).
struct LinkedTextPlace {
    Status status;
    std::string hostPath{};
    bool refused = false;
};
LinkedTextPlace FindLinkedTextFile(const DosPaths& paths, std::string_view dataPath, std::string_view dosName);

}  // namespace kw
