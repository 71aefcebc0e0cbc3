// Decoding a promoted app's GIF: a typical 320 x 240, 30-frame animation with a full first frame
// and smaller, partly transparent frames after it, as banner GIFs are made. Reports the time per
// GIF and per composited frame (the decoder composites 4 frames per engine frame).
//
// The whole pipeline as the game runs it (download from a loopback server, decode, cache write,
// then a second handler reading it back from the cache) for four GIF shapes, with the longest
// engine frame of each phase; beside it ImageMagick's `convert X -coalesce f%03d.png` on the same
// files, when ImageMagick is installed. Last, our decoder beside giflib's own decoding.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/player_settings.h"
#include "engine/net/web_request.h"
#include "platform/gifdecoder/gif_decoder.h"
#include "platform/gifdecoder/tests/gif_test_encoder.h"
#include "promo/gif_cache_worker.h"
#include "promo/my_gif_handler.h"
#include "promo/promo_download.h"
#include "sdk/marqel_ads.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_test_server.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 30;

std::vector<std::uint8_t> typicalGif() {
    stunt::test::GifTestImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.loopCount = 0;
    for (int c = 0; c < 256; ++c)
        image.colours.push_back(GifColorType{static_cast<GifByteType>(c), static_cast<GifByteType>(255 - c),
                                             static_cast<GifByteType>((c * 7) & 255)});
    std::mt19937 rng(7);
    for (int i = 0; i < kFrames; ++i) {
        stunt::test::GifTestFrame f;
        // The first frame covers the screen; the others redraw a moving part of it.
        f.width = i == 0 ? kWidth : kWidth / 2;
        f.height = i == 0 ? kHeight : kHeight / 2;
        f.left = i == 0 ? 0 : (i * 11) % (kWidth / 2);
        f.top = i == 0 ? 0 : (i * 7) % (kHeight / 2);
        f.indices.resize(static_cast<std::size_t>(f.width * f.height));
        // Runs of a colour with some noise: compresses like drawn art, not like a flat fill.
        std::uint8_t colour = 0;
        for (std::size_t p = 0; p < f.indices.size(); ++p) {
            if (rng() % 16 == 0) colour = static_cast<std::uint8_t>(rng() % 255);
            f.indices[p] = colour;
        }
        f.delayCentiseconds = 8;
        f.disposal = DISPOSE_DO_NOT;
        f.transparent = i == 0 ? NO_TRANSPARENT_COLOR : 255;
        image.frames.push_back(std::move(f));
    }
    return stunt::test::encodeGif(image);
}

void BM_DecodeTypicalGif(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = typicalGif();
    for (auto _ : state) {
        std::string error;
        auto gif = platform::GifDecoder::decodeNow(bytes, error);
        if (!gif || gif->frames.size() != static_cast<std::size_t>(kFrames)) throw std::runtime_error(error);
        benchmark::DoNotOptimize(gif);
    }
    state.counters["file_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeTypicalGif)->Unit(benchmark::kMillisecond);

// The shapes promoted apps ship: a banner of partial frames, and 640 x 480 ones with a small
// sprite moving over a still background or with every frame redrawn whole.
enum class Shape { Banner, BannerFull, Sprite, Full };

struct GifCase {
    int width, height, frames;
    Shape shape;
};

constexpr GifCase kCases[] = {
    {320, 240, 30, Shape::Banner},
    {320, 240, 30, Shape::BannerFull},
    {640, 480, 60, Shape::Sprite},
    {640, 480, 60, Shape::Full},
};

std::vector<std::uint8_t> caseGif(const GifCase& c) {
    stunt::test::GifTestImage image;
    image.width = c.width;
    image.height = c.height;
    image.loopCount = 0;
    for (int i = 0; i < 256; ++i)
        image.colours.push_back(GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                             static_cast<GifByteType>((i * 7) & 255)});
    std::mt19937 rng(11);
    for (int i = 0; i < c.frames; ++i) {
        stunt::test::GifTestFrame f;
        const bool whole = i == 0 || c.shape == Shape::Full || c.shape == Shape::BannerFull;
        const int part = c.shape == Shape::Sprite ? 4 : 2;  // a sprite is a quarter of each side
        f.width = whole ? c.width : c.width / part;
        f.height = whole ? c.height : c.height / part;
        f.left = whole ? 0 : (i * 13) % (c.width - f.width);
        f.top = whole ? 0 : (i * 7) % (c.height - f.height);
        f.indices.resize(static_cast<std::size_t>(f.width * f.height));
        std::uint8_t colour = static_cast<std::uint8_t>(i);
        for (std::size_t p = 0; p < f.indices.size(); ++p) {
            if (rng() % 16 == 0) colour = static_cast<std::uint8_t>(rng() % 255);
            f.indices[p] = colour;
        }
        f.delayCentiseconds = 8;
        f.disposal = DISPOSE_DO_NOT;
        f.transparent = whole ? NO_TRANSPARENT_COLOR : 255;
        image.frames.push_back(std::move(f));
    }
    return stunt::test::encodeGif(image);
}

void setCaseLabel(benchmark::State& state, const GifCase& c) {
    static const char* const kNames[] = {"banner", "banner full frames", "moving sprite", "full frames"};
    state.SetLabel(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.frames) + " " +
                   kNames[static_cast<int>(c.shape)]);
}


