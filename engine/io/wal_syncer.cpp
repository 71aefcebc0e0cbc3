#include "engine/io/wal_syncer.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

WalSyncer::WalSyncer(std::string walPath, Flush flush)
    : walPath_(std::move(walPath)),
      flush_(flush ? std::move(flush) : Flush([](int fd) { ::fdatasync(fd); })),
      thread_([this] { run(); }) {}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void WalSyncer::request() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return completed_ == requested_ || stopping_; });
        ++requested_;
    }
    wake_.notify_one();
}

std::uint64_t WalSyncer::pending() {
    std::lock_guard lock(mutex_);
    return requested_ - completed_;
}

void WalSyncer::drain() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return completed_ == requested_ || stopping_; });
}

void WalSyncer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || completed_ != requested_; });
        if (stopping_) break;
        const std::uint64_t target = requested_;
        lock.unlock();
        // Opened late: the log file appears with the first commit. SQLite truncates it in place
        // and never replaces it while the store is open, so the descriptor stays valid.
        if (fd_ < 0) fd_ = ::open(walPath_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0) flush_(fd_);
        lock.lock();
        completed_ = target;
        done_.notify_all();
    }
    completed_ = requested_;
    done_.notify_all();
}

}  // namespace engine
