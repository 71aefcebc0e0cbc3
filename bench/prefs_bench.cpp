// Prefs: the cost of a write (the call returns once the value is committed to the kernel, so a
// killed process keeps it; save() at the frame's end has it flushed to the disk on another thread)
// beside raw SQLite upserts in WAL mode with synchronous=FULL and NORMAL, and the cost of a cached
// read. Each write benchmark reports the per-call median and 99th percentile (p50_us, p99_us),
// since the mean of a write hides fsync outliers. Frames are 4 writes then save(), back to back
// (/0), with 2 ms of other work between them (/2000), or 60 Hz frames (/16667). unflushed_max is
// the most frames whose writes were not yet flushed at a frame's end (the power-cut bound: 1),
// save_us_p99 the 99th percentile of save() itself (the wait for the previous frame's flush
// included), and first_p99_us the 99th percentile of each frame's first write alone (the one that
// comes after the frame's other work, which has had the core and its caches).
//
// The database lives in a fresh folder under $PREFS_BENCH_DIR (default: $TMPDIR or /tmp); the label
// names that folder's file system: on tmpfs fsync costs nothing and the write figures mean little.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/log.h"
#include "engine/io/prefs.h"

namespace {

std::string fileSystemName(const std::string& path) {
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) return "unknown fs";
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL: return "ext4";
        case 0x01021994UL: return "tmpfs (fsync is free: write figures are not representative)";
        case 0x58465342UL: return "xfs";
        case 0x9123683EUL: return "btrfs";
        case 0x794C7630UL: return "overlayfs";
        default: return "fs type 0x" + [](unsigned long v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lx", v);
            return std::string(buf);
        }(static_cast<unsigned long>(fs.f_type));
    }
}

// One store for the whole run, removed at exit.
class BenchStore {
public:
    BenchStore() {
        const char* base = std::getenv("PREFS_BENCH_DIR");
        if (!base || !*base) base = std::getenv("TMPDIR");
        if (!base || !*base) base = "/tmp";
        std::string pattern = std::string(base) + "/prefs-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Log::setConsole(true);
        if (dir_.empty() || !engine::Prefs::open(dir_ + "/prefs.sqlite")) {
            engine::Log::error("prefs_bench: could not open a store under " + std::string(base));
            std::exit(1);
        }
        label_ = fileSystemName(dir_);
    }
    ~BenchStore() {
        engine::Prefs::close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& label() const { return label_; }
    const std::string& folder() const { return dir_; }

private:
    std::string dir_;
    std::string label_;
};

BenchStore& store() {
    static BenchStore s;
    return s;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.SetLabel(store().label());
}

constexpr int kWritesPerFrame = 4;

void otherWork(int micros) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Times `write` alone; every kWritesPerFrame writes the frame ends with `endFrame` and the
// benchmark's argument in microseconds of untimed other work.
template <typename Write, typename EndFrame>
void timedWrites(benchmark::State& state, Write write, EndFrame endFrame) {
    std::vector<double> micros;
    std::vector<double> firsts;
    std::vector<double> waits;
    micros.reserve(100000);
    int i = 0;
    int unflushedMax = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(++i);  // a new value each time: an unchanged value is not written again
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (i % kWritesPerFrame == 1) firsts.push_back(micros.back());
        if (i % kWritesPerFrame == 0) {
            state.PauseTiming();
            const auto frameEnd = std::chrono::steady_clock::now();
            endFrame();
            waits.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - frameEnd).count());
            unflushedMax = std::max(unflushedMax, engine::Prefs::unflushedFrames());
            otherWork(static_cast<int>(state.range(0)));
            state.ResumeTiming();
        }
    }
    reportPercentiles(state, micros);
    if (!firsts.empty()) {
        std::sort(firsts.begin(), firsts.end());
        state.counters["first_p99_us"] = firsts[std::min(firsts.size() - 1, firsts.size() * 99 / 100)];
    }
    state.counters["unflushed_max"] = unflushedMax;
    if (!waits.empty()) {
        std::sort(waits.begin(), waits.end());
        state.counters["save_us_p99"] = waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    }
}

void BM_PrefsSetInt(benchmark::State& state) {
    store();
    timedWrites(state, [](int i) { engine::Prefs::setInt("bench.int", i); }, [] { engine::Prefs::save(); });
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime()->Arg(0)->Arg(2000)->Iterations(8000);
BENCHMARK(BM_PrefsSetInt)->UseRealTime()->Arg(16667)->Iterations(2400);

void BM_PrefsSetString(benchmark::State& state) {
    store();
    const std::string base = "player-name-";
    timedWrites(state, [&](int i) { engine::Prefs::setString("bench.string", base + std::to_string(i)); },
                [] { engine::Prefs::save(); });
}
BENCHMARK(BM_PrefsSetString)->UseRealTime()->Arg(0)->Arg(2000)->Iterations(8000);

// The same upsert on a raw SQLite connection of its own (WAL, the same table), committed with
// the given synchronous setting on the calling thread.
void rawSqliteWrites(benchmark::State& state, const char* synchronous) {
    store();
    const std::string path = store().folder() + "/raw-" + synchronous + ".sqlite";
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, type, value) VALUES('bench.int', 'int', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &st, nullptr);
    timedWrites(state, [&](int i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }, [] {});
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_RawSqliteFull(benchmark::State& state) { rawSqliteWrites(state, "FULL"); }
BENCHMARK(BM_RawSqliteFull)->UseRealTime()->Arg(0)->Arg(2000)->Iterations(4000);

void BM_RawSqliteNormal(benchmark::State& state) { rawSqliteWrites(state, "NORMAL"); }
BENCHMARK(BM_RawSqliteNormal)->UseRealTime()->Arg(0)->Arg(2000)->Iterations(8000);

// Setting the value a key already holds: no disk access.
void BM_PrefsSetIntUnchanged(benchmark::State& state) {
    store();
    engine::Prefs::setInt("bench.same", 5);
    for (auto _ : state) engine::Prefs::setInt("bench.same", 5);
}
BENCHMARK(BM_PrefsSetIntUnchanged);

// A read from the in-memory cache among 200 keys.
void BM_PrefsGetIntCached(benchmark::State& state) {
    store();
    for (int k = 0; k < 200; ++k) engine::Prefs::setInt("bench.key." + std::to_string(k), k);
    const std::string key = "bench.key.137";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::getInt(key));
}
BENCHMARK(BM_PrefsGetIntCached);

}  // namespace

BENCHMARK_MAIN();
