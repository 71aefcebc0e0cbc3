/*
 * Tests the pass-phrase cipher from outside: round trips, the byte layout of a message, and the
 * text of each error. One helper builds messages from the primitives, so that Decrypt is not
 * checked merely against its own Encrypt, and another turns a thrown CipherError into a string to
 * compare. The failure cases start from one good message and damage it so that it gets past the
 * earlier checks and fails at the intended one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "sdk/base64.h"
#include "sdk/rijndael256.h"
#include "sdk/string_cipher.h"

namespace ZebAdSdk {
namespace {

const std::string kPass = "correct horse";

// Assembles a cipher text from its parts without StringCipher, with a fixed salt and
// IV so that the failure cases below are deterministic (a random wrong key yields
// valid-looking padding about once in 256 tries).
std::string AssembleCipherText(const std::string& plain, const std::string& pass) {
    std::array<std::uint8_t, 32> salt{};
    std::array<std::uint8_t, 32> iv{};
    for (std::size_t i = 0; i < 32; ++i) {
        salt[i] = static_cast<std::uint8_t>(i * 7 + 1);
        iv[i] = static_cast<std::uint8_t>(0xF0 - i);
    }
    std::array<std::uint8_t, 32> key{};
    // The iteration count and sizes are written out instead of taken from StringCipher, so
    // changing its constants makes these tests fail rather than silently changing the format.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), salt.data(), 32, 1000,
                                EVP_sha1(), 32, key.data()),
              1);
    const std::vector<std::uint8_t> data = Rijndael256(key).EncryptCbc(
        std::vector<std::uint8_t>(plain.begin(), plain.end()), iv);
    std::vector<std::uint8_t> message(salt.begin(), salt.end());
    message.insert(message.end(), iv.begin(), iv.end());
    message.insert(message.end(), data.begin(), data.end());
    return Base64::Encode(message);
}

std::string MessageOf(const std::string& cipherText, const std::string& pass) {
    try {
        // The cast discards the [[nodiscard]] result, since the message is all that matters here.
        static_cast<void>(StringCipher::Decrypt(cipherText, pass));
    } catch (const CipherError& e) {
        return e.what();
    }
    // Contains none of the expected message parts, so a decryption that wrongly succeeds fails the
    // comparison and shows this text.
    return "no error";
}

TEST(StringCipherTest, EncryptionIsRandomisedAndEveryResultDecrypts) {
    const std::string document = "<config>\n  <ad id=\"7\">caf\xC3\xA9</ad>\n</config>\n";
    const std::string first = StringCipher::Encrypt(document, kPass);
    const std::string second = StringCipher::Encrypt(document, kPass);
    // Same text and pass phrase, but each call draws its own salt and IV, so the outputs must
    // differ.
    EXPECT_NE(first, second);
    EXPECT_EQ(StringCipher::Decrypt(first, kPass), document);
    EXPECT_EQ(StringCipher::Decrypt(second, kPass), document);
}

TEST(StringCipherTest, DecryptsTextAssembledFromSaltIvAndCbcData) {
    const std::string plain = "<UserDetails><AppID>42</AppID></UserDetails>";
    EXPECT_EQ(StringCipher::Decrypt(AssembleCipherText(plain, kPass), kPass), plain);
}

TEST(StringCipherTest, LayoutIsSaltIvThenWholeBlocks) {
    for (std::size_t length : {0U, 31U, 32U, 33U}) {
        const auto bytes = Base64::Decode(StringCipher::Encrypt(std::string(length, 'x'), kPass));
        ASSERT_TRUE(bytes);
        // The 64 are salt and IV: lengths 0 and 31 give 96 bytes, 32 and 33 give 128.
        EXPECT_EQ(bytes->size(), 64 + (length / 32 + 1) * 32) << length;
    }
}

TEST(StringCipherTest, KeepsBytesThatAreNotUtf8AndEmbeddedNul) {
    // The explicit length is needed because construction from a bare pointer would stop at the
    // NUL.
    const std::string raw("\xFF\xFE\x00 half \xE2\x82", 10);
    EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt(raw, kPass), kPass), raw);
}

TEST(StringCipherTest, FailuresNameTheirCause) {
    // These 43 characters pad to 64 bytes, so the whole message is 128 bytes with its header.
    const std::string good = AssembleCipherText("secret settings, long enough for two blocks", kPass);
    const std::vector<std::uint8_t> goodBytes = *Base64::Decode(good);
    // Cuts the decoded bytes and encodes them again, so the text stays valid Base64 and fails at
    // the length checks instead.
    auto reencoded = [&](std::size_t keep) {
        return Base64::Encode(std::vector<std::uint8_t>(goodBytes.begin(),
                                                        goodBytes.begin() + static_cast<std::ptrdiff_t>(keep)));
    };
    std::vector<std::uint8_t> flippedLast = goodBytes;
    // Changing one bit of the last cipher block scrambles the whole last plain block, and with it
    // the padding.
    flippedLast[goodBytes.size() - 1] ^= 0x01;

    struct Case {
        const char* name;
        std::string cipherText;
        std::string pass;
        std::string messagePart;
    };
    // "this is plain text" has letters from the Base64 alphabet once spaces are ignored, but 15 of
    // them, not a multiple of four. An empty text does decode, to zero bytes, and so counts as too
    // short. Dropping one byte leaves 63 bytes of data, which is no whole number of blocks.
    const Case cases[] = {
        {"wrong pass phrase", good, "Correct horse", "bad padding"},
        {"empty pass phrase", good, "", "bad padding"},
        {"damaged last byte", Base64::Encode(flippedLast), kPass, "bad padding"},
        {"not Base64", "this is plain text", kPass, "not Base64"},
        {"empty", "", kPass, "too short"},
        {"header only", reencoded(64), kPass, "too short"},
        {"shorter than header", reencoded(40), kPass, "too short"},
        {"partial block", reencoded(goodBytes.size() - 1), kPass, "whole number of 32-byte blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(MessageOf(c.cipherText, c.pass).find(c.messagePart), std::string::npos)
            << MessageOf(c.cipherText, c.pass);
        EXPECT_FALSE(StringCipher::TryDecrypt(c.cipherText, c.pass).has_value());
    }
}

TEST(StringCipherTest, AcceptsTrailingNewlineOfATextFile) {
    const std::string text = StringCipher::Encrypt("words\nmore words", kPass);
    EXPECT_EQ(StringCipher::Decrypt(text + "\n", kPass), "words\nmore words");
}

TEST(StringCipherTest, ReadsWrappedCipherTextAndPlacesItsDamage) {
    const std::string flat = StringCipher::Encrypt(std::string(200, 'w'), kPass);
    std::string wrapped;
    for (std::size_t i = 0; i < flat.size(); i += 76) wrapped += flat.substr(i, 76) + "\r\n";
    EXPECT_EQ(StringCipher::Decrypt(wrapped, kPass), std::string(200, 'w'));

    // Each full line takes 78 characters, 76 plus the two line-end characters, so index 2 * 78 + 9
    // skips two lines and nine characters.
    std::string damaged = wrapped;
    damaged[2 * 78 + 9] = '!';  // line 3, column 10
    EXPECT_EQ(MessageOf(damaged, kPass), "cipher text is not Base64: line 3, column 10: character '!'");
    damaged[2 * 78 + 9] = '\xE9';
    EXPECT_EQ(MessageOf(damaged, kPass), "cipher text is not Base64: line 3, column 10: byte 0xE9");
    // The 264 characters...
    EXPECT_EQ(MessageOf(flat.substr(1), kPass), "cipher text is not Base64: a character is missing or left over at its end");
}

}  // namespace
}  // namespace ZebAdSdk
