// The AES-NI path: key schedules, CBC encryption (serial by nature) for both
// instruction paths, and CBC decryption four blocks at a time.
#include "sdk/rijndael256_aes.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstring>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("aes,sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("aes,sse4.1")
#endif

#include "sdk/rijndael256_aes_rounds.h"

namespace ZebAdSdk::rijndael256_aes {
namespace {

// SubBytes of a word: AES's last round on four copies of it (its ShiftRows then
// moves nothing) with a zero round key.
std::uint32_t SubWord(std::uint32_t w) {
    const __m128i copies = _mm_set1_epi32(static_cast<int>(w));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_aesenclast_si128(copies, _mm_setzero_si128())));
}

std::uint32_t LoadWord(const std::uint8_t* p) {
    std::uint32_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

void ExpandKeys(const std::uint8_t* key, std::uint8_t* encryptKeys, std::uint8_t* decryptKeys) {
    // Words in memory order on a little-endian CPU: byte 0 of a column is the low byte.
    constexpr std::size_t kKeyWords = 8;
    constexpr std::size_t kWords = kRoundKeyBytes / 4;
    std::memcpy(encryptKeys, key, 4 * kKeyWords);
    std::uint32_t roundConstant = 1;
    for (std::size_t i = kKeyWords; i < kWords; ++i) {
        std::uint32_t temp = LoadWord(encryptKeys + 4 * (i - 1));
        if (i % kKeyWords == 0) {
            temp = SubWord((temp >> 8) | (temp << 24)) ^ roundConstant;
            roundConstant = (roundConstant << 1) ^ ((roundConstant & 0x80) != 0 ? 0x11B : 0);
        } else if (i % kKeyWords == 4) {
            temp = SubWord(temp);
        }
        const std::uint32_t word = LoadWord(encryptKeys + 4 * (i - kKeyWords)) ^ temp;
        std::memcpy(encryptKeys + 4 * i, &word, sizeof word);
    }

    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t half = 0; half < 2; ++half) {
            const std::uint8_t* from = encryptKeys + kBlockBytes * static_cast<std::size_t>(kRounds - round) + 16 * half;
            __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            if (round != 0 && round != kRounds) {
                k = _mm_aesimc_si128(k);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(decryptKeys + kBlockBytes * static_cast<std::size_t>(round) + 16 * half), k);
        }
    }
}

void EncryptCbc(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                const std::uint8_t* iv) {
    __m128i a[1];
    __m128i b[1];
    Xmm::Load(iv, a[0], b[0]);
    for (std::size_t i = 0; i < blocks; ++i) {
        __m128i plainLeft;
        __m128i plainRight;
        Xmm::Load(in + kBlockBytes * i, plainLeft, plainRight);
        a[0] = Xmm::Xor(a[0], plainLeft);
        b[0] = Xmm::Xor(b[0], plainRight);
        RunRounds<Xmm, 1, false>(keys, a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kBlockBytes * i), a[0]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kBlockBytes * i + 16), b[0]);
    }
}

void DecryptCbcAesNi(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                     const std::uint8_t* iv) {
    DecryptCbcWith<Xmm, 6>(keys, in, out, blocks, iv);
}

}  // namespace ZebAdSdk::rijndael256_aes

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