// Engine frames until the handler is idle. The longest one, as the main thread's own CPU time in
// milliseconds (wall time would count every moment another process had the core), apart from the
// frames in which the web client was still receiving the file (on loopback a large body arrives
// within two or three frames; that is the HTTP layer's work, kept apart in `receiving`).
struct Longest {
    double gifWork = 0;
    double receiving = 0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Longest runHandler(engine::ManualClock& clock, const std::string& address) {
    using Clock = std::chrono::steady_clock;
    ZebAdSdk::MarqelAds::arlistgif = {address};
    engine::SceneObject* object = engine::SceneObject::create("GifHandler");
    object->setActive(false);
    MyGifHandler* handler = object->addComponent<MyGifHandler>();
    Longest longest;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool started = false;
    do {
        const bool receiving = engine::WebClient::runningCount() > 0;
        const double start = threadCpuMs();
        clock.advance(1.0 / 60.0);
        if (!started) object->setActive(true);  // the handler's start runs inside the measured frame
        started = true;
        engine::Engine::runFrame();
        const double ms = threadCpuMs() - start;
        double& slot = receiving ? longest.receiving : longest.gifWork;
        slot = std::max(slot, ms);
        if (Clock::now() > deadline) throw std::runtime_error("the GIF handler did not finish");
    } while (handler->loading());
    if (handler->Gifs.allGifs.size() != 1) throw std::runtime_error("the GIF did not load");
    return longest;
}

void BM_GifPipeline(benchmark::State& state) {
    const GifCase& c = kCases[state.range(0)];
    const std::vector<std::uint8_t> bytes = caseGif(c);
    stunt::test::HttpTestServer server;
    if (!server.start()) throw std::runtime_error("no loopback server");
    server.serveBytes("/gif/com.rampriders.bench.gif", bytes, "image/gif");
    Longest download, read;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = stunt::test::makeTempDir("gif-bench");
        auto clock = std::make_shared<engine::ManualClock>();
        stunt::test::bootQuietEngine(dir, clock);
        engine::PlayerSettings::set(PromoDownload::kStallSetting, "1000000");  // see BM_TenGifsInMemory
        state.ResumeTiming();
        const Longest d = runHandler(*clock, server.url("/gif/com.rampriders.bench.gif"));
        GifCacheWorker::waitIdle();  // the cache is whole before the second run reads it
        const Longest r = runHandler(*clock, server.url("/gif/com.rampriders.bench.gif"));
        download = {std::max(download.gifWork, d.gifWork), std::max(download.receiving, d.receiving)};
        read = {std::max(read.gifWork, r.gifWork), std::max(read.receiving, r.receiving)};
        state.PauseTiming();
        engine::Engine::shutdown();
        stunt::test::removeTree(dir);
        state.ResumeTiming();
    }
    setCaseLabel(state, c);
    state.counters["gif_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["longest_frame_ms_download"] = download.gifWork;
    state.counters["longest_frame_ms_receiving"] = download.receiving;
    state.counters["longest_frame_ms_cache_read"] = read.gifWork;
}
BENCHMARK(BM_GifPipeline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// ImageMagick on the same file, for comparison: decode and write every coalesced frame as PNG.
void BM_ImageMagickCoalesce(benchmark::State& state) {
    const GifCase& c = kCases[state.range(0)];
    const std::string dir = stunt::test::makeTempDir("gif-bench-im");
    const std::string gif = dir + "/in.gif";
    engine::Files::writeAllBytes(gif, caseGif(c));
    // /usr/bin is ImageMagick's own place; a `convert` elsewhere on the path may be something else.
    const std::string command = "/usr/bin/convert " + gif + " -coalesce " + dir + "/f%03d.png >/dev/null 2>&1";
    if (!std::filesystem::exists("/usr/bin/convert") || std::system(command.c_str()) != 0) {
        state.SkipWithError("ImageMagick's convert is not installed (scripts/install-deps.sh installs it)");
        stunt::test::removeTree(dir);
        return;
    }
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) throw std::runtime_error("convert failed");
    setCaseLabel(state, c);
    stunt::test::removeTree(dir);
}
BENCHMARK(BM_ImageMagickCoalesce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The process's resident size now, from /proc/self/statm.
double residentNowMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Ten promoted apps' GIFs (eight banners and two 640 x 480 ones) brought into memory with the
// default memory budget: what is held, what was left out, and the process's peak resident size.
void BM_TenGifsInMemory(benchmark::State& state) {
    stunt::test::HttpTestServer server;
    if (!server.start()) throw std::runtime_error("no loopback server");
    std::vector<std::string> list;
    for (int i = 0; i < 10; ++i) {
        const std::string path = "/gif/com.rampriders.app" + std::to_string(i) + ".gif";
        server.serveBytes(path, caseGif(kCases[i < 8 ? i % 2 : 2 + i % 2]), "image/gif");
        list.push_back(server.url(path));
    }
    std::size_t held = 0, gifs = 0;
    double residentMiB = 0;
    for (auto _ : state) {
        const std::string dir = stunt::test::makeTempDir("gif-bench-memory");
        auto clock = std::make_shared<engine::ManualClock>();
        stunt::test::bootQuietEngine(dir, clock);
        // The manual clock runs far ahead of real time here: no download may count as stalled.
        engine::PlayerSettings::set(PromoDownload::kStallSetting, "1000000");
        ZebAdSdk::MarqelAds::arlistgif = list;
        MyGifHandler* handler = engine::SceneObject::create("GifHandler")->addComponent<MyGifHandler>();
        while (handler->loading()) {
            clock->advance(1.0 / 60.0);
            engine::Engine::runFrame();
        }
        GifCacheWorker::waitIdle();
        held = handler->Gifs.heldBytes();
        gifs = handler->Gifs.allGifs.size();
        residentMiB = residentNowMiB();
        engine::Engine::shutdown();
        stunt::test::removeTree(dir);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["gifs_in_memory"] = static_cast<double>(gifs);
    state.counters["held_MiB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rss_loaded_MiB"] = residentMiB;
}
BENCHMARK(BM_TenGifsInMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// One 640 x 480 frame as the cache used to write it (zlib's default, adaptive filters) and as it
// writes it now; the counter is the file size.
void BM_EncodeCacheFrame(benchmark::State& state) {
    std::string error;
    const auto gif = platform::GifDecoder::decodeNow(caseGif(kCases[3]), error);
    if (!gif) throw std::runtime_error(error);
    const engine::Texture& frame = *gif->frames[5].texture;
    const engine::PngEncodeOptions options = state.range(0) ? engine::PngEncodeOptions::fast() : engine::PngEncodeOptions{};
    std::size_t size = 0;
    for (auto _ : state) size = frame.encodeToPNG(options).size();
    state.SetLabel(state.range(0) ? "zlib level 1, no filters" : "zlib default, filters");
    state.counters["png_KiB"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_EncodeCacheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Our decoder beside giflib used directly as a program would: DGifSlurp the file, then composite
// each saved image onto an RGBA screen (transparency, disposal) and copy out one buffer per frame,
// the same output as ours. The sizes: the shapes above and a 2000 x 2000 GIF of 10 full frames.
// Registered in pairs, so each size's two runs meet the same machine load, and last, as the
// heap they leave behind would change the memory figures above.
constexpr GifCase kSideBySide[] = {
    {320, 240, 30, Shape::Banner},
    {640, 480, 60, Shape::Sprite},
    {640, 480, 60, Shape::Full},
    {2000, 2000, 10, Shape::Full},
};

int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* in = static_cast<std::pair<const std::vector<std::uint8_t>*, std::size_t>*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(length), in->first->size() - in->second);
    std::memcpy(into, in->first->data() + in->second, n);
    in->second += n;
    return static_cast<int>(n);
}

std::size_t giflibDecode(const std::vector<std::uint8_t>& bytes) {
    std::pair<const std::vector<std::uint8_t>*, std::size_t> input{&bytes, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&input, readBytes, &code);
    if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("giflib could not read the GIF");
    const int w = gif->SWidth, h = gif->SHeight;
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0), previous;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, f, &control);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (control.DisposalMode == DISPOSE_PREVIOUS) previous = screen;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int sx = d.Left + x, sy = d.Top + y;
                const int index = image.RasterBits[y * d.Width + x];
                if (sx >= w || sy >= h || index == control.TransparentColor || index >= map->ColorCount) continue;
                std::uint8_t* px = &screen[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4];
                px[0] = map->Colors[index].Red;
                px[1] = map->Colors[index].Green;
                px[2] = map->Colors[index].Blue;
                px[3] = 255;
            }
        frames.push_back(screen);
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = d.Top; y < std::min(d.Top + d.Height, h); ++y)
                std::fill_n(&screen[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(d.Left)) * 4],
                            static_cast<std::size_t>(std::min(d.Width, w - d.Left)) * 4, std::uint8_t{0});
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            screen.swap(previous);
    }
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
    return frames.size();
}

