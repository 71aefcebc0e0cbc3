// Rijndael-256-CBC decryption throughput of each implementation path against
// libmcrypt and a plain copy on identical data, and the cost of decrypting a
// typical document including the key derivation.
#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/rijndael256.h"
#include "sdk/string_cipher.h"

namespace {

using ZebAdSdk::Rijndael256;
using Block = std::array<std::uint8_t, Rijndael256::kBlockSize>;

// Times decryption on one shared 1 MiB cipher text that Data() builds once from fixed seeds, so
// the CBC benchmarks work on identical bytes. DecryptOurs and DecryptMcrypt each do one full
// decryption, key setup included, and the benchmark functions only loop over them. The path
// comparison also takes its own clock readings, because the library's single time per iteration
// could not separate the three contenders. The last benchmark leaves the shared data aside and
// times the string cipher on a 16 KiB text.
constexpr std::size_t kMiB = 1024 * 1024;

// The fixed seed gives the same bytes on every run, so results stay comparable. Each byte is the
// low 8 bits of one generator word.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(rng());
    }
    return out;
}

struct Fixture {
    Block key{};
    Block iv{};
    std::vector<std::uint8_t> cipherText;  // exactly 1 MiB, valid PKCS#7 at the end

    // Key and IV are the two halves of one 64-byte draw. PKCS#7 adds a whole block when the input
    // already fills its last one: 1,048,576 - 32 = 1,048,544 bytes is a multiple of 32, so 32
    // bytes of padding bring the result to exactly 1 MiB.
    Fixture() {
        const auto keyBytes = RandomBytes(64, 1);
        std::memcpy(key.data(), keyBytes.data(), 32);
        std::memcpy(iv.data(), keyBytes.data() + 32, 32);
        cipherText = Rijndael256(key).EncryptCbc(RandomBytes(kMiB - 32, 2), iv);
    }
};

// Built on the first call and then shared. The benchmarks call it before their timing loop, which
// keeps the encryption out of the measurement.
const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

class McryptDecryptor {
public:
    McryptDecryptor()
        : module_(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr)) {
        // Throwing here means the destructor never runs, so a failed handle is not passed to
        // mcrypt_module_close.
        if (module_ == MCRYPT_FAILED) {
            throw std::runtime_error("libmcrypt has no rijndael-256");
        }
    }
    ~McryptDecryptor() { mcrypt_module_close(module_); }
    // The object owns the module handle; a copy would close it a second time.
    McryptDecryptor(const McryptDecryptor&) = delete;
    McryptDecryptor& operator=(const McryptDecryptor&) = delete;

    // Key schedule and IV reset on every call, as DecryptCbc does its own.
    void Decrypt(Block key, Block iv, std::vector<std::uint8_t>& buffer) {
        mcrypt_generic_init(module_, key.data(), static_cast<int>(key.size()), iv.data());
        mdecrypt_generic(module_, buffer.data(), static_cast<int>(buffer.size()));
        mcrypt_generic_deinit(module_);
    }

private:
    MCRYPT module_;
};

// Building the cipher inside the call makes the key schedule part of the measured time, matching
// what the libmcrypt side does. The output vector's allocation and release are counted too.
void DecryptOurs(const Fixture& data, Rijndael256::Path path = Rijndael256::BestPath()) {
    const Rijndael256 cipher(data.key, path);
    auto plain = cipher.DecryptCbc(data.cipherText, data.iv);
    benchmark::DoNotOptimize(plain);
}

void DecryptMcrypt(const Fixture& data, McryptDecryptor& mcrypt, std::vector<std::uint8_t>& buffer) {
    // libmcrypt decrypts in place, so the buffer needs fresh cipher text each time. After the
    // first call the assignment reuses the buffer's capacity and costs a copy but no allocation.
    buffer = data.cipherText;
    mcrypt.Decrypt(data.key, data.iv, buffer);
    benchmark::DoNotOptimize(buffer.data());
}

void BM_Rijndael256CbcDecrypt_Ours(benchmark::State& state) {
    const Fixture& data = Data();
    for (auto _ : state) {
        DecryptOurs(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.cipherText.size()));
}

