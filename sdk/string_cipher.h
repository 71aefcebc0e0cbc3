#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace ZebAdSdk {

// Raised for any cipher text that cannot be decrypted; the message says why.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pass-phrase cipher of every encrypted text the start-up reads.
//
// Cipher text is Base64 of: 32-byte salt | 32-byte IV | Rijndael-256-CBC data with
// PKCS#7 padding. The key is PBKDF2-HMAC-SHA1 of the pass phrase and the salt.
// Plain texts are handed back byte for byte; invalid UTF-8 is not an error here.
class StringCipher {
public:
    static constexpr int Keysize = 256;  // bits, for key, block, salt and IV alike
    static constexpr int DerivationIterations = 1000;

    [[nodiscard]] static std::string Decrypt(const std::string& cipherText, const std::string& passPhrase);
    [[nodiscard]] static std::optional<std::string> TryDecrypt(const std::string& cipherText,
                                                 const std::string& passPhrase);

    // Fresh random salt and IV on every call, so equal texts never encrypt alike.
    [[nodiscard]] static std::string Encrypt(const std::string& plainText, const std::string& passPhrase);
};

}  // namespace ZebAdSdk
