#pragma once
// Flushes a settings store's write-ahead log to the disk on a thread of its own. Commits reach the
// kernel on the caller's thread (so a killed process loses nothing); this thread's fdatasync makes
// them survive a power cut without costing the caller the flush. At most one flush is asked for
// and not yet done: a caller asking for the next one first waits for the previous, so whatever the
// frame rate, a power cut loses at most the writes since the last request.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalSyncer {
public:
    // Flushes the open log file (fdatasync); replaceable to emulate a slow disk.
    using Flush = std::function<void(int fd)>;

    explicit WalSyncer(std::string walPath, Flush flush = {});
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Waits for the flush asked for before, if it is still running, then asks for a flush of
    // everything written so far and returns.
    void request();
    // Waits until every requested flush has run (for close and tests).
    void drain();
    // Requests not yet flushed (0 or 1).
    std::uint64_t pending();

private:
    void run();

    std::string walPath_;
    Flush flush_;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t requested_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
