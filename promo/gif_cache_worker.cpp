#include "promo/gif_cache_worker.h"

#include <exception>
#include <utility>

#include "engine/io/log.h"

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
    if (thread_.joinable()) thread_.join();
}

void GifCacheWorker::post(std::function<void()> job) {
    GifCacheWorker& worker = instance();
    {
        std::lock_guard lock(worker.mutex_);
        if (worker.stopping_) return;
        worker.jobs_.push_back(std::move(job));
        if (!worker.thread_.joinable()) worker.thread_ = std::thread([&worker] { worker.run(); });
    }
    worker.wake_.notify_one();
}

void GifCacheWorker::waitIdle() {
    GifCacheWorker& worker = instance();
    std::unique_lock lock(worker.mutex_);
    worker.idle_.wait(lock, [&worker] { return worker.jobs_.empty() && !worker.busy_; });
}

void GifCacheWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("GIF cache: a file job failed: ") + e.what());
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
