#include "engine/io/wal_syncer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/io/tests/io_test_util.h"

using engine::WalSyncer;

namespace {

// Frames back to back against a disk whose flush takes 2 ms: the frames wait when a flush is still
// running, so at no frame's end are two frames' writes unflushed, and every flush asked for runs.
TEST(WalSyncerTest, FramesBackToBackNeverHaveMoreThanOneFlushInFlight) {
    iotest::TempDir dir;
    const std::string wal = dir.file("prefs.sqlite-wal");
    iotest::writeFile(wal, "log");
    std::atomic<int> flushes{0};
    WalSyncer syncer(wal, [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the disk's latency
        ++flushes;
    });
    std::uint64_t worst = 0;
    for (int frame = 0; frame < 40; ++frame) {
        syncer.request();
        worst = std::max(worst, syncer.pending());
    }
    EXPECT_EQ(worst, 1u);
    syncer.drain();
    EXPECT_EQ(syncer.pending(), 0u);
    EXPECT_EQ(flushes.load(), 40) << "each request waited for its predecessor's flush";
}

}  // namespace
