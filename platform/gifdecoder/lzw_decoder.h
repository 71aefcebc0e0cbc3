#pragma once
// GIF's variable-length-code LZW, decoded straight into a frame's colour indices. giflib still
// parses the file's blocks; its own decompression walks every string onto a stack and hands it
// out pixel by pixel, where this copies each string from where it was last written.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::gif_detail {

class LzwDecoder {
public:
    // Decodes `size` bytes of `data` (the frame's sub-blocks joined) with the frame's minimum
    // code size into exactly `count` indices at `out`. False when the codes are broken or end
    // before `count` indices (the end code included); codes after that are not read.
    bool decode(const std::uint8_t* data, std::size_t size, int minCodeSize, std::uint8_t* out, std::size_t count) {
        if (minCodeSize < 1 || minCodeSize > 8) return false;
        const unsigned clear = 1u << minCodeSize;
        const unsigned end = clear + 1;
        unsigned codeSize = 0, next = 0;
        auto reset = [&] {
            codeSize = static_cast<unsigned>(minCodeSize) + 1;
            next = clear + 2;
        };
        reset();
        std::uint64_t bits = 0;
        unsigned held = 0;  // bits in `bits`
        std::size_t at = 0, pos = 0;
        bool afterClear = true;
        std::size_t prevPos = 0;
        unsigned prevLength = 0;
        while (pos < count) {
            while (held < codeSize) {
                if (at >= size) return false;
                bits |= std::uint64_t{data[at++]} << held;
                held += 8;
            }
            const unsigned code = static_cast<unsigned>(bits) & ((1u << codeSize) - 1);
            bits >>= codeSize;
            held -= codeSize;
            if (code == clear) {
                reset();
                afterClear = true;
                continue;
            }
            if (code == end) return false;
            unsigned length = 0;
            if (afterClear) {
                if (code >= clear) return false;
                out[pos] = static_cast<std::uint8_t>(code);
                length = 1;
                afterClear = false;
            } else {
                if (code < clear) {
                    out[pos] = static_cast<std::uint8_t>(code);
                    length = 1;
                } else if (code < next) {
                    length = length_[code];
                    std::memmove(out + pos, out + where_[code], std::min<std::size_t>(length, count - pos));
                } else if (code == next && next < kCodes) {
                    // The string being defined: the previous one and its own first index.
                    length = prevLength + 1;
                    const std::size_t fits = std::min<std::size_t>(length, count - pos);
                    std::memmove(out + pos, out + prevPos, std::min<std::size_t>(prevLength, fits));
                    if (fits == length) out[pos + prevLength] = out[prevPos];
                } else {
                    return false;
                }
                if (next < kCodes) {
                    // The previous string and this one's first index, which follows it in the output.
                    where_[next] = static_cast<std::uint32_t>(prevPos);
                    length_[next] = static_cast<std::uint16_t>(prevLength + 1);
                    ++next;
                    if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
                }
            }
            prevPos = pos;
            prevLength = length;
            pos += std::min<std::size_t>(length, count - pos);
        }
        return true;
    }

private:
    static constexpr unsigned kCodes = 4096;
    std::array<std::uint32_t, kCodes> where_{};   // where each string was last written
    std::array<std::uint16_t, kCodes> length_{};
};

}  // namespace platform::gif_detail
