/*
 * Checks the 256-bit-block Rijndael cipher on each implementation path the CPU supports, from
 * single blocks up to padded CBC chains. Fixed answers and hand-made padding cover the block
 * function and the rules for rejecting input; random messages are then compared with libmcrypt in
 * both directions. The parameterised tests take their path from GetParam() and are skipped where
 * the CPU lacks it, while the last test checks which path is chosen by default. Random data comes
 * from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sdk/rijndael256.h"

namespace ZebAdSdk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, Rijndael256::kBlockSize>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    // Two digits make one byte, so "2b7e" gives 0x2b, 0x7e. The bound i + 1 leaves out a single
    // digit at the end rather than reading it as a byte.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> ToArray(const Bytes& bytes) {
    // The input must hold at least N bytes, since copy_n reads exactly N without checking; bytes
    // beyond N are ignored.
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), N, out.begin());
    return out;
}

const Block kKey = ToArray<32>(FromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe"));

// Every case runs on each implementation path this CPU has.
class Rijndael256Test : public testing::TestWithParam<Rijndael256::Path> {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the bodies may use the path
        // without asking again.
        if (!Rijndael256::Supports(GetParam())) {
            GTEST_SKIP() << "this CPU has no " << Rijndael256::PathName(GetParam()) << " instructions";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, Rijndael256Test,
                         testing::Values(Rijndael256::Path::kPortable, Rijndael256::Path::kAesNi,
                                         Rijndael256::Path::kVaes),
                         [](const testing::TestParamInfo<Rijndael256::Path>& param) {
                             std::string name = Rijndael256::PathName(param.param);
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so a hyphen from PathName has to go.
                             std::erase(name, '-');
                             return name;
                         });

TEST_P(Rijndael256Test, KnownAnswerBlockBothWays) {
    const Rijndael256 cipher(kKey, GetParam());
    const Block plain = ToArray<32>(FromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8"));
    const Block expected = ToArray<32>(FromHex("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"));

    Block encrypted{};
    cipher.EncryptBlock(plain, encrypted);
    EXPECT_EQ(encrypted, expected);

    // Decryption starts from the block just produced, not from the expected one, so this check
    // tells whether the two directions undo each other even when the answer above is wrong.
    Block decrypted{};
    cipher.DecryptBlock(encrypted, decrypted);
    EXPECT_EQ(decrypted, plain);
}

TEST_P(Rijndael256Test, CbcPadsToNextWholeBlockAndRoundTrips) {
    const Rijndael256 cipher(kKey, GetParam());
    const Block iv{};
    for (std::size_t length : {0U, 1U, 31U, 32U, 33U, 64U}) {
        SCOPED_TRACE(length);
        const Bytes plain(length, 0xA5);
        const Bytes encrypted = cipher.EncryptCbc(plain, iv);
        // Padding is added even to whole blocks: 0, 1 and 31 bytes give 32, 32 and 33 give 64, and
        // 64 gives 96.
        EXPECT_EQ(encrypted.size(), (length / 32 + 1) * 32);
        EXPECT_EQ(cipher.DecryptCbc(encrypted, iv), plain);
    }
}

// Build cipher texts whose last decrypted block is chosen freely: encrypt a raw
// block (no padding) by hand with the IV trick, then check DecryptCbc's verdict.
TEST_P(Rijndael256Test, CbcRejectsMalformedPaddingAndPartialBlocks) {
    const Rijndael256 cipher(kKey, GetParam());
    const Block zeroIv{};
    auto encryptRaw = [&](Block lastPlain) {
        Block out{};
        cipher.EncryptBlock(lastPlain, out);  // single block with zero IV: C = E(P)
        return Bytes(out.begin(), out.end());
    };
    // The block is filled first and its end overwritten: withTail(7, {3, 2, 3}) is 29 sevens
    // followed by 3, 2, 3.
    auto withTail = [](std::uint8_t fill, std::initializer_list<std::uint8_t> tail) {
        Block b{};
        b.fill(fill);
        std::copy(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size()));
        return b;
    };

    struct Case {
        const char* name;
        Block lastBlock;
        bool accepted;
    };
    // The last byte n must lie in 1 to 32, and the last n bytes must all equal n. In 3, 2, 3 the
    // final 3 asks for three threes and meets a 2; with 31, 32 at the end just the byte before the
    // last is wrong. The sevens of "pad 1" are ordinary data.
    const Case cases[] = {
        {"pad 1", withTail(7, {1}), true},
        {"pad 32", withTail(32, {}), true},
        {"pad 0", withTail(7, {0}), false},
        {"pad 33", withTail(33, {}), false},
        {"pad 255", withTail(7, {255}), false},
        {"pad 3 with unequal bytes", withTail(7, {3, 2, 3}), false},
        {"pad 32 with one odd byte", withTail(32, {31, 32}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cipher.DecryptCbc(encryptRaw(c.lastBlock), zeroIv).has_value(), c.accepted);
    }

    // An empty text has no last block to take padding from, and 33 or 31 bytes do not divide into
    // blocks of 32.
    EXPECT_FALSE(cipher.DecryptCbc(Bytes{}, zeroIv));
    EXPECT_FALSE(cipher.DecryptCbc(Bytes(33, 0), zeroIv));
    EXPECT_FALSE(cipher.DecryptCbc(Bytes(31, 0), zeroIv));
}

// libmcrypt's "rijndael-256" serves as an independent reference for the whole CBC
// chain; it does not pad, so PKCS#7 is applied by hand on its side.
class McryptCbc {
public:
    // The casts are there because the library declares its name parameters as char* although
    // literals are const.
    McryptCbc() : module_(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                             const_cast<char*>("cbc"), nullptr)) {}
    ~McryptCbc() {
        if (module_ != MCRYPT_FAILED) {
            mcrypt_module_close(module_);
        }
    }
    // A copy would hold the same module handle, and both destructors would close it.
    McryptCbc(const McryptCbc&) = delete;
    McryptCbc& operator=(const McryptCbc&) = delete;

    bool available() const { return module_ != MCRYPT_FAILED; }

    Bytes Encrypt(const Block& key, const Block& iv, Bytes plain) {
        // 300 bytes leave 12 in the last block and get 20 pad bytes; 64 bytes leave none and get a
        // full 32.
        const std::size_t pad = 32 - plain.size() % 32;
        plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));
        Run(key, iv, plain, true);
        return plain;
    }

    Bytes Decrypt(const Block& key, const Block& iv, Bytes cipherText) {
        Run(key, iv, cipherText, false);
        // The last byte gives the number of pad bytes to drop. It is not checked, so the input
        // must be non-empty and correctly padded.
        cipherText.resize(cipherText.size() - cipherText.back());
        return cipherText;
    }

private:
    // Key and IV come by value because libmcrypt wants non-const pointers. ASSERT_EQ needs a
    // function returning void, which is why this step is separate from Encrypt and Decrypt; if it
    // fails, Run returns with data unchanged and the caller carries on.
    void Run(Block key, Block iv, Bytes& data, bool encrypt) {
        ASSERT_EQ(mcrypt_generic_init(module_, key.data(), static_cast<int>(key.size()), iv.data()), 0);
        const int rc = encrypt ? mcrypt_generic(module_, data.data(), static_cast<int>(data.size()))
                               : mdecrypt_generic(module_, data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(rc, 0);
        // Ends this key's session but keeps the module open, so the next call can initialise it
        // with another key and IV.
        mcrypt_generic_deinit(module_);
    }

    MCRYPT module_;
};

TEST_P(Rijndael256Test, CbcAgreesWithLibmcryptBothWays) {
    McryptCbc reference;
    ASSERT_TRUE(reference.available());
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // The longest message, 300 bytes, pads to 320, so up to ten blocks are chained.
    std::uniform_int_distribution<std::size_t> length(0, 300);
    auto randomBytes = [&](std::size_t n) {
        Bytes out(n);
        for (auto& b : out) {
            b = static_cast<std::uint8_t>(byte(rng));
        }
        return out;
    };

    for (int round = 0; round < 50; ++round) {
        const Block key = ToArray<32>(randomBytes(32));
        const Block iv = ToArray<32>(randomBytes(32));
        const Bytes plain = randomBytes(length(rng));
        SCOPED_TRACE(plain.size());
        const Rijndael256 ours(key, GetParam());

        // Equal cipher texts alone would not test decryption, so each side also decrypts what the
        // other one made.
        const Bytes oursEncrypted = ours.EncryptCbc(plain, iv);
        EXPECT_EQ(reference.Decrypt(key, iv, oursEncrypted), plain);

        const Bytes theirsEncrypted = reference.Encrypt(key, iv, plain);
        EXPECT_EQ(theirsEncrypted, oursEncrypted);
        EXPECT_EQ(ours.DecryptCbc(theirsEncrypted, iv), plain);
    }
}

// The instruction paths decrypt in batches (4 or 8 blocks after the first); every
// count up to three batches, so each remainder and batch edge, against libmcrypt.
TEST_P(Rijndael256Test, CbcDecryptsEveryBatchShapeLikeLibmcrypt) {
    McryptCbc reference;
    ASSERT_TRUE(reference.available());
    std::mt19937 rng(7);
    Block key{};
    Block iv{};
    for (auto* bytes : {&key, &iv}) {
        std::generate(bytes->begin(), bytes->end(), [&] { return static_cast<std::uint8_t>(rng()); });
    }
    const Rijndael256 ours(key, GetParam());
    // The first block stands apart from the batches, so three batches of eight end at 1 + 24 = 25
    // blocks; 26 goes one past that edge.
    for (std::size_t blocks = 1; blocks <= 26; ++blocks) {
        SCOPED_TRACE(blocks);
        // One byte less than whole blocks leaves room for a single pad byte, so the cipher text
        // has exactly the wanted number of blocks: 26 * 32 - 1 = 831 bytes pad to 832.
        Bytes plain(blocks * 32 - 1);
        std::generate(plain.begin(), plain.end(), [&] { return static_cast<std::uint8_t>(rng()); });
        EXPECT_EQ(ours.DecryptCbc(reference.Encrypt(key, iv, plain), iv), plain);
    }
}

TEST(Rijndael256PathTest, BestPathIsTheWidestThisCpuHas) {
    EXPECT_TRUE(Rijndael256::Supports(Rijndael256::Path::kPortable));
    const Rijndael256::Path best = Rijndael256::BestPath();
    EXPECT_TRUE(Rijndael256::Supports(best));
    // The order of the questions matters: a CPU with both instruction sets must get kVaes, so
    // kAesNi is expected just where kVaes is absent.
    if (Rijndael256::Supports(Rijndael256::Path::kVaes)) {
        EXPECT_EQ(best, Rijndael256::Path::kVaes);
    } else if (Rijndael256::Supports(Rijndael256::Path::kAesNi)) {
        EXPECT_EQ(best, Rijndael256::Path::kAesNi);
    }
    // A cipher made without naming a path must settle on the same one.
    EXPECT_EQ(Rijndael256(kKey).path(), best);
}

}  // namespace
}  // namespace ZebAdSdk
