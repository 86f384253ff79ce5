#pragma once
// The message-line screen: a person's seven lines of notes, edited on the
// lower part of a form and written to MESSFILE.DT4 when it ends.
#include "common/database/data_file_set.h"
#include "kinward/kinward_state.h"

namespace kw {

// Add family edits the lines on rows 18 to 24 under its own heading; Modify
// has shown its heading already and edits them on rows 17 to 23.
enum class MessageLinesMode { AddFamily, Modify };

// Edits the lines linked from person's message slots (its own number is
// the owner text of every line), then writes them: a line with a link is
// rewritten at its number even when now blank, a line with text and no link
// takes the next message number and its slot gets the link. The lines are
// on the disk before the caller stores the person with their links. A save
// that fails waits for F1 (try again) or F7 (give up: the failure is
// returned). F5 opens the text-file editor on the first
// "$$" line's file.
FileResult EditMessageLines(KinwardState& st, PersonRecord& person, MessageLinesMode mode);

// The file named by the first line that begins with "$$": the characters
// after it, 35 at most, blank-filled; 35 blanks when no line names one.
std::string LinkedTextFileName(const std::array<std::string, PersonRecord::kMessageSlots>& lines);

}  // namespace kw
