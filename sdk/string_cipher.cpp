/*
 * Turns plain text into a self-contained Base64 message and back, with a key derived anew for each
 * message from the pass phrase and the salt it carries. Decryption runs from cheap to costly:
 * decode, check the length, derive the key, decrypt, check the padding; each stage that fails
 * throws CipherError with its own message. Encryption builds the same layout in the opposite
 * direction. No state is kept between calls.
 */
#include "sdk/string_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "sdk/base64.h"
#include "sdk/rijndael256.h"

namespace ZebAdSdk {
namespace {

constexpr std::size_t kFieldBytes = StringCipher::Keysize / 8;
constexpr std::size_t kHeaderBytes = 2 * kFieldBytes;  // salt, then IV

// Salt, IV, key and block all use the one fixed-size span type, so these sizes have to agree
// before the subspans below can be passed to the cipher.
static_assert(kFieldBytes == Rijndael256::kKeySize && kFieldBytes == Rijndael256::kBlockSize);

using Field = std::array<std::uint8_t, kFieldBytes>;

// Holds the derived key only as long as needed and wipes it on every exit path.
class DerivedKey {
public:
    DerivedKey(const std::string& passPhrase, std::span<const std::uint8_t, kFieldBytes> salt) {
        // OpenSSL takes the length as an int, so a longer phrase would be narrowed to a wrong or
        // negative length by the cast below.
        if (passPhrase.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw CipherError("pass phrase is too long");
        }
        const int ok = PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()),
                                         salt.data(), static_cast<int>(salt.size()),
                                         StringCipher::DerivationIterations, EVP_sha1(),
                                         static_cast<int>(key_.size()), key_.data());
        // A constructor that throws never gets its destructor run, so the key buffer has to be
        // wiped here as well.
        if (ok != 1) {
            OPENSSL_cleanse(key_.data(), key_.size());
            throw CipherError("key derivation failed");
        }
    }
    ~DerivedKey() { OPENSSL_cleanse(key_.data(), key_.size()); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;

    // This is a view into key_, so it must not be used after the DerivedKey is gone.
    std::span<const std::uint8_t, kFieldBytes> Bytes() const { return key_; }

private:
    Field key_{};
};

// Where a Base64 text goes wrong, so that a wrapped file can be mended at the right place.
std::string NotBase64(std::string_view text) {
    // Called once decoding has failed. No misplaced character then means that the count is wrong,
    // as in "Zm9", which has three characters where groups of four are needed.
    const std::optional<std::size_t> at = Base64::FirstMisplaced(text);
    if (!at) {
        return "cipher text is not Base64: a character is missing or left over at its end";
    }
    const std::size_t newline = text.rfind('\n', *at);
    const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*at), '\n'));
    // Where char is signed, a byte such as 0xE9 would be negative and print with extra leading
    // digits; unsigned char keeps it at 0xE9.
    const unsigned char c = static_cast<unsigned char>(text[*at]);
    char shown[32];
    if (c == '=') {
        std::snprintf(shown, sizeof shown, "'=' with data after it");
    } else if (c >= 0x21 && c < 0x7F) {
        std::snprintf(shown, sizeof shown, "character '%c'", c);
    } else {
        std::snprintf(shown, sizeof shown, "byte 0x%02X", c);
    }
    return "cipher text is not Base64: line " + std::to_string(line) + ", column " + std::to_string(*at - lineStart + 1) +
           ": " + shown;
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string StringCipher::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
    const std::optional<std::vector<std::uint8_t>> decoded = Base64::Decode(cipherText);
    if (!decoded) {
        throw CipherError(NotBase64(cipherText));
    }
    const std::vector<std::uint8_t>& bytes = *decoded;
    // Salt, IV and at least one padded block.
    constexpr std::size_t kMinimumBytes = kHeaderBytes + Rijndael256::kBlockSize;
    // The minimum is 64 header bytes plus one 32-byte block, 96 in all, since even an empty plain
    // text is padded to a full block.
    if (bytes.size() < kMinimumBytes) {
        throw CipherError("cipher text is too short: " + std::to_string(bytes.size()) +
                          " bytes, at least " + std::to_string(kMinimumBytes) + " expected");
    }
    const std::span<const std::uint8_t> all(bytes);
    const std::span<const std::uint8_t> data = all.subspan(kHeaderBytes);
    if (data.size() % Rijndael256::kBlockSize != 0) {
        throw CipherError("cipher text is damaged: data is not a whole number of 32-byte blocks");
    }

    // The key is derived after the length checks, so a malformed text is turned down without
    // running the 1000 iterations.
    const DerivedKey key(passPhrase, all.subspan<0, kFieldBytes>());
    const Rijndael256 cipher(key.Bytes());
    std::optional<std::vector<std::uint8_t>> plain = cipher.DecryptCbc(data, all.subspan<kFieldBytes, kFieldBytes>());
    if (!plain) {
        throw CipherError("bad padding (wrong pass phrase or damaged text)");
    }
    std::string text(plain->begin(), plain->end());
    // The wipe has to follow the copy into text, which is then the remaining copy made here.
    OPENSSL_cleanse(plain->data(), plain->size());
    return text;
}

std::optional<std::string> StringCipher::TryDecrypt(const std::string& cipherText,
                                                    const std::string& passPhrase) {
    // The reason for the failure is dropped here. Exceptions other than CipherError, such as
    // running out of memory, still reach the caller.
    try {
        return Decrypt(cipherText, passPhrase);
    } catch (const CipherError&) {
        return std::nullopt;
    }
}

std::string StringCipher::Encrypt(const std::string& plainText, const std::string& passPhrase) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    // One draw fills both halves of the header: the first 32 bytes become the salt, the next 32
    // the IV.
    if (RAND_bytes(header.data(), static_cast<int>(header.size())) != 1) {
        throw CipherError("no random bytes available for salt and IV");
    }
    const std::span<const std::uint8_t, kHeaderBytes> headerView(header);

    const DerivedKey key(passPhrase, headerView.subspan<0, kFieldBytes>());
    const Rijndael256 cipher(key.Bytes());
    const std::vector<std::uint8_t> data =
        cipher.EncryptCbc(AsBytes(plainText), headerView.subspan<kFieldBytes, kFieldBytes>());

    // Salt and IV travel unencrypted in front, because Decrypt needs them before it can derive the
    // key. A 3-byte text gives 64 + 32 = 96 bytes, or 128 Base64 characters.
    std::vector<std::uint8_t> message;
    message.reserve(header.size() + data.size());
    message.insert(message.end(), header.begin(), header.end());
    message.insert(message.end(), data.begin(), data.end());
    return Base64::Encode(message);
}

}  // namespace ZebAdSdk
