// The VAES path: CBC decryption with two blocks per pair of 256-bit registers,
// eight blocks in flight.
#include "sdk/rijndael256_aes.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("aes,sse4.1,avx2,vaes"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("aes,sse4.1,avx2,vaes")
#endif

#include "sdk/rijndael256_aes_rounds.h"

namespace ZebAdSdk::rijndael256_aes {
namespace {

// Register a holds the left halves of two consecutive blocks, register b their
// right halves, so the per-round blend stays within 128-bit lanes.
struct Ymm {
    using V = __m256i;
    // DecryptGroup and DecryptCbcWith derive stride and group size from this, here 64 bytes per
    // register pair, so Load and Store must handle exactly two blocks.
    static constexpr std::size_t kBlocks = 2;

    // Both lanes get the same 16 bytes, since the two blocks share round keys and masks.
    static V Broadcast(const std::uint8_t* p) {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void Load(const std::uint8_t* p, V& a, V& b) {
        const V first = _mm256_loadu_si256(reinterpret_cast<const V*>(p));
        const V second = _mm256_loadu_si256(reinterpret_cast<const V*>(p + 32));
        // 0x20 joins the low lanes and 0x31 the high ones: a receives bytes 0-15 and 32-47, b
        // receives 16-31 and 48-63.
        a = _mm256_permute2x128_si256(first, second, 0x20);
        b = _mm256_permute2x128_si256(first, second, 0x31);
    }
    static void Store(std::uint8_t* p, V a, V b, const std::uint8_t* chain) {
        // The same two permutations undo Load and restore block order before the XOR with 64
        // consecutive chain bytes.
        const V first = _mm256_permute2x128_si256(a, b, 0x20);
        const V second = _mm256_permute2x128_si256(a, b, 0x31);
        _mm256_storeu_si256(reinterpret_cast<V*>(p),
                            _mm256_xor_si256(first, _mm256_loadu_si256(reinterpret_cast<const V*>(chain))));
        _mm256_storeu_si256(reinterpret_cast<V*>(p + 32),
                            _mm256_xor_si256(second, _mm256_loadu_si256(reinterpret_cast<const V*>(chain + 32))));
    }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V Blend(V a, V b, V mask) { return _mm256_blendv_epi8(a, b, mask); }
    // Indexes within each 128-bit lane, which suits mask positions of 0 to 15.
    static V Shuffle(V a, V order) { return _mm256_shuffle_epi8(a, order); }
    static V Decrypt(V a, V key) { return _mm256_aesdec_epi128(a, key); }
    static V DecryptLast(V a, V key) { return _mm256_aesdeclast_epi128(a, key); }
    static V Encrypt(V a, V key) { return _mm256_aesenc_epi128(a, key); }
    static V EncryptLast(V a, V key) { return _mm256_aesenclast_epi128(a, key); }
};

}  // namespace

void DecryptCbcVaes(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                    const std::uint8_t* iv) {
    // Five register pairs make groups of ten blocks. For 25 blocks, the first runs alone against
    // the IV, two groups cover the next 20, and the last four run singly on Xmm.
    DecryptCbcWith<Ymm, 5>(keys, in, out, blocks, iv);
}

}  // namespace ZebAdSdk::rijndael256_aes

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
