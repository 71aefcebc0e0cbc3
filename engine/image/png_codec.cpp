/*
 * Turns PNG bytes into RGBA8 pixels and back through libpng. Decoding checks the header against
 * the pixel budgets, asks the library to convert whatever layout the file has to four 8-bit
 * channels, and passes the rows to RowScaler. Rows are streamed through a single buffer unless the
 * picture is interlaced. Library errors jump back to readPng or writePng, with their text left in
 * the source or sink struct, and the public functions then free the library's structs and report
 * the failure.
 */
#include "engine/image/png_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "engine/image/row_scaler.h"

// libpng reports errors by longjmp. Each function that calls setjmp receives every C++ object it
// touches through a pointer from its caller, and libpng's callbacks hold only trivial locals, so a
// longjmp never skips a destructor nor leaves a modified local indeterminate.

namespace engine {
namespace {

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    char error[256];
};

struct PngSink {
    std::vector<std::uint8_t>* bytes;
    char error[256];
};

// Instantiated for PngSource and PngSink, which both have an error array. The State must match the
// pointer given to the create call, since it comes back as a plain void pointer.
template <typename State>
[[noreturn]] void failPng(png_structp png, png_const_charp message)
{
    auto* state = static_cast<State*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap, whereas offset + count could. With
    // 100 bytes, offset 96 and 8 wanted, only 4 are left and the read fails; png_error does not
    // return, so the copy is not reached.
    if (count > source->size - source->offset) {
        png_error(png, "truncated PNG data");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void writePngBytes(png_structp png, png_bytep data, std::size_t count)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    // The failure is only noted in the handler and raised after it, so that png_error does not
    // jump out of an active catch block.
    bool stored = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) {
        png_error(png, "out of memory");
    }
}

void flushPng(png_structp) {}

struct PngTarget {
    DecodeFit fit;
    std::string planError;
    std::optional<RowScaler> scaler;
    std::vector<std::uint8_t> pixels;  // one row, or every row of an interlaced picture
    // Points into pixels, which must not be resized once these are set.
    std::vector<png_bytep> rows;
};

// Queues the conversions that bring each file layout to RGBA8, judged by the format in the file. A
// 4-bit grey picture without tRNS, for example, is widened to 8 bits, spread to three channels and
// given an alpha of 255.
void requestRgba8(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Transparency kept in a tRNS chunk, for a palette or a single colour key, becomes a real
    // alpha channel; the filler below is then left out, as it would be a second one.
    if (hasTransparency) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Has to follow the requests above: it applies them to info, so that the row size readPng
    // checks describes the converted rows.
    png_read_update_info(png, info);
}

bool readPng(png_structp png, png_infop info, PngSource* source, PngTarget* target)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, source, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    int outWidth = 0, outHeight = 0;
    if (!RowScaler::plan(width, height, target->fit, outWidth, outHeight, target->planError)) {
        std::snprintf(source->error, sizeof source->error, "%s", target->planError.c_str());
        return false;
    }
    // plan allows a larger source when it will be scaled, on the understanding that rows are
    // streamed. An interlaced 8000x8000 picture (64,000,000 pixels) is therefore refused here even
    // with a small fit, while the same picture without interlacing can go through.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Interlaced rows are only whole after the last pass, so such a picture is held whole.
    if (interlaced && std::uint64_t{width} * height > kMaxDecodedPixels) {
        std::snprintf(source->error, sizeof source->error, "interlaced image %ux%u is over the budget of %llu pixels",
                      width, height, static_cast<unsigned long long>(kMaxDecodedPixels));
        return false;
    }
    requestRgba8(png, info);
    const std::size_t rowBytes = std::size_t{width} * 4;
    // Every buffer below is sized for four bytes per pixel, so a different row size must stop
    // here, before the library writes into them.
    if (png_get_rowbytes(png, info) != rowBytes) {
        std::snprintf(source->error, sizeof source->error, "unsupported PNG pixel layout");
        return false;
    }
    target->scaler.emplace(static_cast<int>(width), static_cast<int>(height), outWidth, outHeight);
    if (interlaced) {
        target->pixels.resize(rowBytes * height);
        target->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            target->rows[y] = target->pixels.data() + rowBytes * y;
        }
        // Runs all interlace passes over the full set of rows; only afterwards can they go to the
        // scaler from top to bottom.
        png_read_image(png, target->rows.data());
        for (png_uint_32 y = 0; y < height; ++y) {
            target->scaler->addRow(target->rows[y]);
        }
    } else {
        target->pixels.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, target->pixels.data(), nullptr);
            target->scaler->addRow(target->pixels.data());
        }
    }
    // Reads on to the end of the file's chunks, so data cut off after the last row still counts as
    // a failure.
    png_read_end(png, nullptr);
    return true;
}

bool writePng(png_structp png, png_infop info, PngSink* sink, const std::uint8_t* rgba, int width, int height,
              const PngEncodeOptions* options)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, sink, writePngBytes, flushPng);
    // A negative level leaves zlib's default in place, and anything above 9 is lowered to 9.
    if (options->zlibLevel >= 0) {
        png_set_compression_level(png, options->zlibLevel > 9 ? 9 : options->zlibLevel);
    }
    if (!options->rowFilters) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgba + rowBytes * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool PngCodec::isPng(const std::uint8_t* data, std::size_t size)
{
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool PngCodec::decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                      const DecodeFit& fit)
{
    PngSource source{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failPng<PngSource>, ignorePngWarning);
    if (png == nullptr) {
        error = "cannot start the PNG decoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngTarget target;
    target.fit = fit;
    bool decoded = false;
    try {
        // If info could not be created, readPng is skipped and the error text stays empty, which
        // ends as "unknown error". The catch covers the vectors and the scaler allocated inside
        // readPng.
        decoded = info != nullptr && readPng(png, info, &source, &target);
    } catch (const std::bad_alloc&) {
        std::snprintf(source.error, sizeof source.error, "out of memory");
    }
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (!decoded) {
        error = std::string("broken PNG: ") + (source.error[0] != '\0' ? source.error : "unknown error");
        return false;
    }
    // The scaler exists whenever readPng returned true. out is written only here, so a failed
    // decode leaves it as it was.
    out = target.scaler->finish();
    return true;
}

bool PngCodec::encode(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, std::string& error,
                      const PngEncodeOptions& options)
{
    std::vector<std::uint8_t> bytes;
    PngSink sink{&bytes, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, failPng<PngSink>, ignorePngWarning);
    if (png == nullptr) {
        error = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The options go in by pointer, like the other objects used by the function that calls setjmp.
    const bool encoded = info != nullptr && writePng(png, info, &sink, rgba, width, height, &options);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!encoded) {
        error = std::string("cannot encode PNG: ") + (sink.error[0] != '\0' ? sink.error : "unknown error");
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
