#include <gtest/gtest.h>

#include <cstdint>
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

TEST(Base64Test, ToleratesWhitespaceOnlyAtTheEnds) {
    EXPECT_EQ(Base64::Decode(" \t\r\nZm9vYmFy\r\n"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zm9v\n"), Bytes("foo"));
    EXPECT_EQ(Base64::Decode(" \n "), Bytes(""));
}

TEST(Base64Test, RejectsMalformedText) {
    const std::string bad[] = {
        "Zm9",        // length not a multiple of four
        "Zm9vY",      // ditto, longer
        "Zm9v\nYmF",  // line break inside
        "Zm 9",       // space inside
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
