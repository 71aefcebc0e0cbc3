#pragma once
// Plays a video full screen over everything, on black, and ends it when the stream ends or when
// the player taps anywhere. Runs on unscaled time, so a paused game (time scale 0) still plays it.
// Headless it runs the same; the pictures are simply not drawn.
//
//   VideoPlayer::playFullScreen(Files::streamingAssetsPath() + "/loading.mp4", [] { Scenes::load("Menu"); });
//
// On the end the overlay is destroyed, "Video finished" or "Video cancelled" is logged and
// onFinished runs once. A file that cannot be played is logged, leaves nothing on screen, and
// onFinished runs at once. The overlay lives in the persistent scene, so scene loads started under
// the video do not cut it short; if something else destroys it (engine shutdown), "Video stopped"
// is logged and onFinished does not run.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/image/texture.h"

namespace engine {

class RawImage;
class VideoDecoder;

class VideoPlayer : public Component {
public:
    // Over every other canvas.
    static constexpr int kSortingOrder = 30000;

    // True when playback started. A video already playing is cancelled first.
    static bool playFullScreen(const std::string& path, std::function<void()> onFinished = {});
    static bool isPlaying();
    // Ends the playing video as a tap would (nothing when none plays).
    static void cancel();
    // The playing video's player, or nullptr.
    static VideoPlayer* current();

    VideoPlayer(std::unique_ptr<VideoDecoder> decoder, std::shared_ptr<Texture> firstFrame, double firstPts,
                std::function<void()> onFinished);
    ~VideoPlayer() override;

    // What the overlay shows; its revision is bumped on every new picture.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    RawImage* picture() const { return picture_.get(); }
    int framesShown() const { return framesShown_; }

protected:
    void update() override;
    void onDestroy() override;

private:
    enum class Ending { Finished, Cancelled };
    void end(Ending ending);
    void advanceTo(double seconds);
    void fitPicture();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Texture> pending_;  // decoded ahead, shown when its time comes
    double pendingPts_ = 0;
    bool hasPending_ = true;
    bool streamDone_ = false;
    double shownPts_ = 0;
    double frameSeconds_ = 0.04;
    double startTime_ = -1;
    int framesShown_ = 0;
    bool ended_ = false;
    std::function<void()> onFinished_;
    Ref<RawImage> picture_;
    Vec2 fittedFor_{-1, -1};
};

}  // namespace engine