void setSideBySideLabel(benchmark::State& state, const GifCase& c, const char* decoder) {
    state.SetLabel(std::string(decoder) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                   std::to_string(c.frames) + (c.shape == Shape::Full ? " full frames" : " partial frames"));
}

// glibc raises its mmap threshold when a large block is freed, so whether frame buffers come from
// the heap or from fresh, zeroed pages would depend on the benchmarks run before; both decoders
// start from the same raised threshold (freeing a block of its 32 MiB ceiling).
void primeHeap() {
    void* block = std::malloc(30u << 20);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// Arguments: 0 for ours, 1 for giflib, then the size.
void BM_GifDecoders(benchmark::State& state) {
    primeHeap();
    const bool ours = state.range(0) == 0;
    const GifCase& c = kSideBySide[state.range(1)];
    const std::vector<std::uint8_t> bytes = caseGif(c);
    for (auto _ : state) {
        std::size_t frames = 0;
        if (ours) {
            std::string error;
            auto gif = platform::GifDecoder::decodeNow(bytes, error, std::size_t{1} << 30);
            if (!gif) throw std::runtime_error(error);
            frames = gif->frames.size();
            benchmark::DoNotOptimize(gif);
        } else {
            frames = giflibDecode(bytes);
        }
        if (frames != static_cast<std::size_t>(c.frames)) throw std::runtime_error("frames lost");
    }
    setSideBySideLabel(state, c, ours ? "ours" : "giflib");
}
BENCHMARK(BM_GifDecoders)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
