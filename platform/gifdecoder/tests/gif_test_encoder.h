#pragma once
// Real GIF files for tests, written with giflib's encoder: a screen, a colour table, frames with
// their own placement, disposal, transparency and delay, and an optional repeat count.
#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace stunt::test {

struct GifTestFrame {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<std::uint8_t> indices;  // width x height colour indices, top row first
    int delayCentiseconds = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool control = true;  // write a graphics control block before the frame
    bool interlace = false;
};

struct GifTestImage {
    int width = 1, height = 1;
    std::vector<GifColorType> colours;  // the global table; padded to a power of two
    int loopCount = -1;                 // -1: no repeat block
    std::vector<GifTestFrame> frames;
};

namespace gif_test_detail {

inline int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

inline void check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string("GIF encoding failed at ") + what);
}

}  // namespace gif_test_detail

inline std::vector<std::uint8_t> encodeGif(const GifTestImage& image) {
    using namespace gif_test_detail;
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    EGifSetGifVersion(gif, true);

    std::vector<GifColorType> colours = image.colours;
    std::size_t size = 2;
    while (size < colours.size()) size *= 2;
    colours.resize(size, GifColorType{0, 0, 0});
    ColorMapObject* map = colours.empty() ? nullptr : GifMakeMapObject(static_cast<int>(size), colours.data());
    const int screen = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, image.colours.empty() ? nullptr : map);
    if (map) GifFreeMapObject(map);  // the encoder keeps its own copy
    check(screen, "screen");

    if (image.loopCount >= 0) {
        const std::uint8_t loop[3] = {1, static_cast<std::uint8_t>(image.loopCount & 0xFF),
                                      static_cast<std::uint8_t>((image.loopCount >> 8) & 0xFF)};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
        check(EGifPutExtensionBlock(gif, 3, loop), "loop");
        check(EGifPutExtensionTrailer(gif), "loop");
    }
    for (const GifTestFrame& f : image.frames) {
        if (f.control) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = f.disposal;
            gcb.DelayTime = f.delayCentiseconds;
            gcb.TransparentColor = f.transparent;
            GifByteType block[4];
            const auto length = EGifGCBToExtension(&gcb, block);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block), "control");
        }
        check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr), "frame");
        std::vector<int> order;
        if (f.interlace) {
            for (int pass : {0, 1, 2, 3}) {
                const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
                for (int y = start[pass]; y < f.height; y += step[pass]) order.push_back(y);
            }
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        std::vector<GifPixelType> row(static_cast<std::size_t>(f.width));
        for (int y : order) {
            for (int x = 0; x < f.width; ++x) row[static_cast<std::size_t>(x)] = f.indices.at(static_cast<std::size_t>(y * f.width + x));
            check(EGifPutLine(gif, row.data(), f.width), "line");
        }
    }
    check(EGifCloseFile(gif, &error), "close");
    return out;
}

// `frameCount` frames of `width` x `height`, frame i filled with colour i of a table of distinct
// colours (red = 10 * i + 5), each `delayCentiseconds` long.
inline std::vector<std::uint8_t> encodeSolidFrames(int width, int height, int frameCount, int delayCentiseconds = 10) {
    GifTestImage image;
    image.width = width;
    image.height = height;
    image.loopCount = 0;
    for (int i = 0; i < frameCount; ++i) {
        image.colours.push_back(GifColorType{static_cast<GifByteType>(10 * i + 5), 100, 200});
        GifTestFrame f;
        f.width = width;
        f.height = height;
        f.indices.assign(static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(i));
        f.delayCentiseconds = delayCentiseconds;
        f.disposal = DISPOSE_DO_NOT;
        image.frames.push_back(f);
    }
    return encodeGif(image);
}

// The red channel of the top-left pixel of frame i of encodeSolidFrames.
inline std::uint8_t solidFrameRed(int i) { return static_cast<std::uint8_t>(10 * i + 5); }

}  // namespace stunt::test
