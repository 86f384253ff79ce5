#pragma once
// A disk that misbehaves on demand, behind the record files of a data file
// set: it fills up at a chosen write (ENOSPC after some of its bytes, and
// stays full until room is made), or the program stops at a chosen write
// (SimulatedCrash is thrown before it, as a kill would stop it). It keeps
// what the files held at their last sync and every write since, so a test
// can also see every state a power cut could leave: the synced content with
// any of the later writes lost.
//
//   FaultyDisk disk;
//   fx.st.files.setFaults(&disk);  fx.restart();  disk.begin(fx.dir.str());
//   disk.crashAt = 7;              // the seventh write never happens
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "support/test_support.h"

namespace kwtest {

// Thrown out of a write: the program stops there.
struct SimulatedCrash {};

class FaultyDisk : public kw::FileFaults {
public:
    // Writes so far, counted from 1.
    int writes = 0;
    // The write the program stops before (0: none).
    int crashAt = 0;
    // The write from which the disk is full (0: never), the bytes of it that
    // still fit, and whether it is still full (a test makes room by clearing it).
    int fullFrom = 0;
    std::size_t bytesThatFit = 0;
    bool full = true;
    int error = ENOSPC;

    // The data files of dir as they stand now are what the disk holds.
    void begin(const std::string& dir) {
        durable_.clear();
        pending_.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".DT4") durable_[entry.path().string()] = readFile(entry.path().string());
    }

    Outcome beforeWrite(const std::string&, std::uint64_t, std::string_view bytes) override {
        ++writes;
        if (writes == crashAt) throw SimulatedCrash{};
        if (fullFrom != 0 && writes >= fullFrom && full) return {std::min(bytesThatFit, bytes.size()), error};
        return {};
    }
    void written(const std::string& path, std::uint64_t offset, std::string_view bytes) override {
        pending_.push_back({path, offset, std::string(bytes), false});
    }
    void truncated(const std::string& path, std::uint64_t length) override {
        pending_.push_back({path, length, {}, true});
    }
    void synced(const std::string& path) override {
        durable_[path] = readFile(path);
        std::erase_if(pending_, [&](const Pending& p) { return p.path == path; });
    }

    // Writes that have not reached the disk for sure.
    std::size_t unsynced() const { return pending_.size(); }

    // Every content of the files a power cut now could leave: the synced
    // content with each subset of the unsynced writes, applied in order.
    // Keyed by file name (FAMLFILE.DT4 ...).
    std::vector<std::map<std::string, std::string>> powerCutStates() const {
        if (pending_.size() > 16) throw std::runtime_error("too many writes wait for the disk at once");
        std::vector<std::map<std::string, std::string>> states;
        for (std::uint32_t kept = 0; kept < (1u << pending_.size()); ++kept) {
            std::map<std::string, std::string> files = durable_;
            for (std::size_t i = 0; i < pending_.size(); ++i)
                if (kept & (1u << i)) apply(files[pending_[i].path], pending_[i]);
            std::map<std::string, std::string> byName;
            for (auto& [path, bytes] : files) byName[std::filesystem::path(path).filename().string()] = std::move(bytes);
            states.push_back(std::move(byName));
        }
        return states;
    }

private:
    struct Pending {
        std::string path;
        std::uint64_t offset;  // the length, for a cut
        std::string bytes;
        bool cut;
    };
    static void apply(std::string& file, const Pending& p) {
        const auto at = static_cast<std::size_t>(p.offset);
        if (p.cut) {
            file.resize(at);
            return;
        }
        if (file.size() < at + p.bytes.size()) file.resize(at + p.bytes.size(), '\0');
        file.replace(at, p.bytes.size(), p.bytes);
    }

    std::map<std::string, std::string> durable_;
    std::vector<Pending> pending_;
};

}  // namespace kwtest
