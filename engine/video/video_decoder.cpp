/*
 * Pulls pictures out of a file with libavformat for reading, libavcodec for decoding and
 * libswscale for conversion to RGBA. open() builds a State holding the libav objects; nextFrame()
 * then alternates receiveFrame() and feedDecoder() until a picture comes out, the stream ends or
 * something fails. A failure goes through fail(), which destroys the State, so code must return at
 * once afterwards and not use its reference to it. The path, last error and end flag live outside
 * the State and survive closing.
 */
#include "engine/video/video_decoder.h"

#include "engine/io/log.h"
#include "engine/video/libav_support.h"

namespace engine {

namespace {
// Larger pictures are refused rather than risking a huge texture from a damaged header.
constexpr int kMaxSide = 8192;
}  // namespace

// Owns the libav objects of one open file. They start null and are filled step by step in open(),
// so a State may be dropped half built.
struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int streamIndex = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;
    double frameRate = 0;
    double duration = 0;
    // Time of the last picture in seconds, negative before the first; used to estimate a time when
    // a picture has no timestamp.
    double lastPts = -1;
    // Set once the end mark is sent; after that no more packets are read.
    bool draining = false;
    int damagedPackets = 0;

    // These free functions accept null objects, which is what lets a failed open() clean up from
    // any step.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() = default;
// Defined here rather than in the header because unique_ptr needs the complete State type to
// delete it.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return state_ != nullptr; }
int VideoDecoder::width() const { return state_ ? state_->codec->width : 0; }
int VideoDecoder::height() const { return state_ ? state_->codec->height : 0; }
double VideoDecoder::duration() const { return state_ ? state_->duration : 0; }
double VideoDecoder::frameRate() const { return state_ ? state_->frameRate : 0; }
bool VideoDecoder::atEnd() const { return atEnd_; }
const std::string& VideoDecoder::lastError() const { return lastError_; }

// Leaves lastError_ and atEnd_ alone, so both can still be read after closing.
void VideoDecoder::close() { state_.reset(); }

// Returns false so that callers can log, close and leave in one return statement.
bool VideoDecoder::fail(const std::string& message) {
    lastError_ = message;
    Log::error("Video \"" + path_ + "\": " + message);
    close();
    return false;
}

bool VideoDecoder::open(const std::string& path) {
    close();
    path_ = path;
    lastError_.clear();
    atEnd_ = false;
    libav::quietLogging();
    state_ = std::make_unique<State>();
    State& s = *state_;

    // On failure libav frees the context and nulls the pointer, so the State's destructor has
    // nothing left to close.
    int r = avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
    if (r < 0) return fail("cannot open: " + libav::errorText(r));
    r = avformat_find_stream_info(s.format, nullptr);
    if (r < 0) return fail("cannot read the stream layout: " + libav::errorText(r));
    r = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (r < 0) return fail("no video stream");
    s.streamIndex = r;
    AVStream* stream = s.format->streams[r];
    const AVCodecParameters* params = stream->codecpar;
    const AVCodec* codec = avcodec_find_decoder(params->codec_id);
    if (!codec) return fail(std::string("no decoder for codec ") + avcodec_get_name(params->codec_id));
    s.codec = avcodec_alloc_context3(codec);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.codec || !s.packet || !s.frame) return fail("out of memory");
    r = avcodec_parameters_to_context(s.codec, params);
    if (r < 0) return fail("bad codec parameters: " + libav::errorText(r));
    r = avcodec_open2(s.codec, codec, nullptr);
    if (r < 0) return fail(std::string("cannot start the ") + codec->name + " decoder: " + libav::errorText(r));
    // Checked after the codec is opened, because opening may change the size taken from the stream
    // parameters.
    if (s.codec->width <= 0 || s.codec->height <= 0 || s.codec->width > kMaxSide || s.codec->height > kMaxSide)
        return fail("unusable picture size " + std::to_string(s.codec->width) + "x" + std::to_string(s.codec->height));

    s.timeBase = stream->time_base;
    // Some streams do not start at 0; this offset is subtracted so that times count from the start
    // of the stream.
    s.startTime = stream->start_time == libav::kNoTimestamp ? 0 : stream->start_time;
    const AVRational rate = av_guess_frame_rate(s.format, stream, nullptr);
    s.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The container's duration is in AV_TIME_BASE units, the stream's in its own time base, so
    // each needs its own conversion. With neither known it stays 0.
    if (s.format->duration != libav::kNoTimestamp && s.format->duration > 0)
        s.duration = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    else if (stream->duration != libav::kNoTimestamp && stream->duration > 0)
        s.duration = static_cast<double>(stream->duration) * av_q2d(s.timeBase);
    return true;
}

