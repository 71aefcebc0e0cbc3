#pragma once
// Reads a video file and decodes its pictures in presentation order into RGBA8 textures (top row
// first). Every failure (missing file, not a video, no decoder for the codec, broken data) is one
// log line and a false return; the decoder is then closed.
#include <memory>
#include <string>

#include "engine/image/texture.h"

namespace engine {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Closes any open file first.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    int width() const;
    int height() const;
    double duration() const;   // seconds; 0 when the file does not say
    double frameRate() const;  // frames per second; 0 when the file does not say

    // The next picture, resized into `out` as needed; `pts` is its presentation time in seconds
    // from the start of the stream. False at the end of the stream (atEnd()) or on a failure
    // (logged, lastError() set).
    bool nextFrame(Texture& out, double& pts);
    bool atEnd() const;
    const std::string& lastError() const;

private:
    struct State;
    bool fail(const std::string& message);
    bool receiveFrame(Texture& out, double& pts, bool& gotFrame);
    bool feedDecoder();
    bool convert(Texture& out);

    std::unique_ptr<State> state_;
    std::string path_;
    std::string lastError_;
    bool atEnd_ = false;
};

}  // namespace engine
