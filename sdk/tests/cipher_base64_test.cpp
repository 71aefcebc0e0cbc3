#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sdk/base64.h"

namespace ZebAdSdk {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<std::uint8_t> data(256);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(255 - i);
    }
    for (std::size_t length = 250; length <= 256; ++length) {
        const std::vector<std::uint8_t> prefix(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Base64::Decode(Base64::Encode(prefix)), prefix);
    }
}

TEST(Base64Test, IgnoresWhiteSpaceAnywhere) {
    EXPECT_EQ(Base64::Decode(" \t\r\nZm9vYmFy\r\n"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm9v\n"), Bytes("foo"));
    EXPECT_EQ(Base64::Decode(" \n "), Bytes(""));
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\r\n"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm 9v Ym\tF\vy"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm9vYg=\n="), Bytes("foob"));

    // Wrapped at 76 columns, as the base64 tool and mail write it.
    std::vector<std::uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const std::string flat = Base64::Encode(data);
    std::string wrapped;
    for (std::size_t i = 0; i < flat.size(); i += 76) wrapped += flat.substr(i, 76) + "\n";
    EXPECT_EQ(Base64::Decode(wrapped), data);
}

TEST(Base64Test, FirstMisplacedPointsAtTheCharacterThatSpoilsTheText) {
    const std::pair<std::string, std::optional<std::size_t>> cases[] = {
        {"Zm9v\nYm!y", 7}, {"Zm9v\xC3\xA9", 4}, {"Zg==Zm8=", 2}, {"Zm=v", 2}, {"Zm9v\n", std::nullopt},
        {"Zm9", std::nullopt}, {"Zm9vYg=\n=", std::nullopt},
    };
    for (const auto& [text, at] : cases) EXPECT_EQ(Base64::FirstMisplaced(text), at) << '"' << text << '"';
}

TEST(Base64Test, RejectsMalformedText) {
    const std::string bad[] = {
        "Zm9",        // length not a multiple of four
        "Zm9vY",      // ditto, longer
        "Zm9v\nYmF",  // a character short, though wrapped
        "Zm9-",       // URL-safe alphabet is not accepted
        "Zm9_",
        "Zm9v!A==",   // character outside the alphabet
        std::string("Zm\0v", 4),
        "Zm\xC3\xA9",  // non-ASCII
        "=Zm9",       // padding first
        "Z=m9",       // padding in the middle of a group
        "Zg==Zm8=",   // padding before the last group
        "Zm=v",       // '=' followed by data
        "Z===",       // three pad characters
        "====",
        "Zh==",       // non-zero bits hidden by the padding
        "Zm9=",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace ZebAdSdk
