/*
 * Turns JPEG bytes into RGBA8 pixels and back through libjpeg. Decoding reads the header, settles
 * the output size with RowScaler, lets the library shrink by a power of two, then passes one row
 * at a time to the scaler. Encoding feeds rows straight from the caller's buffer to the library,
 * which writes into a vector that grows on demand. A fatal library error lands in the setjmp of
 * readJpeg or writeJpeg and leaves its text in JpegErrors, from which the public functions build
 * their error string.
 */
#include "engine/image/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <new>
#include <optional>

#include "engine/image/row_scaler.h"

// libjpeg reports errors by longjmp. Each function that calls setjmp receives every C++ object it
// touches through a pointer from its caller, and the callbacks hold only trivial locals, so a
// longjmp never skips a destructor nor leaves a modified local indeterminate.

namespace engine {
namespace {

constexpr std::size_t kOutputChunkBytes = 64 * 1024;

// Derives from jpeg_error_mgr so that the library's err pointer can be cast back to reach the jump
// buffer and the message. readJpeg and writeJpeg fill the buffer with setjmp before their first
// library call.
struct JpegErrors : jpeg_error_mgr {
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failJpeg(j_common_ptr info)
{
    auto* errors = static_cast<JpegErrors*>(info->err);
    errors->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void failJpegWith(jpeg_error_mgr* manager, const char* message)
{
    auto* errors = static_cast<JpegErrors*>(manager);
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings are tolerated as decoders usually do, except running out of data: the
// library would pad a truncated file with grey and call it a success.
void onJpegMessage(j_common_ptr info, int level)
{
    // Warnings arrive with a negative level and trace messages with zero or above; apart from this
    // one code, both are dropped without a trace.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        failJpeg(info);
    }
}

void ignoreJpegOutput(j_common_ptr) {}

jpeg_error_mgr* installErrors(JpegErrors* errors)
{
    // jpeg_std_error fills in every handler, so the replacements must come after it. The emptied
    // message lets decode and encode fall back to "unknown error" when no text was written.
    jpeg_error_mgr* manager = jpeg_std_error(errors);
    errors->error_exit = failJpeg;
    errors->emit_message = onJpegMessage;
    errors->output_message = ignoreJpegOutput;
    errors->message[0] = '\0';
    return manager;
}

struct JpegDecoder {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
};

struct JpegSink : jpeg_destination_mgr {
    std::vector<std::uint8_t>* bytes = nullptr;
};

struct JpegEncoder {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    JpegSink sink{};
};

// Resizes the vector and points the library at the first unused byte, since a resize may move the
// storage. Running out of memory is returned as false, so that the catch block has been left
// before a caller jumps. Growing a full 65536-byte buffer to 131072 keeps used at 65536 and leaves
// 65536 free.
bool growSink(j_compress_ptr info, std::size_t size)
{
    auto* sink = static_cast<JpegSink*>(info->dest);
    const std::size_t used = sink->bytes->size() - sink->free_in_buffer;
    bool grown = true;
    try {
        sink->bytes->resize(size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (grown) {
        sink->next_output_byte = sink->bytes->data() + used;
        sink->free_in_buffer = size - used;
    }
    return grown;
}

void startSink(j_compress_ptr info)
{
    static_cast<JpegSink*>(info->dest)->bytes->clear();
    static_cast<JpegSink*>(info->dest)->free_in_buffer = 0;
    if (!growSink(info, kOutputChunkBytes)) {
        failJpegWith(info->err, "out of memory");
    }
}

boolean emptySink(j_compress_ptr info)
{
    auto* sink = static_cast<JpegSink*>(info->dest);
    // libjpeg expects the whole buffer to be consumed when it asks for more.
    sink->free_in_buffer = 0;
    if (!growSink(info, sink->bytes->size() * 2)) {
        failJpegWith(info->err, "out of memory");
    }
    return TRUE;
}

// Runs from jpeg_finish_compress. Until then the vector's size counts the free space too, so the
// unused tail is cut off here.
void finishSink(j_compress_ptr info)
{
    auto* sink = static_cast<JpegSink*>(info->dest);
    sink->bytes->resize(sink->bytes->size() - sink->free_in_buffer);
}

void convertCmykToRgba(std::vector<std::uint8_t>& pixels)
{
    // Adobe writes CMYK JPEGs inverted, which is what libjpeg hands back.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // With inverted inks each value already acts as light let through, so a channel is its
        // value times k over 255: 200 with k = 128 gives 25600 / 255 = 100. k is read first
        // because its byte becomes the opaque alpha.
        const unsigned k = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            pixels[i + c] = static_cast<std::uint8_t>(pixels[i + c] * k / 255);
        }
        pixels[i + 3] = 255;
    }
}

// The scaler is optional because its dimensions are known only once decompression has started; it
// stays empty when reading fails earlier.
struct JpegTarget {
    DecodeFit fit;
    std::string planError;
    std::optional<RowScaler> scaler;
    std::vector<std::uint8_t> row;
    bool dctScaled = false;
};

bool readJpeg(JpegDecoder* decoder, const std::uint8_t* data, std::size_t size, JpegTarget* target)
{
    if (setjmp(decoder->errors.jump)) {
        return false;
    }
    jpeg_CreateDecompress(&decoder->info, JPEG_LIB_VERSION, sizeof decoder->info);
    jpeg_mem_src(&decoder->info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder->info, TRUE);
    const JDIMENSION width = decoder->info.image_width;
    const JDIMENSION height = decoder->info.image_height;
    int outWidth = 0, outHeight = 0;
    // Runs before jpeg_start_decompress, so an oversized picture is refused on its header alone.
    if (!RowScaler::plan(width, height, target->fit, outWidth, outHeight, target->planError)) {
        std::snprintf(decoder->errors.message, sizeof decoder->errors.message, "%s", target->planError.c_str());
        return false;
    }
    // The decoder's own scaling is far cheaper than decoding whole and averaging.
    unsigned denominator = 1;
    // Goes on halving while the next step, rounded up, still covers the planned size, down to 1/8.
    // For 4000x3000 planned as 667x500, 1/4 gives 1000x750 and passes, 1/8 gives 500x375 and
    // fails, so the denominator stays 4 and the scaler does the rest.
    while (denominator < 8 && (width + denominator * 2 - 1) / (denominator * 2) >= static_cast<unsigned>(outWidth) &&
           (height + denominator * 2 - 1) / (denominator * 2) >= static_cast<unsigned>(outHeight)) {
        denominator *= 2;
    }
    decoder->info.scale_num = 1;
    decoder->info.scale_denom = denominator;
    target->dctScaled = denominator > 1;
    // The library does not convert CMYK to RGB itself, so these pictures are taken as four raw
    // channels and converted row by row below.
    const bool cmyk = decoder->info.jpeg_color_space == JCS_CMYK || decoder->info.jpeg_color_space == JCS_YCCK;
    decoder->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder->info);
    // The row buffer, the CMYK conversion and the scaler all count on four bytes per pixel.
    if (decoder->info.output_components != 4) {
        std::snprintf(decoder->errors.message, sizeof decoder->errors.message, "unsupported JPEG colour layout");
        return false;
    }
    const JDIMENSION decodedWidth = decoder->info.output_width;
    const JDIMENSION decodedHeight = decoder->info.output_height;
    target->scaler.emplace(static_cast<int>(decodedWidth), static_cast<int>(decodedHeight),
                           std::min(outWidth, static_cast<int>(decodedWidth)), std::min(outHeight, static_cast<int>(decodedHeight)));
    target->row.resize(std::size_t{decodedWidth} * 4);
    while (decoder->info.output_scanline < decodedHeight) {
        JSAMPROW row = target->row.data();
        jpeg_read_scanlines(&decoder->info, &row, 1);
        if (cmyk) {
            convertCmykToRgba(target->row);
        }
        target->scaler->addRow(target->row.data());
    }
    jpeg_finish_decompress(&decoder->info);
    return true;
}

bool writeJpeg(JpegEncoder* encoder, const std::uint8_t* rgba, int width, int height, int quality)
{
    if (setjmp(encoder->errors.jump)) {
        return false;
    }
    jpeg_CreateCompress(&encoder->info, JPEG_LIB_VERSION, sizeof encoder->info);
    encoder->sink.init_destination = startSink;
    encoder->sink.empty_output_buffer = emptySink;
    encoder->sink.term_destination = finishSink;
    // Set after jpeg_CreateCompress, which clears the struct except for its error manager.
    encoder->info.dest = &encoder->sink;
    encoder->info.image_width = static_cast<JDIMENSION>(width);
    encoder->info.image_height = static_cast<JDIMENSION>(height);
    encoder->info.input_components = 4;
    encoder->info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set afterwards.
    jpeg_set_defaults(&encoder->info);
    jpeg_set_quality(&encoder->info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&encoder->info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    while (encoder->info.next_scanline < encoder->info.image_height) {
        // libjpeg's row type is non-const, but compression only reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + rowBytes * encoder->info.next_scanline);
        jpeg_write_scanlines(&encoder->info, &row, 1);
    }
    jpeg_finish_compress(&encoder->info);
    return true;
}

}  // namespace

bool JpegCodec::isJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool JpegCodec::decode(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                       const DecodeFit& fit)
{
    JpegDecoder decoder;
    // Must precede jpeg_CreateDecompress, which can already report an error and keeps this pointer
    // when it clears the struct.
    decoder.info.err = installErrors(&decoder.errors);
    JpegTarget target;
    target.fit = fit;
    bool decoded = false;
    try {
        decoded = readJpeg(&decoder, data, size, &target);
    } catch (const std::bad_alloc&) {
        std::snprintf(decoder.errors.message, sizeof decoder.errors.message, "out of memory");
    }
    // Reached after success, a library error and a failed allocation alike, so the library's
    // memory is released on each path.
    jpeg_destroy_decompress(&decoder.info);
    if (!decoded) {
        error = std::string("broken JPEG: ") + (decoder.errors.message[0] != '\0' ? decoder.errors.message : "unknown error");
        return false;
    }
    out = target.scaler->finish();
    // The library may have done the whole reduction: 4000x3000 planned as 1000x750 is decoded at
    // 1/4, and the scaler, seeing equal sizes, reports no scaling.
    out.scaledDown = out.scaledDown || target.dctScaled;
    return true;
}

bool JpegCodec::encode(const std::uint8_t* rgba, int width, int height, int quality, std::vector<std::uint8_t>& out,
                       std::string& error)
{
    // Filled locally and moved out at the end, so a failed encode leaves the caller's vector
    // untouched.
    std::vector<std::uint8_t> bytes;
    JpegEncoder encoder;
    encoder.sink.bytes = &bytes;
    encoder.info.err = installErrors(&encoder.errors);
    const bool encoded = writeJpeg(&encoder, rgba, width, height, quality);
    jpeg_destroy_compress(&encoder.info);
    if (!encoded) {
        error = std::string("cannot encode JPEG: ") + (encoder.errors.message[0] != '\0' ? encoder.errors.message : "unknown error");
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
