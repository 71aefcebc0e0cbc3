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
// ASCII white space anywhere, as common decoders allow: text files end with a newline,
// and the usual tools wrap Base64 at 76 columns.
class Base64 {
public:
    [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

    // Where Decode would fail: the offset of the first character that is neither white space
    // nor of the alphabet, or of a '=' that data follows; nullopt when every character could
    // stand where it does (the text may still have the wrong length).
    [[nodiscard]] static std::optional<std::size_t> FirstMisplaced(std::string_view text);
};

}  // namespace ZebAdSdk
