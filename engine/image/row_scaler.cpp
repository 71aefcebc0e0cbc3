/*
 * Shrinks a picture as its rows arrive by summing source pixels into the output pixel they fall
 * in. plan picks the output size and enforces the budgets before a scaler is built; rows then come
 * in top to bottom, and finish hands over the result. An empty sums_ marks the full-size case, in
 * which rows are simply copied.
 */
#include "engine/image/row_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

bool RowScaler::plan(std::uint32_t width, std::uint32_t height, const DecodeFit& fit, int& outWidth, int& outHeight,
                     std::string& error)
{
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    // The larger ratio wins, so that both sides cover the fit: 1600x1200 for 400x400 takes
    // max(0.25, 0.333) and becomes 533x400. If either side of the fit is zero or less, the picture
    // keeps its full size.
    const double scale = fit.width > 0 && fit.height > 0
                             ? std::max(double(fit.width) / width, double(fit.height) / height)
                             : 1.0;
    const bool scaled = scale < 1.0;
    const std::uint64_t budget = scaled ? kMaxScaledSourcePixels : kMaxDecodedPixels;
    if (pixels > budget) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is over the budget of " +
                std::to_string(budget) + " pixels";
        return false;
    }
    outWidth = scaled ? std::max(1, static_cast<int>(std::lround(width * scale))) : static_cast<int>(width);
    outHeight = scaled ? std::max(1, static_cast<int>(std::lround(height * scale))) : static_cast<int>(height);
    outWidth = std::min(outWidth, static_cast<int>(width));
    outHeight = std::min(outHeight, static_cast<int>(height));
    return true;
}

RowScaler::RowScaler(int width, int height, int outWidth, int outHeight)
    : width_(width), height_(height), column_(static_cast<std::size_t>(width)),
      share_(static_cast<std::size_t>(outWidth), 0)
{
    out_.width = outWidth;
    out_.height = outHeight;
    out_.rgba.assign(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4, 0);
    if (outWidth != width || outHeight != height) sums_.assign(static_cast<std::size_t>(outWidth) * 4, 0);
    for (int x = 0; x < width; ++x) {
        // Reducing 5 columns to 2 maps them to 0, 0, 0, 1, 1, giving shares of 3 and 2.
        column_[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{x} * outWidth / width);
        ++share_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)])];
    }
}

void RowScaler::addRow(const std::uint8_t* rgba)
{
    if (row_ >= height_) return;
    const std::size_t outRowBytes = static_cast<std::size_t>(out_.width) * 4;
    if (sums_.empty()) {  // full size: the row is the output row
        std::memcpy(out_.rgba.data() + outRowBytes * static_cast<std::size_t>(row_), rgba, outRowBytes);
        ++row_;
        return;
    }
    const int outRow = static_cast<int>(std::int64_t{row_} * out_.height / height_);
    // The first row of a new output row closes the previous one, which is why rows must arrive in
    // order.
    if (outRow != outRow_) flush();
    outRow_ = outRow;
    for (int x = 0; x < width_; ++x, rgba += 4) {
        std::uint64_t* sum = &sums_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)]) * 4];
        const std::uint32_t a = rgba[3];
        sum[0] += rgba[0] * a;
        sum[1] += rgba[1] * a;
        sum[2] += rgba[2] * a;
        sum[3] += a;
    }
    ++rowsSummed_;
    ++row_;
}

void RowScaler::flush()
{
    if (rowsSummed_ == 0) return;
    std::uint8_t* out = out_.rgba.data() + static_cast<std::size_t>(outRow_) * static_cast<std::size_t>(out_.width) * 4;
    for (std::size_t x = 0; x < share_.size(); ++x, out += 4) {
        std::uint64_t* sum = &sums_[x * 4];
        const std::uint64_t count = std::uint64_t{share_[x]} * rowsSummed_;
        // An opaque red pixel averaged with a transparent one gives red 65025 / 255 = 255 and
        // alpha 255 / 2, rounded to 128. With no alpha at all, the output keeps its initial zeros
        // and the division by zero is avoided.
        if (sum[3] > 0) {
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
            out[3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
        std::fill_n(sum, 4, std::uint64_t{0});
    }
    rowsSummed_ = 0;
}

DecodedImage RowScaler::finish()
{
    // No later row follows to close the last output row. The result is moved out, so a scaler
    // serves one picture.
    if (!sums_.empty()) flush();
    out_.scaledDown = !sums_.empty();
    return std::move(out_);
}

}  // namespace engine
