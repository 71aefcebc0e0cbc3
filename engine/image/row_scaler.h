#pragma once
// Scales a picture down while its rows arrive, top row first, averaging every source pixel into
// the output pixel it falls in (alpha-weighted, so transparent pixels lend no colour). Holds only
// the output and one row of sums, so a huge picture costs memory of its result.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/decoded_image.h"

namespace engine {

class RowScaler {
public:
    // The output size for a `width` x `height` picture under `fit`, or false (with `error`) when
    // the picture is over its pixel budget: kMaxDecodedPixels at full size, else
    // kMaxScaledSourcePixels. Call before allocating anything for the picture.
    static bool plan(std::uint32_t width, std::uint32_t height, const DecodeFit& fit, int& outWidth, int& outHeight,
                     std::string& error);

    RowScaler(int width, int height, int outWidth, int outHeight);
    // One source row of `width` RGBA pixels.
    void addRow(const std::uint8_t* rgba);
    DecodedImage finish();

private:
    void flush();

    int width_, height_;
    DecodedImage out_;
    std::vector<int> column_;           // output column of each source column
    std::vector<std::uint32_t> share_;  // source columns per output column
    std::vector<std::uint64_t> sums_;   // r*a, g*a, b*a, a per output column of the current row
    int row_ = 0;                       // next source row
    int outRow_ = 0;                    // output row being summed
    std::uint32_t rowsSummed_ = 0;
};

}  // namespace engine
