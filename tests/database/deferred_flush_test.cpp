#include <gtest/gtest.h>

#include "common/database/data_file_set.h"
#include "platform/dos_paths.h"
#include "platform/file_faults.h"
#include "support/test_support.h"

using namespace kw;

namespace {

// Counts the syncs the record files make.
struct SyncCounter : FileFaults {
    int syncs = 0;
    Outcome beforeWrite(const std::string&, std::uint64_t, std::string_view) override { return {}; }
    void synced(const std::string&) override { ++syncs; }
};

TEST(DeferredFlush, AWorkCopyStoresItsRecordsWithoutWaitingOnTheDisk) {
    for (const bool deferred : {false, true}) {
        kwtest::TempDir dir;
        HeadlessHost host;
        SyncCounter counter;  // outlives the files, which may sync as they close
        DataFileSet files;
        files.setFaults(&counter);
        ASSERT_TRUE(files.open(DosPaths(host, dir.str()), ""));
        if (deferred) files.deferFlushes();
        files.setNext(files.nextNumbers());
        PersonRecord p;
        p.name = FitField("Ann Lee", 40);
        std::array<EventPlace, PersonRecord::kEvents> places;
        places.fill({std::string(40, ' '), std::string(5, ' ')});
        places[PersonRecord::Born].place = FitField("Dayton", 40);
        ASSERT_TRUE(files.savePerson(0, p, places).ok());
        ASSERT_TRUE(files.flush());
        // The place and the person are written either way; only the waits differ.
        EXPECT_EQ(files.readEventPlace(files.readPerson(1).events[PersonRecord::Born].place).place, FitField("Dayton", 40));
        if (deferred) EXPECT_EQ(counter.syncs, 0);
        else EXPECT_GT(counter.syncs, 0);
    }
}

}  // namespace
