#pragma once
// The ALT-key texts: 35 slots, one per ALT key of scan codes 16 to 50
// (slot = scan code - 15), kept in ALTKEYS.DT4 in the data path, and a
// temporary slot (ALT-"=") that lives only for the run.
#include <array>
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace kw {

class AltKeys {
public:
    static constexpr int kSlots = 35;
    static constexpr int kRecordLength = 43;
    static constexpr int kTextWidth = 40;  // the text, its "<" end mark, blanks

    // Opens the file (creating it), resets it when it holds fewer than 35
    // whole records, and reads the slots. Fails when the file cannot be used.
    Status load(const std::string& hostPath);

    // The text of slot 1..35 up to its end mark; a slot filled to the last
    // character has no mark and gives all of it.
    std::string text(int slot) const;
    std::string temporaryText() const { return textUpToMark(temporary_); }

    // Stores text under a slot and writes that record at once.
    Status record(int slot, std::string_view text);
    void recordTemporary(std::string_view text);

private:
    static std::string slotText(std::string_view text);
    static std::string textUpToMark(const std::string& slot);

    std::array<std::string, kSlots> slots_{};
    std::string temporary_;
    std::string path_;
};

}  // namespace kw
