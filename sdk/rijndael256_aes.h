#pragma once

// The Rijndael-256 paths built on the AES instructions (x86 only). Round keys are
// 15 rounds of 32 bytes in memory order: the first 16 bytes of a round belong to
// columns 0-3, the last 16 to columns 4-7. Decryption keys are for the equivalent
// inverse cipher (reversed, inner rounds through InvMixColumns).
//
// Callers check the CPU first (Rijndael256::Supports); these functions assume the
// instructions exist.
#include <cstddef>
#include <cstdint>

namespace ZebAdSdk::rijndael256_aes {

constexpr std::size_t kRoundKeyBytes = 15 * 32;

// Both schedules with the AES instructions, so no table is indexed by key bytes.
void ExpandKeys(const std::uint8_t* key, std::uint8_t* encryptKeys, std::uint8_t* decryptKeys);

// CBC over whole blocks; `in` and `out` may be the same buffer for encryption only.
void EncryptCbc(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                const std::uint8_t* iv);
void DecryptCbcAesNi(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                     const std::uint8_t* iv);
void DecryptCbcVaes(const std::uint8_t* keys, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                    const std::uint8_t* iv);

}  // namespace ZebAdSdk::rijndael256_aes
