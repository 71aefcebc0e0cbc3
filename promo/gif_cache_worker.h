#pragma once
// One background thread for the promotion caches' picture work (GIF frames and pictures: decoding,
// scaling, PNG encoding, reading and writing files), so that none of it holds up a frame.
// Jobs run one at a time in the order posted. They must not touch scene objects: they work on
// their own copies and hand results back through state the main thread polls.
//
// Lockstep: on the manual clock (--fixed-dt) a routine waiting for a job always resumes on the
// frame after it posted it, the frame holding (in real time, at most kLockstepCapSeconds per job)
// until the job is done, as web requests do; so runs on simulated time repeat. "net_lockstep = 0"
// turns both off.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/routine.h"

class GifCacheWorker {
public:
    // The result of a job a routine waits for.
    template <class T>
    struct Job {
        T result{};
        std::atomic<bool> done{false};
        bool awaited = false;  // main thread: the routine has looked once
    };
    static constexpr double kLockstepCapSeconds = 10;

    static void post(std::function<void()> job);
    // Posts `work` (returning a T) and hands back its job; a routine waits for it with
    //   engine::ConditionAwait finished = GifCacheWorker::finished(job);
    //   co_await std::move(finished);
    template <class T, class Work>
    static std::shared_ptr<Job<T>> start(Work work) {
        auto job = std::make_shared<Job<T>>();
        post([job, work = std::move(work)]() mutable {
            job->result = work();
            job->done.store(true, std::memory_order_release);
        });
        return job;
    }
    template <class T>
    static engine::ConditionAwait finished(std::shared_ptr<Job<T>> job) {
        return engine::WaitUntil([job = std::move(job)] { return settled(job->done, job->awaited); });
    }
    // Blocks until every job posted so far has run; for tools, tests and benchmarks.
    static void waitIdle();

    GifCacheWorker(const GifCacheWorker&) = delete;
    GifCacheWorker& operator=(const GifCacheWorker&) = delete;

private:
    GifCacheWorker() = default;
    // Jobs still queued at exit are dropped: an entry's info file is written last, so an entry
    // is whole or counts as absent and is fetched again next run.
    ~GifCacheWorker();
    static GifCacheWorker& instance();
    void run();
    // Whether a job is done, as its waiting routine should see it now (see Lockstep).
    static bool settled(const std::atomic<bool>& done, bool& awaited);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::condition_variable jobDone_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
