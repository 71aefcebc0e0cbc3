/*
 * Encrypts and decrypts 32-byte Rijndael blocks under a 32-byte key, singly or chained as CBC with
 * padding. S-boxes and round tables are computed at compile time, and CPU detection picks between
 * table code and the AES instruction functions. The constructor fills both key schedules in the
 * byte layout of the chosen path, so path_ must not change afterwards. Public calls funnel into
 * EncryptBlocks and DecryptBlocks, which branch on path_ or run the table rounds through
 * EncryptState and DecryptState.
 */
#include "sdk/rijndael256.h"

#include <openssl/crypto.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "sdk/rijndael256_aes.h"

#if defined(__x86_64__) || defined(__i386__)
// On other CPUs this stays undefined, so DetectCpu reports no features and the portable path is
// what remains.
#define STUNT_RIJNDAEL_AES 1
#include <cpuid.h>
#endif

namespace ZebAdSdk {
namespace {

using Table = std::array<std::uint32_t, 256>;
using ByteTable = std::array<std::uint8_t, 256>;

// Doubles x in the AES field: a bit shifted out of the top is folded back as 0x1B, so 0x40 becomes
// 0x80 and 0x80 becomes 0x1B.
constexpr std::uint8_t Xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

// Shift-and-add multiplication with XOR as the addition. GfMul(0x57, 3) combines 0x57 with its
// double 0xAE and gives 0xF9.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = Xtime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

constexpr std::uint8_t RotlByte(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr ByteTable MakeSbox() {
    // Multiplicative inverses from the powers of the generator 3.
    ByteTable exp{};
    ByteTable log{};
    std::uint8_t power = 1;
    // The 255 nonzero bytes each occur once among these powers, so log is filled for all x but 0.
    for (int i = 0; i < 255; ++i) {
        exp[static_cast<std::size_t>(i)] = power;
        log[power] = static_cast<std::uint8_t>(i);
        power = GfMul(power, 3);
    }
    ByteTable sbox{};
    for (int x = 0; x < 256; ++x) {
        // If x is 3^k, its inverse is 3^(255 - k). The modulo serves x = 1, where k is 0 and index
        // 255 would miss the filled part of exp; 0 has no inverse and maps to 0.
        const std::uint8_t inverse =
            x == 0 ? 0 : exp[static_cast<std::size_t>((255 - log[static_cast<std::size_t>(x)]) % 255)];
        sbox[static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(inverse ^ RotlByte(inverse, 1) ^ RotlByte(inverse, 2) ^
                                      RotlByte(inverse, 3) ^ RotlByte(inverse, 4) ^ 0x63);
    }
    return sbox;
}

// Needs a permutation: a duplicate entry would overwrite one slot and leave another at 0.
constexpr ByteTable MakeInverse(const ByteTable& box) {
    ByteTable inverse{};
    for (std::size_t x = 0; x < 256; ++x) {
        inverse[box[x]] = static_cast<std::uint8_t>(x);
    }
    return inverse;
}

// Row 0 sits in the top eight bits; B0 to B3 and the load and store helpers rely on this order.
constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

// n must be 1 to 31, since 0 would shift left by 32, which is undefined for a 32-bit word.
constexpr std::uint32_t Rotr(std::uint32_t w, int n) {
    return (w >> n) | (w << (32 - n));
}

// Column-mixing tables: entry x of table k is the contribution of byte x sitting in
// row k, already substituted, to the whole output column.
constexpr Table MakeMixTable(const ByteTable& box, std::array<std::uint8_t, 4> coefficients, int row) {
    Table table{};
    for (std::size_t x = 0; x < 256; ++x) {
        const std::uint8_t s = box[x];
        const std::uint32_t column = Word(GfMul(s, coefficients[0]), GfMul(s, coefficients[1]),
                                          GfMul(s, coefficients[2]), GfMul(s, coefficients[3]));
        // Moving a byte down a row rotates its contribution: with kMix, s gives (2s, s, s, 3s) in
        // row 0 and (3s, 2s, s, s) in row 1. Row 0 bypasses Rotr because 0 is outside its range.
        table[x] = row == 0 ? column : Rotr(column, 8 * row);
    }
    return table;
}

constexpr ByteTable kSbox = MakeSbox();
constexpr ByteTable kInvSbox = MakeInverse(kSbox);

// First column of the mixing matrix, row 0 first. The other columns are rotations of it, so four
// coefficients are enough.
constexpr std::array<std::uint8_t, 4> kMix = {2, 1, 1, 3};
constexpr std::array<std::uint8_t, 4> kInvMix = {14, 9, 13, 11};

alignas(64) constexpr Table kTe0 = MakeMixTable(kSbox, kMix, 0);
alignas(64) constexpr Table kTe1 = MakeMixTable(kSbox, kMix, 1);
alignas(64) constexpr Table kTe2 = MakeMixTable(kSbox, kMix, 2);
alignas(64) constexpr Table kTe3 = MakeMixTable(kSbox, kMix, 3);
alignas(64) constexpr Table kTd0 = MakeMixTable(kInvSbox, kInvMix, 0);
alignas(64) constexpr Table kTd1 = MakeMixTable(kInvSbox, kInvMix, 1);
alignas(64) constexpr Table kTd2 = MakeMixTable(kInvSbox, kInvMix, 2);
alignas(64) constexpr Table kTd3 = MakeMixTable(kInvSbox, kInvMix, 3);

// Stops the build if a change to the field arithmetic disturbs these known S-box values.
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xED && kInvSbox[0x63] == 0x00);

constexpr std::size_t B0(std::uint32_t w) { return w >> 24; }
constexpr std::size_t B1(std::uint32_t w) { return (w >> 16) & 0xFF; }
constexpr std::size_t B2(std::uint32_t w) { return (w >> 8) & 0xFF; }
constexpr std::size_t B3(std::uint32_t w) { return w & 0xFF; }

std::uint32_t SubWord(std::uint32_t w) {
    return Word(kSbox[B0(w)], kSbox[B1(w)], kSbox[B2(w)], kSbox[B3(w)]);
}

std::uint32_t InvMixColumn(std::uint32_t w) {
    // The decryption tables fold in the inverse S-box; substituting first cancels it.
    return kTd0[kSbox[B0(w)]] ^ kTd1[kSbox[B1(w)]] ^ kTd2[kSbox[B2(w)]] ^ kTd3[kSbox[B3(w)]];
}

std::uint32_t LoadBigEndian(const std::uint8_t* p) {
    return Word(p[0], p[1], p[2], p[3]);
}

void StoreBigEndian(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

struct CpuFeatures {
    bool aesNi = false;
    bool vaes = false;
};

CpuFeatures DetectCpu() {
    CpuFeatures features;
#if defined(STUNT_RIJNDAEL_AES)
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return features;
    }
    // SSE4.1 is required too because the rounds blend bytes with _mm_blendv_epi8.
    features.aesNi = (c & bit_AES) != 0 && (c & bit_SSE4_1) != 0;
    // The OSXSAVE test must come before xgetbv, which faults when the operating system has not
    // enabled it.
    if (!features.aesNi || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) {
        return features;
    }
    // 256-bit registers need the operating system to save them too.
    unsigned xcr0 = 0;
    unsigned xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    // XCR0 bits 1 and 2 cover the XMM and YMM state, and both must be set. The leaf 7 query
    // overwrites b and c, so the leaf 1 bits have to be read before it.
    if ((xcr0 & 0x6) != 0x6 || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return features;
    }
    features.vaes = (b & bit_AVX2) != 0 && (c & bit_VAES) != 0;
#endif
    return features;
}

// Detection runs once, on the first call; initialisation of a local static is thread-safe.
const CpuFeatures& Cpu() {
    static const CpuFeatures features = DetectCpu();
    return features;
}

const std::uint8_t* Bytes(const std::uint32_t* words) {
    return reinterpret_cast<const std::uint8_t*>(words);
}

}  // namespace

bool Rijndael256::Supports(Path path) {
    switch (path) {
        case Path::kPortable:
            return true;
        case Path::kAesNi:
            return Cpu().aesNi;
        case Path::kVaes:
            return Cpu().vaes;
    }
    // Reached when a value outside the enumerators is cast to Path.
    return false;
}

// Order matters: a CPU that passes kVaes also passes kAesNi, so testing kAesNi first would hide
// kVaes.
Rijndael256::Path Rijndael256::BestPath() {
    for (Path path : {Path::kVaes, Path::kAesNi}) {
        if (Supports(path)) {
            return path;
        }
    }
    return Path::kPortable;
}

const char* Rijndael256::PathName(Path path) {
    switch (path) {
        case Path::kPortable:
            return "portable";
        case Path::kAesNi:
            return "aes-ni";
        case Path::kVaes:
            return "vaes";
    }
    return "unknown";
}

Rijndael256::Rijndael256(KeyView key) : Rijndael256(key, BestPath()) {}

Rijndael256::Rijndael256(KeyView key, Path path) : path_(path) {
    // Must precede ExpandKeys, which executes AES instructions without checking. Support for kVaes
    // implies AES-NI, which that path needs for key expansion and encryption.
    if (!Supports(path)) {
        throw std::invalid_argument(std::string("Rijndael256: this CPU has no ") + PathName(path) + " instructions");
    }
#if defined(STUNT_RIJNDAEL_AES)
    if (path != Path::kPortable) {
        rijndael256_aes::ExpandKeys(key.data(), reinterpret_cast<std::uint8_t*>(encryptKeys_.data()),
                                    reinterpret_cast<std::uint8_t*>(decryptKeys_.data()));
        return;
    }
#endif
    constexpr std::size_t kKeyWords = kKeySize / 4;
    for (std::size_t i = 0; i < kKeyWords; ++i) {
        encryptKeys_[i] = LoadBigEndian(key.data() + 4 * i);
    }
    // The schedule has 120 words, so i meets the multiples of 8 from 8 to 112 and uses 14
    // constants. After 0x80 Xtime carries on with 0x1B instead of dropping to 0.
    std::uint8_t roundConstant = 1;
    for (std::size_t i = kKeyWords; i < kRoundKeyWords; ++i) {
        std::uint32_t temp = encryptKeys_[i - 1];
        if (i % kKeyWords == 0) {
            // Rotating right by 24 is a left rotation by one byte: 0x01020304 becomes 0x02030401.
            // The constant goes into the row 0 byte.
            temp = SubWord(Rotr(temp, 24)) ^ (std::uint32_t{roundConstant} << 24);
            roundConstant = Xtime(roundConstant);
        } else if (i % kKeyWords == 4) {
            temp = SubWord(temp);
        }
        encryptKeys_[i] = encryptKeys_[i - kKeyWords] ^ temp;
    }

    // Round keys for the equivalent inverse cipher: reversed order, inner rounds
    // passed through InvMixColumns so decryption runs the same table shape.
    for (std::size_t round = 0; round <= kRounds; ++round) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            // Decryption round 0 takes words 112 to 119, and round 14 takes words 0 to 7.
            const std::uint32_t w = encryptKeys_[(kRounds - round) * kColumns + column];
            const bool outerRound = round == 0 || round == kRounds;
            decryptKeys_[round * kColumns + column] = outerRound ? w : InvMixColumn(w);
        }
    }
}

