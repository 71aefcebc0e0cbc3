// Writes the shipped loading clip: the pictures of LoadingClipPainter, MPEG-4 part 2 in an mp4
// container, made with libav alone so the build needs no outside tools.
//   make-loading-video [out.mp4]     (default assets/video/loading.mp4)
#include <cstdio>
#include <memory>
#include <string>

#include "engine/image/texture.h"
#include "engine/video/libav_support.h"
#include "engine/video/loading_clip_painter.h"

using engine::LoadingClipPainter;
namespace libav = engine::libav;

namespace {

// Owns the libav objects of one output file. The members start as null and the libav free
// functions accept null, so the destructor can clean up after a setup that stopped at any step.
// The stream is not freed here because it belongs to the format context.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool fileOpen = false;

    ~Encoder() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The file handle is stored inside the format context, so it must be closed before that
        // context is freed.
        if (format && fileOpen) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Libav calls report failure as a negative code; zero and positive results count as success.
bool check(int result, const char* what) {
    if (result >= 0) return true;
    std::fprintf(stderr, "make-loading-video: %s: %s\n", what, libav::errorText(result).c_str());
    return false;
}

// Sends one picture (or the end mark when `frame` is null) and writes every packet that comes out.
bool encode(Encoder& e, const AVFrame* frame) {
    // A null frame switches the encoder to draining: it takes no more pictures and hands out what
    // it still holds.
    if (!check(avcodec_send_frame(e.codec, frame), "encoding")) return false;
    for (;;) {
        const int r = avcodec_receive_packet(e.codec, e.packet);
        // "Again" means the encoder needs another picture first, and "eof" that draining is
        // complete. Both are normal ends of this loop, not errors.
        if (r == libav::kErrorAgain || r == libav::kErrorEof) return true;
        if (!check(r, "encoding")) return false;
        // The encoder counts time in pictures, but writing the header may give the stream a finer
        // unit. At 25 fps with a stream unit of 1/12800 s, for example, timestamp 1 becomes 512;
        // without the conversion the clip would play at the wrong speed.
        av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        if (!check(av_interleaved_write_frame(e.format, e.packet), "writing")) return false;
    }
}

// Prepares everything up to the mp4 header, in an order that matters: the codec fields are set
// before the encoder opens, its parameters are copied to the stream after that, and the header,
// which needs them, comes last. On false the caller's Encoder still releases whatever was created.
bool setUp(Encoder& e, const std::string& path) {
    constexpr int w = LoadingClipPainter::kWidth, h = LoadingClipPainter::kHeight;
    if (!check(avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str()), "mp4 output")) return false;
    // Same input, same bytes: no version strings or times in the file.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* codec = avcodec_find_encoder_by_name("mpeg4");
    if (!codec) {
        std::fprintf(stderr, "make-loading-video: this libavcodec has no mpeg4 encoder\n");
        return false;
    }
    e.stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.stream || !e.codec || !e.frame || !e.packet) return false;
    e.codec->width = w;
    e.codec->height = h;
    e.codec->time_base = AVRational{1, LoadingClipPainter::kFrameRate};
    e.codec->framerate = AVRational{LoadingClipPainter::kFrameRate, 1};
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e.codec->bit_rate = 300000;
    e.codec->gop_size = LoadingClipPainter::kFrameRate;
    // Without B-frames, packets leave the encoder in display order.
    e.codec->max_b_frames = 0;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Some containers, mp4 among them, keep the codec headers once in the file header instead of
    // in the stream. The encoder must know this before it is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!check(avcodec_open2(e.codec, codec, nullptr), "opening the mpeg4 encoder")) return false;
    if (!check(avcodec_parameters_from_context(e.stream->codecpar, e.codec), "stream parameters")) return false;
    e.stream->time_base = e.codec->time_base;
    e.stream->avg_frame_rate = e.codec->framerate;

    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = w;
    e.frame->height = h;
    // The buffer size is worked out from the format, width and height set just above.
    if (!check(av_frame_get_buffer(e.frame, 0), "picture buffer")) return false;
    e.scaler = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!e.scaler) return false;

    if (!check(avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE), path.c_str())) return false;
    e.fileOpen = true;
    return check(avformat_write_header(e.format, nullptr), "mp4 header");
}

bool writeClip(const std::string& path) {
    Encoder e;
    if (!setUp(e, path)) return false;
    engine::Texture picture;
    for (int i = 0; i < LoadingClipPainter::kFrameCount; ++i) {
        LoadingClipPainter::paint(picture, i);
        // The encoder may still hold a reference to the previous picture's buffer; in that case
        // this gives the frame a new one, so that picture isn't overwritten.
        if (!check(av_frame_make_writable(e.frame), "picture buffer")) return false;
        const std::uint8_t* const source[4] = {picture.pixels().data(), nullptr, nullptr, nullptr};
        // RGBA takes four bytes a pixel, so a picture 320 wide has rows of 1280 bytes. It is a
        // single plane, hence the empty remaining entries.
        const int sourceStride[4] = {picture.width() * 4, 0, 0, 0};
        sws_scale(e.scaler, source, sourceStride, 0, picture.height(), e.frame->data, e.frame->linesize);
        // Counted in the codec's time base of one picture, so picture i appears i / kFrameRate
        // seconds into the clip.
        e.frame->pts = i;
        if (!encode(e, e.frame)) return false;
    }
    // Draining has to come before the trailer, since the mp4 index written there must cover the
    // last packets too.
    if (!encode(e, nullptr)) return false;
    return check(av_write_trailer(e.format), "mp4 trailer");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "assets/video/loading.mp4";
    libav::quietLogging();
    if (!writeClip(path)) {
        std::fprintf(stderr, "make-loading-video: failed to write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s (%d pictures, %dx%d, %d fps)\n", path.c_str(), LoadingClipPainter::kFrameCount,
                LoadingClipPainter::kWidth, LoadingClipPainter::kHeight, LoadingClipPainter::kFrameRate);
    return 0;
}
