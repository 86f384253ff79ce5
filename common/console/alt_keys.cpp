/*
 * Keeps the ALT-key texts in memory as 40-character slots and mirrors each to a 43-byte record of
 * the host file. load must run first, since record reopens the path it stores. Texts are padded
 * with a "<" end mark and blanks, which text strips again.
 */
#include "common/console/alt_keys.h"

namespace kw {

namespace {
// 40 slot characters plus "*" and CR LF make the 43-byte record.
std::string FileRecord(const std::string& slot) { return slot + "*\r\n"; }
}  // namespace

std::string AltKeys::slotText(std::string_view text) {
    // A text as wide as the slot keeps every character and loses its end
    // mark, as a 40-character name field recorded whole must replay whole.
    constexpr auto width = static_cast<std::size_t>(kTextWidth);
    std::string s(text.substr(0, width));
    // "ANN" becomes "ANN<" and 36 blanks.
    if (s.size() < width) s += '<';
    s.resize(width, ' ');
    return s;
}

std::string AltKeys::textUpToMark(const std::string& slot) {
    auto mark = slot.find('<');
    if (mark != std::string::npos) return slot.substr(0, mark);
    // With no mark the slot was filled whole, so only trailing blanks are dropped.
    std::string s = slot;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

Status AltKeys::load(const std::string& hostPath) {
    path_ = hostPath;
    RecordFile file;
    if (Status opened = file.open(hostPath); !opened) return opened;
    // 35 records of 43 bytes need 1505 bytes; a shorter file is wholly overwritten with empty
    // slots.
    if (file.size() <= static_cast<std::uint64_t>(kSlots * kRecordLength - 1)) {
        const std::string empty = FileRecord(slotText(""));
        for (int k = 1; k <= kSlots; ++k)
            if (Status written = file.writeRecord(k, empty); !written) return written;
        if (Status synced = file.sync(); !synced) return synced;
    }
    for (int k = 1; k <= kSlots; ++k)
        slots_[static_cast<std::size_t>(k - 1)] = file.readRecord(k, kRecordLength).substr(0, kTextWidth);
    return {};
}

std::string AltKeys::text(int slot) const {
    if (slot < 1 || slot > kSlots) return {};
    return textUpToMark(slots_[static_cast<std::size_t>(slot - 1)]);
}

Status AltKeys::record(int slot, std::string_view text) {
    if (slot < 1 || slot > kSlots) return Status::failure("no ALT key slot " + std::to_string(slot));
    std::string s = slotText(text);
    // Memory changes first, so a failed open or write leaves the new text only in memory.
    slots_[static_cast<std::size_t>(slot - 1)] = s;
    RecordFile file;
    Status status = file.open(path_);
    if (status) status = file.writeRecord(slot, FileRecord(s));
    if (status) status = file.sync();
    return status;
}

void AltKeys::recordTemporary(std::string_view text) { temporary_ = slotText(text); }

}  // namespace kw