Rijndael256::~Rijndael256() {
    // A plain memset on a dying object may be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(encryptKeys_.data(), sizeof(encryptKeys_));
    OPENSSL_cleanse(decryptKeys_.data(), sizeof(decryptKeys_));
}

// Rounds are written over an index pack so every column is spelled out: the state
// then lives in registers instead of an array indexed modulo 8.
namespace {

using Columns = std::array<std::uint32_t, 8>;
using ColumnIndices = std::make_index_sequence<8>;

// Each output column gathers its four bytes along the row shifts, with & 7 wrapping past column 7:
// column 5 reads columns 5, 6, 0 and 1.
template <std::size_t... J>
Columns EncryptRound(const Columns& s, const std::uint32_t* rk, std::index_sequence<J...>) {
    return {(kTe0[B0(s[J])] ^ kTe1[B1(s[(J + 1) & 7])] ^ kTe2[B2(s[(J + 3) & 7])] ^
             kTe3[B3(s[(J + 4) & 7])] ^ rk[J])...};
}

// The last round has no column mixing, so it uses plain S-box bytes instead of the tables.
template <std::size_t... J>
Columns EncryptFinalRound(const Columns& s, const std::uint32_t* rk, std::index_sequence<J...>) {
    return {(Word(kSbox[B0(s[J])], kSbox[B1(s[(J + 1) & 7])], kSbox[B2(s[(J + 3) & 7])],
                  kSbox[B3(s[(J + 4) & 7])]) ^
             rk[J])...};
}

// Adding 7, 5 and 4 modulo 8 undoes the shifts 1, 3 and 4: column 0 reads columns 0, 7, 5 and 4.
template <std::size_t... J>
Columns DecryptRound(const Columns& s, const std::uint32_t* rk, std::index_sequence<J...>) {
    return {(kTd0[B0(s[J])] ^ kTd1[B1(s[(J + 7) & 7])] ^ kTd2[B2(s[(J + 5) & 7])] ^
             kTd3[B3(s[(J + 4) & 7])] ^ rk[J])...};
}

template <std::size_t... J>
Columns DecryptFinalRound(const Columns& s, const std::uint32_t* rk, std::index_sequence<J...>) {
    return {(Word(kInvSbox[B0(s[J])], kInvSbox[B1(s[(J + 7) & 7])], kInvSbox[B2(s[(J + 5) & 7])],
                  kInvSbox[B3(s[(J + 4) & 7])]) ^
             rk[J])...};
}

template <std::size_t... J>
Columns AddRoundKey(const Columns& s, const std::uint32_t* rk, std::index_sequence<J...>) {
    return {(s[J] ^ rk[J])...};
}

}  // namespace