bool VideoDecoder::nextFrame(Texture& out, double& pts) {
    if (!state_ || atEnd_) return false;
    // One packet need not give one picture: a decoder may hold several packets back to reorder
    // pictures, so feeding repeats until one is ready.
    for (;;) {
        bool gotFrame = false;
        if (!receiveFrame(out, pts, gotFrame)) return false;
        if (gotFrame) return true;
        if (!feedDecoder()) return false;
    }
}

// Takes a decoded picture if the decoder has one; false only at the end or on a failure.
bool VideoDecoder::receiveFrame(Texture& out, double& pts, bool& gotFrame) {
    State& s = *state_;
    const int r = avcodec_receive_frame(s.codec, s.frame);
    // The decoder needs more input: gotFrame stays false, and nextFrame() answers by feeding a
    // packet.
    if (r == libav::kErrorAgain) return true;
    if (r == libav::kErrorEof) {
        atEnd_ = true;
        return false;
    }
    if (r < 0) return fail("decoding failed: " + libav::errorText(r));

    const std::int64_t stamp = s.frame->best_effort_timestamp;
    // With a time base of 1/1000 and a start of 1000, stamp 1040 gives 0.04 s. Without a stamp the
    // time is one frame period after the last picture, or 0 for the first.
    if (stamp != libav::kNoTimestamp)
        pts = static_cast<double>(stamp - s.startTime) * av_q2d(s.timeBase);
    else
        pts = s.lastPts < 0 ? 0 : s.lastPts + (s.frameRate > 0 ? 1.0 / s.frameRate : 0);
    s.lastPts = pts;
    if (!convert(out)) return false;  // closed: the frame went with the state
    av_frame_unref(s.frame);
    gotFrame = true;
    return true;
}

// Hands the decoder the next packet of our stream, or the end-of-stream mark.
bool VideoDecoder::feedDecoder() {
    State& s = *state_;
    if (s.draining) {
        atEnd_ = true;  // the decoder asked for more after the end mark: nothing is left
        return false;
    }
    for (;;) {
        int r = av_read_frame(s.format, s.packet);
        if (r < 0) {
            // A read error is treated like the end of the file after a warning, so pictures
            // already held by the decoder still come out.
            if (r != libav::kErrorEof) Log::warning("Video \"" + path_ + "\": read stopped early: " + libav::errorText(r));
            s.draining = true;
            // A null packet is libav's end mark: it makes the decoder release the pictures it
            // holds back.
            r = avcodec_send_packet(s.codec, nullptr);
            if (r < 0 && r != libav::kErrorEof) return fail("cannot finish decoding: " + libav::errorText(r));
            return true;
        }
        // Packets of other streams, such as sound, must be released before the next read reuses
        // the packet.
        if (s.packet->stream_index != s.streamIndex) {
            av_packet_unref(s.packet);
            continue;
        }
        r = avcodec_send_packet(s.codec, s.packet);
        // Released whether or not sending worked; the decoder keeps its own reference to data it
        // still needs.
        av_packet_unref(s.packet);
        if (r >= 0) return true;
        // A damaged packet costs a picture, not the whole video.
        if (s.damagedPackets++ == 0)
            Log::warning("Video \"" + path_ + "\": skipping damaged data: " + libav::errorText(r));
    }
}

// Writes the current frame straight into the texture's pixels as RGBA, resizing the texture first
// when the sizes differ.
bool VideoDecoder::convert(Texture& out) {
    State& s = *state_;
    const AVFrame& f = *s.frame;
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide)
        return fail("decoded picture has an unusable size");
    // Returns the same scaler while size and pixel format stay the same and replaces it when they
    // change, so a change in mid-stream is handled.
    s.scaler = sws_getCachedContext(s.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                                    f.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return fail("cannot convert pixel format " + std::to_string(f.format) + " to RGBA");
    if (out.width() != f.width || out.height() != f.height) out.resize(f.width, f.height);
    // RGBA is one packed plane, so only the first entry is used; its row length is 4 bytes per
    // pixel, 2560 for a width of 640.
    std::uint8_t* const target[4] = {out.pixels().data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {f.width * 4, 0, 0, 0};
    sws_scale(s.scaler, f.data, f.linesize, 0, f.height, target, targetStride);
    out.touch();
    return true;
}

}  // namespace engine
