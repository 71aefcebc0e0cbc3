#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ZebAdSdk {

// Rijndael with a 256-bit block and a 256-bit key (14 rounds, row shifts 0, 1, 3, 4).
// This is not AES, whose block is 128 bits; common crypto libraries do not offer
// the wide block, hence this table-driven implementation.
//
// The expanded key is wiped when the object is destroyed, so the object is not
// copyable: copies would scatter key material the destructor never sees.
class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kRounds = 14;

    using BlockView = std::span<const std::uint8_t, kBlockSize>;
    using KeyView = std::span<const std::uint8_t, kKeySize>;

    explicit Rijndael256(KeyView key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    void EncryptBlock(BlockView in, std::span<std::uint8_t, kBlockSize> out) const;
    void DecryptBlock(BlockView in, std::span<std::uint8_t, kBlockSize> out) const;

    // CBC with PKCS#7: one to 32 pad bytes are always appended, so the output is
    // one block longer than the input when the input fills whole blocks.
    [[nodiscard]] std::vector<std::uint8_t> EncryptCbc(std::span<const std::uint8_t> plain, BlockView iv) const;

    // Empty when the input is empty or not whole blocks, or when the padding is
    // malformed (the usual symptom of a wrong key).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> DecryptCbc(std::span<const std::uint8_t> cipher,
                                                        BlockView iv) const;

private:
    static constexpr std::size_t kColumns = kBlockSize / 4;
    static constexpr std::size_t kRoundKeyWords = kColumns * (kRounds + 1);
    using State = std::array<std::uint32_t, kColumns>;

    void EncryptState(State& state) const;
    void DecryptState(State& state) const;

    std::array<std::uint32_t, kRoundKeyWords> encryptKeys_{};
    std::array<std::uint32_t, kRoundKeyWords> decryptKeys_{};
};

}  // namespace ZebAdSdk