void Rijndael256::EncryptState(State& state) const {
    // The round helpers are outside the class and cannot name its private State, so Columns must
    // remain the same type.
    static_assert(std::is_same_v<State, Columns>);
    const std::uint32_t* rk = encryptKeys_.data();
    Columns s = AddRoundKey(state, rk, ColumnIndices{});
    for (int round = 1; round < kRounds; ++round) {
        rk += kColumns;
        s = EncryptRound(s, rk, ColumnIndices{});
    }
    // rk stands at round 13 after the loop; one more step reaches the last eight words.
    state = EncryptFinalRound(s, rk + kColumns, ColumnIndices{});
}

// Walks forward like EncryptState, since decryptKeys_ is already in reverse round order.
void Rijndael256::DecryptState(State& state) const {
    const std::uint32_t* rk = decryptKeys_.data();
    Columns s = AddRoundKey(state, rk, ColumnIndices{});
    for (int round = 1; round < kRounds; ++round) {
        rk += kColumns;
        s = DecryptRound(s, rk, ColumnIndices{});
    }
    state = DecryptFinalRound(s, rk + kColumns, ColumnIndices{});
}

void Rijndael256::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                const std::uint8_t* iv) const {
#if defined(STUNT_RIJNDAEL_AES)
    if (path_ != Path::kPortable) {
        // Each block needs the one before: wider registers would not help.
        rijndael256_aes::EncryptCbc(Bytes(encryptKeys_.data()), in, out, blocks, iv);
        return;
    }
#endif
    State chain{};
    for (std::size_t j = 0; j < kColumns; ++j) {
        chain[j] = LoadBigEndian(iv + 4 * j);
    }
    for (std::size_t offset = 0; offset < blocks * kBlockSize; offset += kBlockSize) {
        for (std::size_t j = 0; j < kColumns; ++j) {
            // The input block is absorbed before its output is written, so in and out may be
            // equal. After EncryptState, chain is the cipher block that feeds the next one.
            chain[j] ^= LoadBigEndian(in + offset + 4 * j);
        }
        EncryptState(chain);
        for (std::size_t j = 0; j < kColumns; ++j) {
            StoreBigEndian(chain[j], out + offset + 4 * j);
        }
    }
}

