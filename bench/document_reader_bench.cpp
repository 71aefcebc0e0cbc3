// Reading a 16 KiB configuration document: the well-formedness check alone, the check with the
// parse, and the whole read into the store, with and without the decryption before it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/io/log.h"
#include "platform/analytics/analytics_recorder.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/tests/document_fixture.h"
#include "startup/marqellocal.h"

namespace {

using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

// Measures the reading of one generated document in widening stages, so the cost of a stage shows
// as the difference between two results. The text is built once, on first use, and shared by the
// benchmarks. The full read goes through readIntoStore and runs in two variants, whose difference
// is the decryption.
const std::string kPass = "bench pass phrase";

// A global document of every required attribute, filled up to 16 KiB with popup entries.
const std::string& document16KiB() {
    static const std::string text = [] {
        stunt::test::Attributes attributes = stunt::test::requiredAttributes();
        attributes.emplace_back("NativePopupCount", "0");
        int entries = 0;
        std::string xml;
        // Every round adds one entry and renders the document again, since only the rendered text
        // tells the size. The count is updated before rendering, so it matches whichever round
        // ends the loop: after the first, entry 0 exists and the count is 1. The result is at
        // least 16 KiB, not exactly.
        do {
            attributes.emplace_back("NativeGameName" + std::to_string(entries), "Stunt Game " + std::to_string(entries));
            attributes.emplace_back("NativeURL" + std::to_string(entries), "com.maker.stunt" + std::to_string(entries));
            ++entries;
            attributes = stunt::test::with(attributes, "NativePopupCount", std::to_string(entries));
            xml = stunt::test::documentOf(attributes);
        } while (xml.size() < 16 * 1024);
        return xml;
    }();
    return text;
}

void readIntoStore(const std::string& text) {
    // The parse call receives only the text, so the document's kind is set beforehand through this
    // static.
    Marqellocal::xmltype = XML::Global;
    MarqelAds::temp_parsingxml(text);
}

void BM_WellFormednessCheck_16KiB(benchmark::State& state) {
    const std::string& text = document16KiB();
    for (auto _ : state) ZebAdSdk::document_reader::checkWellFormed(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseDocument_16KiB(benchmark::State& state) {
    const std::string& text = document16KiB();
    for (auto _ : state) benchmark::DoNotOptimize(ZebAdSdk::document_reader::parseDocument(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <bool Encrypted>
void BM_ReadDocument_16KiB(benchmark::State& state) {
    engine::Log::setConsole(false);
    const std::string& text = document16KiB();
    // Encrypted once outside the loop, in both variants; only the decryption is ever timed.
    const std::string cipherText = ZebAdSdk::StringCipher::Encrypt(text, kPass);
    for (auto _ : state) {
        readIntoStore(Encrypted ? ZebAdSdk::StringCipher::Decrypt(cipherText, kPass) : text);
        // Clearing the recorder is housekeeping between reads, so the timer stands still for it.
        state.PauseTiming();
        platform::AnalyticsRecorder::clear();  // the read's ad events would pile up
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_WellFormednessCheck_16KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseDocument_16KiB)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDocument_16KiB, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadDocument_16KiB, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
