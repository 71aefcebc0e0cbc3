#include "sdk/base64.h"

#include <array>

namespace ZebAdSdk {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Real sextets are at most 63, so the top two bits tell this marker from valid values even after
// several are ORed together.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    // Zero cannot mean "no entry", because it is the sextet of 'A'.
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

constexpr bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::uint8_t Sextet(char c) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return kDecodeTable[static_cast<unsigned char>(c)];
}

bool HasAsciiSpace(std::string_view text) {
    for (const char c : text) {
        if (IsAsciiSpace(c)) {
            return true;
        }
    }
    return false;
}

std::string WithoutAsciiSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!IsAsciiSpace(c)) {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> DecodeCompact(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    if (text.empty()) {
        return out;
    }

    std::size_t padding = 0;
    if (text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    out.reserve(text.size() / 4 * 3 - padding);

    // Every group but the last is free of padding, so the hot loop needs no '=' checks.
    const std::size_t fullEnd = text.size() - 4;
    for (std::size_t i = 0; i < fullEnd; i += 4) {
        const std::uint8_t a = Sextet(text[i]);
        const std::uint8_t b = Sextet(text[i + 1]);
        const std::uint8_t c = Sextet(text[i + 2]);
        const std::uint8_t d = Sextet(text[i + 3]);
        if (((a | b | c | d) & 0xC0) != 0) {  // kInvalid has the top bits set
            return std::nullopt;
        }
        const std::uint32_t group = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) |
                                    (std::uint32_t{c} << 6) | d;
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        out.push_back(static_cast<std::uint8_t>(group >> 8));
        out.push_back(static_cast<std::uint8_t>(group));
    }

    const std::string_view last = text.substr(fullEnd);
    const std::uint8_t a = Sextet(last[0]);
    const std::uint8_t b = Sextet(last[1]);
    const std::uint8_t c = padding >= 2 ? 0 : Sextet(last[2]);
    const std::uint8_t d = padding >= 1 ? 0 : Sextet(last[3]);
    if (((a | b | c | d) & 0xC0) != 0) {
        return std::nullopt;  // invalid character, or '=' before the padding position
    }
    const std::uint32_t group = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) |
                                (std::uint32_t{c} << 6) | d;
    // Bits the padding hides must be zero, otherwise two texts would decode alike.
    const std::uint32_t unusedBits = padding == 2 ? 0xFFFF : padding == 1 ? 0xFF : 0;
    if ((group & unusedBits) != 0) {
        return std::nullopt;
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) {
        out.push_back(static_cast<std::uint8_t>(group >> 8));
    }
    if (padding < 1) {
        out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 0x3F]);
        out.push_back(kAlphabet[(group >> 12) & 0x3F]);
        out.push_back(kAlphabet[(group >> 6) & 0x3F]);
        out.push_back(kAlphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte fills two characters, the second padded with zero bits: 0x4D becomes group
    // 0x4D0000, sextets 19 and 16, so "TQ==".
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out.push_back(kAlphabet[(group >> 18) & 0x3F]);
        out.push_back(kAlphabet[(group >> 12) & 0x3F]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out.push_back(kAlphabet[(group >> 18) & 0x3F]);
        out.push_back(kAlphabet[(group >> 12) & 0x3F]);
        out.push_back(kAlphabet[(group >> 6) & 0x3F]);
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    // Unwrapped text, the usual case, is decoded in place.
    if (!HasAsciiSpace(text)) {
        return DecodeCompact(text);
    }
    return DecodeCompact(WithoutAsciiSpace(text));
}

std::optional<std::size_t> Base64::FirstMisplaced(std::string_view text) {
    std::optional<std::size_t> padding;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsAsciiSpace(c)) {
            continue;
        }
        if (c == '=') {
            padding = padding.value_or(i);
        } else if (padding || Sextet(c) == kInvalid) {
            return padding.value_or(i);
        }
    }
    return std::nullopt;
}

}  // namespace ZebAdSdk
