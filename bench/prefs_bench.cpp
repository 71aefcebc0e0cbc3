// Prefs: the cost of a durable write (the call returns once the value is committed to the file)
// and of a cached read. Each write benchmark also reports the per-call median and 99th percentile
// (p50_us, p99_us), since the mean of a write hides fsync outliers.
//
// The database lives in a fresh folder under $PREFS_BENCH_DIR (default: $TMPDIR or /tmp); the label
// names that folder's file system: on tmpfs fsync costs nothing and the write figures mean little.
#include <benchmark/benchmark.h>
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

template <typename Write>
void timedWrites(benchmark::State& state, Write write) {
    std::vector<double> micros;
    micros.reserve(100000);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(++i);  // a new value each time: an unchanged value is not written again
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    reportPercentiles(state, micros);
}

void BM_PrefsSetIntDurable(benchmark::State& state) {
    store();
    timedWrites(state, [](int i) { engine::Prefs::setInt("bench.int", i); });
}
BENCHMARK(BM_PrefsSetIntDurable)->UseRealTime()->MinTime(2.0);

void BM_PrefsSetStringDurable(benchmark::State& state) {
    store();
    const std::string base = "player-name-";
    timedWrites(state, [&](int i) { engine::Prefs::setString("bench.string", base + std::to_string(i)); });
}
BENCHMARK(BM_PrefsSetStringDurable)->UseRealTime()->MinTime(2.0);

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
