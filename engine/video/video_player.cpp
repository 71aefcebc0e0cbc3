/*
 * Plays a video over the whole screen on an overlay in the persistent scene. playFullScreen()
 * decodes the first picture, builds the overlay and registers the one current player; update()
 * then shows pictures as unscaled time reaches them. Decoding goes into a pending texture, whose
 * pixels move to the shown texture when due. Finish, tap and cancel meet in end(), which guards
 * with ended_ so that the callback runs once.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/ui_builders.h"
#include "engine/video/video_decoder.h"

namespace engine {

namespace {

// Holds the one current player as a Ref, which reads as null once the player is destroyed.
Ref<VideoPlayer>& playing() {
    static Ref<VideoPlayer> player;
    return player;
}

// The callback is moved out and cleared before it is called, so code that re-enters the player
// from inside it cannot run it twice.
void runOnce(std::function<void()>& callback) {
    auto call = std::move(callback);
    callback = {};
    if (call) call();
}

}  // namespace

bool VideoPlayer::playFullScreen(const std::string& path, std::function<void()> onFinished) {
    cancel();
    if (!Engine::booted()) {
        Log::error("Video \"" + path + "\": the engine is not running");
        // The callback also runs when playback cannot start, so callers can put their next step
        // there and ignore the return value.
        runOnce(onFinished);
        return false;
    }
    auto decoder = std::make_unique<VideoDecoder>();
    auto first = std::make_shared<Texture>();
    double firstPts = 0;
    // The first picture is decoded here so a file without any shows no overlay at all.
    if (!decoder->open(path) || !decoder->nextFrame(*first, firstPts)) {
        // A stream that ends without a picture sets no decoder error, so it has not been logged
        // yet.
        if (decoder->lastError().empty()) Log::error("Video \"" + path + "\": no picture in the stream");
        runOnce(onFinished);
        return false;
    }

    Canvas* canvas = ui::makeCanvas(Scenes::persistent(), "VideoOverlay", kSortingOrder);
    // A full-screen black panel that takes every tap; its button never changes its colour.
    Image* backdrop = ui::makePanel(canvas, "Backdrop", ui::Layout::fill(), Color{0, 0, 0, 1});
    Button* tapArea = backdrop->object().addComponent<Button>();
    tapArea->pressedColor = tapArea->normalColor;
    tapArea->disabledColor = tapArea->normalColor;

    // Starts black at the picture's size; the decoded first picture waits in the other texture
    // until the first update.
    auto shown = std::make_shared<Texture>(first->width(), first->height());
    shown->name = "video";
    shown->fill(0, 0, 0);
    RawImage* picture = ui::makeRawImage(backdrop, "Picture", shown, ui::Layout::fill());
    // Lets taps on the picture fall through to the backdrop's button.
    picture->raycastTarget = false;

    auto* player = canvas->object().addComponent<VideoPlayer>(std::move(decoder), std::move(first), firstPts,
                                                               std::move(onFinished));
    player->texture_ = std::move(shown);
    player->picture_ = picture;
    // Needs texture_ and picture_, so it comes after both are set.
    player->fitPicture();
    // Captures a Ref instead of a bare pointer, so a press arriving after the player is gone does
    // nothing.
    tapArea->onDown += [self = Ref<VideoPlayer>(player)] {
        if (VideoPlayer* p = self.get()) p->end(Ending::Cancelled);
    };
    playing() = player;
    Log::info("Video started: " + path);
    return true;
}

bool VideoPlayer::isPlaying() { return current() != nullptr; }

VideoPlayer* VideoPlayer::current() {
    VideoPlayer* p = playing().get();
    // An ended player counts as none, even while its object still exists.
    return p && !p->ended_ ? p : nullptr;
}

void VideoPlayer::cancel() {
    if (VideoPlayer* p = current()) p->end(Ending::Cancelled);
}

VideoPlayer::VideoPlayer(std::unique_ptr<VideoDecoder> decoder, std::shared_ptr<Texture> firstFrame,
                         double firstPts, std::function<void()> onFinished)
    : decoder_(std::move(decoder)),
      pending_(std::move(firstFrame)),
      pendingPts_(firstPts),
      onFinished_(std::move(onFinished)) {
    setTicks(kTickUpdate);
    const double rate = decoder_->frameRate();
    if (rate > 0) frameSeconds_ = 1.0 / rate;
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::update() {
    if (ended_) return;
    // The clock starts at the first frame the overlay is up, so the first picture is never skipped.
    if (startTime_ < 0) startTime_ = Time::unscaledTime() - pendingPts_;
    fitPicture();
    // Because the start was moved back by the first picture's time, this begins at that time: a
    // first picture at 0.08 s is due at once.
    const double now = Time::unscaledTime() - startTime_;
    advanceTo(now);
    // The last picture keeps its full period: at 25 per second, one shown at 3.16 s ends at 3.2 s.
    // The small term absorbs rounding.
    if (streamDone_ && !hasPending_ && now + 1e-9 >= shownPts_ + frameSeconds_) end(Ending::Finished);
}

// Shows the latest picture that is due by `seconds` into the video.
void VideoPlayer::advanceTo(double seconds) {
    bool changed = false;
    // After a slow frame several pictures may be due; each is decoded in order and the newest one
    // stays.
    while (!streamDone_) {
        if (!hasPending_) {
            if (!decoder_->nextFrame(*pending_, pendingPts_)) {
                streamDone_ = true;
                break;
            }
            hasPending_ = true;
        }
        if (pendingPts_ > seconds + 1e-9) break;
        if (pending_->width() == texture_->width() && pending_->height() == texture_->height()) {
            // Equal sizes allow the buffers to be swapped without a copy; the old pixels are
            // overwritten by the next decode.
            std::swap(texture_->pixels(), pending_->pixels());
        } else {
            texture_->resize(pending_->width(), pending_->height());
            texture_->pixels() = pending_->pixels();
        }
        shownPts_ = pendingPts_;
        hasPending_ = false;
        ++framesShown_;
        changed = true;
    }
    // Marked once after the loop, however many pictures were passed over.
    if (changed) texture_->touch();
}

// Fits the picture inside the screen, keeping its aspect ratio, centred (the screen may change).
void VideoPlayer::fitPicture() {
    RawImage* picture = picture_.get();
    Canvas* canvas = getComponent<Canvas>();
    if (!picture || !canvas || texture_->width() <= 0 || texture_->height() <= 0) return;
    const Vec2 area = canvas->size();
    // Runs on each update, so layout work is done only when the canvas size has changed.
    if (area.x == fittedFor_.x && area.y == fittedFor_.y) return;
    fittedFor_ = area;
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // The smaller ratio makes both sides fit: 640x360 in 1000x1000 gives min(1.56, 2.78), so about
    // 1000x562.
    const float scale = std::min(area.x / w, area.y / h);
    picture->rectTransform()->apply(ui::Layout::centered(0, 0, w * scale, h * scale));
}

void VideoPlayer::end(Ending ending) {
    if (ended_) return;
    // Set before anything else, so that onDestroy() or a nested cancel() returns early.
    ended_ = true;
    if (playing().get() == this) playing().reset();
    // Members are still used below, so this call must not free the player immediately.
    SceneObject::destroy(&object());
    decoder_->close();
    Log::info(ending == Ending::Finished ? "Video finished" : "Video cancelled");
    // Kept last: the callback may start another video, and by now this player is unregistered and
    // its file closed.
    runOnce(onFinished_);
}

// Covers an overlay destroyed by something other than end(); the finish callback is not run on
// this path.
void VideoPlayer::onDestroy() {
    if (ended_) return;
    ended_ = true;
    if (playing().get() == this) playing().reset();
    Log::info("Video stopped");
}

}  // namespace engine