void BM_Rijndael256CbcDecrypt_Mcrypt(benchmark::State& state) {
    const Fixture& data = Data();
    McryptDecryptor mcrypt;
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        DecryptMcrypt(data, mcrypt, buffer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.cipherText.size()));
}

// Alternates one path of ours, libmcrypt and a copy of the cipher text into a new
// vector (what DecryptCbc's output costs at least) within each iteration, so all
// three see the same machine state. "speedup" is libmcrypt's time over ours,
// "copy_ratio" ours over the copy's. The argument is the Rijndael256::Path.
void BM_Rijndael256CbcDecrypt_PathVsMcrypt(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto path = static_cast<Rijndael256::Path>(state.range(0));
    state.SetLabel(Rijndael256::PathName(path));
    // Checked before the cipher is built, so an unsupported path is reported as skipped and none
    // of its instructions are run.
    if (!Rijndael256::Supports(path)) {
        state.SkipWithError("this CPU has no such instructions");
        return;
    }
    const Fixture& data = Data();
    McryptDecryptor mcrypt;
    std::vector<std::uint8_t> buffer;
    Clock::duration ours{};
    Clock::duration theirs{};
    Clock::duration copy{};
    for (auto _ : state) {
        const auto start = Clock::now();
        DecryptOurs(data, path);
        // Each reading ends one section and starts the next, so no time falls between them. The
        // copied vector is freed after the last reading and stays out of the copy's time.
        const auto afterOurs = Clock::now();
        DecryptMcrypt(data, mcrypt, buffer);
        const auto afterMcrypt = Clock::now();
        std::vector<std::uint8_t> copied(data.cipherText);
        benchmark::DoNotOptimize(copied.data());
        const auto end = Clock::now();
        ours += afterOurs - start;
        theirs += afterMcrypt - afterOurs;
        copy += end - afterMcrypt;
    }
    // The data is 1 MiB, so this equals the iteration count. With 100 iterations, 0.05 s for ours
    // and 0.4 s for libmcrypt, the counters show 2000 and 250 MiB/s and a speedup of 8.
    const double mib = static_cast<double>(state.iterations()) * static_cast<double>(data.cipherText.size()) / kMiB;
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double theirsSeconds = std::chrono::duration<double>(theirs).count();
    const double copySeconds = std::chrono::duration<double>(copy).count();
    state.counters["ours_MiB_per_s"] = mib / oursSeconds;
    state.counters["mcrypt_MiB_per_s"] = mib / theirsSeconds;
    state.counters["copy_MiB_per_s"] = mib / copySeconds;
    state.counters["speedup"] = theirsSeconds / oursSeconds;
    state.counters["copy_ratio"] = oursSeconds / copySeconds;
}

void BM_StringCipherDecrypt_16KiBDocument(benchmark::State& state) {
    const std::string pass = "bench pass phrase";
    std::string document;
    while (document.size() < 16 * 1024) {
        document += "<app><id>" + std::to_string(document.size()) + "</id><name>Stunt Car</name></app>\n";
    }
    // The loop stops at or just past 16 KiB; cutting the tail makes the size exactly 16,384 bytes,
    // even if the last row is left incomplete.
    document.resize(16 * 1024);
    const std::string cipherText = ZebAdSdk::StringCipher::Encrypt(document, pass);
    for (auto _ : state) {
        auto plain = ZebAdSdk::StringCipher::Decrypt(cipherText, pass);
        benchmark::DoNotOptimize(plain);
    }
    // Throughput is counted in plain text bytes, not in the length of the encrypted string.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}

}  // namespace

BENCHMARK(BM_Rijndael256CbcDecrypt_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rijndael256CbcDecrypt_Mcrypt)->Unit(benchmark::kMillisecond);
// The enum travels as an integer argument and is cast back in the benchmark, giving one result row
// per path.
BENCHMARK(BM_Rijndael256CbcDecrypt_PathVsMcrypt)
    ->Arg(static_cast<int>(Rijndael256::Path::kPortable))
    ->Arg(static_cast<int>(Rijndael256::Path::kAesNi))
    ->Arg(static_cast<int>(Rijndael256::Path::kVaes))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringCipherDecrypt_16KiBDocument)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
