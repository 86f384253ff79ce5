#pragma once
// The sample family in a KINWARD program state whose data files sit behind a
// faulty disk, and the check the safety tests make of the files it leaves.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "common/database/file_check.h"
#include "kinward/sample_family.h"
#include "platform/dos_paths.h"
#include "support/faulty_disk.h"
#include "support/kinward_fixture.h"

namespace kwtest {

// The disk here is simulated: what a sync makes safe is the faulty disk's
// own record. Memory-backed temporary files (where there are some) keep the
// many real syncs of hundreds of runs from costing disk time.
inline const bool kOnTmpfs = [] {
    if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    return true;
}();

// The sample family in a program state, its files behind a faulty disk.
struct SampleRun {
    FaultyDisk disk;  // outlives the files that call it
    KinwardFixture fx{[](kw::Options& o) { o.setNumber(kw::Setting::ScreenEffects, 0); }};

    explicit SampleRun(int crashAt = 0) {
        if (const kw::Status written = kw::WriteSampleFamily(fx.dir.str()); !written) throw std::runtime_error(written.reason());
        fx.st.files.setFaults(&disk);
        fx.restart();
        disk.begin(fx.dir.str());
        disk.crashAt = crashAt;
    }
};

// The damage the check finds in files (name to bytes), in words; empty when
// there is none. The files must open.
inline std::string damageIn(const std::map<std::string, std::string>& files) {
    TempDir dir;
    for (const auto& [name, bytes] : files) writeFile(dir.file(name), bytes);
    kw::HeadlessHost host;
    kw::DataFileSet set;
    if (kw::Status opened = set.open(kw::DosPaths(host, dir.str()), ""); !opened) return "cannot open: " + opened.reason();
    std::string words;
    for (const kw::Finding& f : kw::CheckDataFiles(set).findings)
        if (f.severity == kw::Severity::Damage) words += f.text + "\n";
    return words;
}

inline std::map<std::string, std::string> filesOf(const KinwardFixture& fx) {
    std::map<std::string, std::string> files;
    for (const char* name : {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "ALPHFILE.DT4"})
        files[name] = fx.dataFile(name);
    return files;
}

}  // namespace kwtest
