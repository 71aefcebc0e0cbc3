// Decrypt must either return or throw CipherError for any input, never crash or
// throw anything else. Two shapes are tried per input: the whole input as cipher
// text under a fixed pass phrase, and the input split at its first newline into
// pass phrase and cipher text (reaching the decryption proper with other keys).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/string_cipher.h"

namespace {

constexpr const char* kFixedPassPhrase = "fuzz pass phrase";

void TryBoth(const std::string& cipherText, const std::string& passPhrase) {
    try {
        static_cast<void>(ZebAdSdk::StringCipher::Decrypt(cipherText, passPhrase));
    } catch (const ZebAdSdk::CipherError&) {
    }
    static_cast<void>(ZebAdSdk::StringCipher::TryDecrypt(cipherText, passPhrase));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    TryBoth(input, kFixedPassPhrase);

    if (const std::size_t newline = input.find('\n'); newline != std::string::npos) {
        TryBoth(input.substr(newline + 1), input.substr(0, newline));
    }
    return 0;
}
