#pragma once
// Files read and written whole: the text files of the text-file editor, and
// the identity test that keeps a copy from landing on its own source.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace kw {

// The bytes of a whole file, or why it could not be read.
struct WholeFile {
    std::string bytes;
    std::string error;  // empty when the file was read
    bool ok() const { return error.empty(); }
};
// Only a regular file is read: a device or a pipe could block or never end.
// At most maxBytes are taken, so a reader that can use no more than that
// does not hold a huge file in memory.
WholeFile ReadWholeFile(const std::string& hostPath, std::size_t maxBytes);

// A text file's lines: each ended by CR LF or LF (taken off); a Ctrl-Z,
// which may end a DOS text file, ends the text.
std::vector<std::string> TextLines(std::string_view bytes);

// How far a new content must have reached before it takes the file's place:
// the disk itself (a user's text), or only the system (a work file the
// program writes and reads back at once, where waiting for the disk buys
// nothing).
enum class Durability { OnDisk, WorkFile };

// Gives a file new content in one step: the bytes go to a new file beside it,
// which then takes its place, so a failure part way leaves the old content
// whole. A missing file is created.
Status ReplaceWholeFile(const std::string& hostPath, std::string_view bytes,
                        Durability durability = Durability::OnDisk);

// Adds bytes at the end of a regular file, creating it when it is missing:
// for a log that keeps what earlier runs wrote. A link is not followed and a
// device or pipe is refused, so nothing but the file itself is written.
Status AppendToFile(const std::string& hostPath, std::string_view bytes);

// True when both paths name the same existing file or directory.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kw
