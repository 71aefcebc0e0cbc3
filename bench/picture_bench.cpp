// Promoted-app pictures as the game meets them: served from a loopback server, cached (as the
// icon and full-screen walks do), then shown twice (decoded from the cache). Per case: the main
// thread's own CPU time in its longest engine frame, the process's peak resident size while the
// picture went through, and the size it is kept and shown at. Beside it, what decoding the same
// bytes at full size on the main thread costs (how every picture was shown before the promotion
// worker took the decoding over).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/image/texture.h"
#include "engine/io/player_settings.h"
#include "engine/net/web_request.h"
#include "promo/gif_cache_worker.h"
#include "promo/picture_cache.h"
#include "promo/promo_download.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendPng(png_structp png, png_bytep data, std::size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void flushPng(png_structp) {}

// A PNG written row by row, so that a huge one never exists as pixels here. `row(y, out)` fills
// one RGBA row.
template <class Row>
Bytes streamedPng(int width, int height, Row row, int level) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("PNG writing failed");
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        row(y, pixels.data());
        png_write_row(png, pixels.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Something like a photograph: smooth light with grain.
void photoRow(int width, int y, std::uint8_t* out) {
    std::uint32_t seed = static_cast<std::uint32_t>(y) * 2654435761u;
    for (int x = 0; x < width; ++x, out += 4) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = static_cast<int>(seed >> 28) - 8;
        out[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + grain, 0, 255));
        out[1] = static_cast<std::uint8_t>(std::clamp((x + y) * 127 / width + grain, 0, 255));
        out[2] = static_cast<std::uint8_t>(std::clamp(200 - y * 150 / width + grain, 0, 255));
        out[3] = 255;
    }
}

// A real 5 x 5 PNG (about 140 bytes) whose header then claims `side` x `side`.
Bytes lyingPng(std::uint32_t side) {
    Bytes bytes = streamedPng(5, 5, [](int y, std::uint8_t* o) { photoRow(5, y * 40, o); }, 9);
    for (std::size_t at : {16u, 20u})
        for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17));  // IHDR's type and data
    for (std::size_t i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

struct PictureCase {
    const char* what;
    const char* key;  // "" icon, "%fullinster" full-screen
    Bytes (*make)();
};

const PictureCase kCases[] = {
    {"5 x 5 PNG whose header says 16000 x 16000, icon", "", [] { return lyingPng(16000); }},
    {"12000 x 12000 banded PNG, icon", "",
     [] {
         return streamedPng(12000, 12000, [](int y, std::uint8_t* o) {
             for (int x = 0; x < 12000; ++x, o += 4) {
                 o[0] = static_cast<std::uint8_t>(y / 750 * 16);
                 o[1] = static_cast<std::uint8_t>(x / 1000 * 20);
                 o[2] = 120;
                 o[3] = 255;
             }
         }, 6);
     }},
    {"2268 x 1512 photograph (PNG), full screen", "%fullinster",
     [] { return streamedPng(2268, 1512, [](int y, std::uint8_t* o) { photoRow(2268, y, o); }, 6); }},
    {"4000 x 4000 photograph (JPEG), full screen", "%fullinster",
     [] {
         engine::Texture photo(4000, 4000);
         for (int y = 0; y < 4000; ++y) photoRow(4000, y, photo.pixels().data() + static_cast<std::size_t>(y) * 4000 * 4);
         return photo.encodeToJPG(90);
     }},
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The kernel's peak resident size of this process, reset with /proc/self/clear_refs.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Run {
    double longestMs = 0;    // main thread, frames without a transfer in flight
    double receivingMs = 0;  // frames in which the web client was still receiving
    int shownWidth = 0, shownHeight = 0;
};

// Runs `fetch` to its end, frame by frame, as real time would: the worker is never waited for.
void runFetch(engine::ManualClock& clock, const std::string& address, const std::string& package, const std::string& key,
              bool decode, Run& run) {
    using Clock = std::chrono::steady_clock;
    auto result = std::make_shared<PictureCache::Result>();
    engine::SceneObject* host = engine::SceneObject::create("Host");
    auto* component = host->addComponent<engine::Component>();
    engine::RoutineHandle routine;
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    bool started = false;
    do {
        const bool receiving = engine::WebClient::runningCount() > 0;
        const double start = threadCpuMs();
        clock.advance(1.0 / 60.0);
        if (!started) routine = component->startRoutine(PictureCache::fetch(address, package, key, decode, result));
        started = true;
        engine::Engine::runFrame();
        const double ms = threadCpuMs() - start;
        double& slot = receiving ? run.receivingMs : run.longestMs;
        slot = std::max(slot, ms);
        if (Clock::now() > deadline) throw std::runtime_error("the picture did not settle");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!routine.done());
    if (result->texture) {
        run.shownWidth = result->texture->width();
        run.shownHeight = result->texture->height();
    }
    engine::SceneObject::destroy(host);
}

void BM_PicturePipeline(benchmark::State& state) {
    const PictureCase& c = kCases[state.range(0)];
    const Bytes bytes = c.make();
    stunt::test::HttpTestServer server;
    if (!server.start()) throw std::runtime_error("no loopback server");
    const std::string package = "com.rampriders.picture" + std::to_string(state.range(0));
    server.serveBytes("/p/" + package + ".png", bytes, "image/png");
    Run run;
    double peak = 0;
    std::uintmax_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = stunt::test::makeTempDir("picture-bench");
        auto clock = std::make_shared<engine::ManualClock>();
        stunt::test::bootQuietEngine(dir, clock);
        engine::Application::setScreenSize(1280, 720);
        engine::PlayerSettings::set(PromoDownload::kStallSetting, "1000000");  // the manual clock runs ahead
        engine::PlayerSettings::set("net_lockstep", "0");                       // frames as real time runs them
        resetPeak();
        state.ResumeTiming();
        const std::string address = server.url("/p/" + package + ".png");
        runFetch(*clock, address, package, c.key, false, run);  // cached, as the walks do
        runFetch(*clock, address, package, c.key, true, run);   // shown
        runFetch(*clock, address, package, c.key, true, run);   // shown again
        GifCacheWorker::waitIdle();
        state.PauseTiming();
        peak = std::max(peak, peakMiB());
        const auto file = PictureCache::fileFor(package, c.key);
        std::error_code missing;
        kept = file ? std::filesystem::file_size(*file, missing) : 0;
        if (missing) kept = 0;
        engine::Engine::shutdown();
        stunt::test::removeTree(dir);
        state.ResumeTiming();
    }
    state.SetLabel(c.what);
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["kept_KiB"] = static_cast<double>(kept) / 1024.0;
    state.counters["shown_w"] = run.shownWidth;
    state.counters["shown_h"] = run.shownHeight;
    state.counters["longest_frame_ms"] = run.longestMs;
    state.counters["longest_frame_ms_receiving"] = run.receivingMs;
    state.counters["peak_rss_MiB"] = peak;
}
BENCHMARK(BM_PicturePipeline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bytes decoded whole on the calling thread (the pixel budgets refuse the first two).
void BM_FullSizeDecodeOnTheMainThread(benchmark::State& state) {
    const PictureCase& c = kCases[state.range(0)];
    const Bytes bytes = c.make();
    bool decoded = false;
    for (auto _ : state) {
        engine::DecodedImage image;
        std::string error;
        decoded = engine::Texture::decodePicture(bytes.data(), bytes.size(), image, error);
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(std::string(c.what) + (decoded ? "" : " (refused by the pixel budget)"));
}
BENCHMARK(BM_FullSizeDecodeOnTheMainThread)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