void Rijndael256::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                const std::uint8_t* iv) const {
#if defined(STUNT_RIJNDAEL_AES)
    if (path_ == Path::kVaes) {
        rijndael256_aes::DecryptCbcVaes(Bytes(decryptKeys_.data()), in, out, blocks, iv);
        return;
    }
    if (path_ == Path::kAesNi) {
        rijndael256_aes::DecryptCbcAesNi(Bytes(decryptKeys_.data()), in, out, blocks, iv);
        return;
    }
#endif
    State previous{};
    for (std::size_t j = 0; j < kColumns; ++j) {
        previous[j] = LoadBigEndian(iv + 4 * j);
    }
    for (std::size_t offset = 0; offset < blocks * kBlockSize; offset += kBlockSize) {
        State s{};
        for (std::size_t j = 0; j < kColumns; ++j) {
            s[j] = LoadBigEndian(in + offset + 4 * j);
        }
        // Kept because DecryptState overwrites s, while the next block still needs this cipher
        // text for its XOR.
        const State current = s;
        DecryptState(s);
        for (std::size_t j = 0; j < kColumns; ++j) {
            StoreBigEndian(s[j] ^ previous[j], out + offset + 4 * j);
        }
        previous = current;
    }
}

void Rijndael256::EncryptBlock(BlockView in, std::span<std::uint8_t, kBlockSize> out) const {
    // A zero chain leaves the CBC XOR without effect, so one block passes through the bare cipher
    // on whichever path is active.
    constexpr std::array<std::uint8_t, kBlockSize> kNoChain{};
    EncryptBlocks(in.data(), out.data(), 1, kNoChain.data());
}

