#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZebAdSdk {

// Standard Base64 (RFC 4648 alphabet, '=' padding).
//
// Decoding is strict so that a damaged cipher text is reported as such instead of
// silently decoding to other bytes: characters outside the alphabet, a length that
// is not a multiple of four, '=' anywhere but the last one or two places, and
// non-zero bits left over in the final group are all rejected. The one leniency is
// leading and trailing ASCII whitespace, because text files usually end with a
// newline; whitespace inside the text (line-wrapped Base64) is rejected.
class Base64 {
public:
    [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace ZebAdSdk
