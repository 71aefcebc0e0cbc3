/*
 * Runs posted jobs on one lazily started thread and lets routines poll for their completion. post
 * queues a job and wakes run, which takes jobs from the front and signals after each one. The
 * queue and the busy and stopping flags are shared under mutex_, while each job's own done flag is
 * atomic.
 */
#include "promo/gif_cache_worker.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"

GifCacheWorker& GifCacheWorker::instance() {
    static GifCacheWorker worker;
    return worker;
}

GifCacheWorker::~GifCacheWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // The join comes after the lock is released, since run needs the mutex to see stopping_. A job
    // already running is waited for.
    if (thread_.joinable()) thread_.join();
}

void GifCacheWorker::post(std::function<void()> job) {
    GifCacheWorker& worker = instance();
    {
        std::lock_guard lock(worker.mutex_);
        if (worker.stopping_) return;
        worker.jobs_.push_back(std::move(job));
        // Creating the thread under the mutex keeps two simultaneous first posts from starting two
        // threads.
        if (!worker.thread_.joinable()) worker.thread_ = std::thread([&worker] { worker.run(); });
    }
    worker.wake_.notify_one();
}

void GifCacheWorker::waitIdle() {
    GifCacheWorker& worker = instance();
    std::unique_lock lock(worker.mutex_);
    // An empty queue is not enough: the last job has left it while still running.
    worker.idle_.wait(lock, [&worker] { return worker.jobs_.empty() && !worker.busy_; });
}

bool GifCacheWorker::settled(const std::atomic<bool>& done, bool& awaited) {
    const bool first = !awaited;
    awaited = true;
    const bool lockstep = engine::Engine::booted() && dynamic_cast<engine::ManualClock*>(&engine::Engine::clock()) &&
                          engine::PlayerSettings::getBool("net_lockstep", true);
    // The acquire pairs with the release store in start, so a caller that sees true also sees the
    // finished result.
    if (!lockstep) return done.load(std::memory_order_acquire);
    // A job finishes between frames: never in the frame that posted it, always by the next one.
    if (first) return false;
    GifCacheWorker& worker = instance();
    std::unique_lock lock(worker.mutex_);
    return worker.jobDone_.wait_for(lock, std::chrono::duration<double>(kLockstepCapSeconds),
                                    [&done] { return done.load(std::memory_order_acquire); });
}

void GifCacheWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Jobs run unlocked, so posting never waits for a job to finish.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("GIF cache: a file job failed: ") + e.what());
        }
        // Retaking the mutex before notifying means a waiter in settled cannot miss a job that
        // finishes between its check and its sleep.
        lock.lock();
        busy_ = false;
        jobDone_.notify_all();
        if (jobs_.empty()) idle_.notify_all();
    }
}