void Rijndael256::DecryptBlock(BlockView in, std::span<std::uint8_t, kBlockSize> out) const {
    constexpr std::array<std::uint8_t, kBlockSize> kNoChain{};
    DecryptBlocks(in.data(), out.data(), 1, kNoChain.data());
}

std::vector<std::uint8_t> Rijndael256::EncryptCbc(std::span<const std::uint8_t> plain,
                                                  BlockView iv) const {
    // Ranges from 1 to 32: 30 bytes get 2, 33 get 31, and 0 or 32 get a whole block of 32.
    const std::size_t padLength = kBlockSize - plain.size() % kBlockSize;
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    out.insert(out.end(), padLength, static_cast<std::uint8_t>(padLength));
    EncryptBlocks(out.data(), out.data(), out.size() / kBlockSize, iv.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael256::DecryptCbc(std::span<const std::uint8_t> cipher,
                                                                 BlockView iv) const {
    // Also guarantees at least 32 bytes below, so out.back() and the pad loop stay in bounds.
    if (cipher.empty() || cipher.size() % kBlockSize != 0) {
        return std::nullopt;
    }
    // A separate buffer is required: the AES paths read chain bytes from the cipher text after
    // earlier output has been stored.
    std::vector<std::uint8_t> out(cipher.size());
    DecryptBlocks(cipher.data(), out.data(), cipher.size() / kBlockSize, iv.data());

    // Examine all of the last block whatever the pad length, so the check takes
    // the same time for every wrong key.
    const std::uint8_t padLength = out.back();
    // Zero needs its own test because the loop would then compare no bytes at all.
    unsigned bad = static_cast<unsigned>(padLength == 0) | static_cast<unsigned>(padLength > kBlockSize);
    for (std::size_t i = 1; i <= kBlockSize; ++i) {
        const bool inPad = i <= padLength;
        // With a pad length of 3, i = 1 to 3 must match, and i = 4 to 32 add nothing.
        bad |= static_cast<unsigned>(inPad && out[out.size() - i] != padLength);
    }
    if (bad != 0) {
        return std::nullopt;
    }
    // A full block of padding after no text leaves an empty vector, which is distinct from
    // nullopt.
    out.resize(out.size() - padLength);
    return out;
}

}  // namespace ZebAdSdk
