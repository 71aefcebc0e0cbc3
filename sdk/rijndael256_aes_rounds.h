#pragma once

// Rijndael-256 rounds on the AES round instructions, over a register traits class
// (128-bit registers for AES-NI, 256-bit ones for VAES). Included only by the files
// that switch those instructions on for their own functions; everything here has
// internal linkage so no inline copy leaks into code that runs on any CPU.
//
// The 256-bit state is kept as two 128-bit halves, columns 0-3 and 4-7. A round of
// AES (ShiftRows with shifts 0-3 over 4 columns, SubBytes, MixColumns, round key)
// differs from a Rijndael-256 round only in the row shifts (0, 1, 3, 4 over 8
// columns), and SubBytes commutes with any byte permutation. So each round first
// moves every byte to where AES's own ShiftRows will carry it to its Rijndael-256
// place: one byte blend picks, per position, the half each byte comes from, one
// byte shuffle undoes AES's shift. The same holds for decryption with the inverse
// shifts. No table is indexed by state or key bytes.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ZebAdSdk::rijndael256_aes {
namespace {

constexpr int kRounds = 14;
constexpr std::size_t kBlockBytes = 32;

struct ByteMasks {
    alignas(16) std::uint8_t blend[16];    // 0x80: the byte comes from the other half
    alignas(16) std::uint8_t shuffle[16];  // source position of each byte within the blend
};

constexpr ByteMasks MakeMasks(bool decrypt) {
    constexpr int kRowShift[4] = {0, 1, 3, 4};
    ByteMasks masks{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Output column `column` of the first half takes row `row` from `source`.
            const int shift = decrypt ? -kRowShift[row] : kRowShift[row];
            const int source = (column + shift + 8) % 8;
            const int position = 4 * (source % 4) + row;
            masks.blend[position] = source >= 4 ? 0x80 : 0x00;
            // The column AES's ShiftRows (or its inverse) moves into `column`.
            const int aesColumn = (column + (decrypt ? -row : row) + 4) % 4;
            masks.shuffle[4 * aesColumn + row] = static_cast<std::uint8_t>(position);
        }
    }
    return masks;
}

constexpr ByteMasks kEncryptMasks = MakeMasks(false);
constexpr ByteMasks kDecryptMasks = MakeMasks(true);

// One block per pair of registers.
struct Xmm {
    using V = __m128i;
    static constexpr std::size_t kBlocks = 1;

    static V Broadcast(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Load(const std::uint8_t* p, V& a, V& b) {
        a = _mm_loadu_si128(reinterpret_cast<const V*>(p));
        b = _mm_loadu_si128(reinterpret_cast<const V*>(p + 16));
    }
    // Stores the blocks XORed with the chain bytes (the preceding cipher text or the IV).
    static void Store(std::uint8_t* p, V a, V b, const std::uint8_t* chain) {
        _mm_storeu_si128(reinterpret_cast<V*>(p), _mm_xor_si128(a, _mm_loadu_si128(reinterpret_cast<const V*>(chain))));
        _mm_storeu_si128(reinterpret_cast<V*>(p + 16),
                         _mm_xor_si128(b, _mm_loadu_si128(reinterpret_cast<const V*>(chain + 16))));
    }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V Blend(V a, V b, V mask) { return _mm_blendv_epi8(a, b, mask); }
    static V Shuffle(V a, V order) { return _mm_shuffle_epi8(a, order); }
    static V Encrypt(V a, V key) { return _mm_aesenc_si128(a, key); }
    static V EncryptLast(V a, V key) { return _mm_aesenclast_si128(a, key); }
    static V Decrypt(V a, V key) { return _mm_aesdec_si128(a, key); }
    static V DecryptLast(V a, V key) { return _mm_aesdeclast_si128(a, key); }
};

template <class T, bool kDecrypt, bool kLast>
inline void Round(typename T::V& a, typename T::V& b, typename T::V blend, typename T::V shuffle,
                  const std::uint8_t* key) {
    using V = typename T::V;
    const V left = T::Shuffle(T::Blend(a, b, blend), shuffle);
    const V right = T::Shuffle(T::Blend(b, a, blend), shuffle);
    const V keyLeft = T::Broadcast(key);
    const V keyRight = T::Broadcast(key + 16);
    if constexpr (kDecrypt && kLast) {
        a = T::DecryptLast(left, keyLeft);
        b = T::DecryptLast(right, keyRight);
    } else if constexpr (kDecrypt) {
        a = T::Decrypt(left, keyLeft);
        b = T::Decrypt(right, keyRight);
    } else if constexpr (kLast) {
        a = T::EncryptLast(left, keyLeft);
        b = T::EncryptLast(right, keyRight);
    } else {
        a = T::Encrypt(left, keyLeft);
        b = T::Encrypt(right, keyRight);
    }
}

// All rounds on N independent register pairs, interleaved so the round
// instructions' latency is hidden.
template <class T, int N, bool kDecrypt>
inline void RunRounds(const std::uint8_t* keys, typename T::V (&a)[N], typename T::V (&b)[N]) {
    using V = typename T::V;
    const ByteMasks& masks = kDecrypt ? kDecryptMasks : kEncryptMasks;
    const V blend = T::Broadcast(masks.blend);
    const V shuffle = T::Broadcast(masks.shuffle);
    const V keyLeft = T::Broadcast(keys);
    const V keyRight = T::Broadcast(keys + 16);
    for (int j = 0; j < N; ++j) {
        a[j] = T::Xor(a[j], keyLeft);
        b[j] = T::Xor(b[j], keyRight);
    }
    for (int round = 1; round < kRounds; ++round) {
        for (int j = 0; j < N; ++j) {
            Round<T, kDecrypt, false>(a[j], b[j], blend, shuffle, keys + kBlockBytes * round);
        }
    }
    for (int j = 0; j < N; ++j) {
        Round<T, kDecrypt, true>(a[j], b[j], blend, shuffle, keys + kBlockBytes * kRounds);
    }
}

// Decrypts N * T::kBlocks consecutive blocks; `chain` points at the 32 bytes each
// block is XORed with, consecutive as well.
template <class T, int N>
inline void DecryptGroup(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out,
                         const std::uint8_t* chain) {
    using V = typename T::V;
    constexpr std::size_t kStride = kBlockBytes * T::kBlocks;
    V a[N];
    V b[N];
    for (int j = 0; j < N; ++j) {
        T::Load(in + kStride * j, a[j], b[j]);
    }
    RunRounds<T, N, true>(keys, a, b);
    for (int j = 0; j < N; ++j) {
        T::Store(out + kStride * j, a[j], b[j], chain + kStride * j);
    }
}

// CBC decryption is parallel: block i needs only cipher blocks i and i - 1. The
// first block chains on the IV; every later one on the cipher text just before
// it, so the bulk reads its chain bytes straight from the input.
template <class T, int N>
inline void DecryptCbcWith(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t blocks, const std::uint8_t* iv) {
    if (blocks == 0) {
        return;
    }
    DecryptGroup<Xmm, 1>(keys, in, out, iv);
    constexpr std::size_t kGroup = N * T::kBlocks;
    std::size_t i = 1;
    for (; i + kGroup <= blocks; i += kGroup) {
        DecryptGroup<T, N>(keys, in + kBlockBytes * i, out + kBlockBytes * i, in + kBlockBytes * (i - 1));
    }
    for (; i < blocks; ++i) {
        DecryptGroup<Xmm, 1>(keys, in + kBlockBytes * i, out + kBlockBytes * i, in + kBlockBytes * (i - 1));
    }
}

}  // namespace
}  // namespace ZebAdSdk::rijndael256_aes
