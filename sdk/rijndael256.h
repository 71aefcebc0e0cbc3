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
// the wide block, hence this implementation. It runs on the AES instructions where
// the CPU has them (chosen at run time, constant-time), else on portable T-tables
// (which index tables by secret bytes, so their timing depends on key and data).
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

    enum class Path {
        kPortable,  // T-tables, any CPU
        kAesNi,     // AES-NI on 128-bit registers
        kVaes,      // VAES on 256-bit registers for decryption, AES-NI otherwise
    };

    [[nodiscard]] static bool Supports(Path path);
    [[nodiscard]] static Path BestPath();
    [[nodiscard]] static const char* PathName(Path path);

    // Runs on BestPath().
    explicit Rijndael256(KeyView key);
    // Throws std::invalid_argument when this CPU lacks the path's instructions.
    Rijndael256(KeyView key, Path path);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    [[nodiscard]] Path path() const { return path_; }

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
    // CBC over whole blocks on this object's path; encryption may work in place.
    void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, const std::uint8_t* iv) const;
    void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, const std::uint8_t* iv) const;

    Path path_;
    // Portable path: big-endian column words. AES paths: the same round keys as
    // bytes in memory order (decryption keys likewise), read through byte pointers.
    alignas(32) std::array<std::uint32_t, kRoundKeyWords> encryptKeys_{};
    alignas(32) std::array<std::uint32_t, kRoundKeyWords> decryptKeys_{};
};

}  // namespace ZebAdSdk
