#pragma once
// Flushes a settings store's write-ahead log to the disk on a thread of its own. Commits reach the
// kernel on the caller's thread (so a killed process loses nothing); this thread's fdatasync makes
// them survive a power cut without costing the caller the flush.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalSyncer {
public:
    explicit WalSyncer(std::string walPath);
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Asks for a flush of everything written so far; returns at once.
    void request();
    // Waits until every requested flush has run (for close and tests).
    void drain();

private:
    void run();

    std::string walPath_;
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
