/*
 * Plays a decoded GIF on a raw image and opens the store page of its app. DisplayMyGif copies the
 * frames and sizes, fits the rect and calls play, which puts up the first frame and starts the
 * playback routine. That routine swaps textures until it is stopped or has nothing left to draw.
 */
#include "promo/gif_image_view.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/rect_transform.h"
#include "promo/my_gif_manager.h"
#include "promo/promo_app_name.h"
#include "sdk/a_game_utils.h"

void GifImageView::onCreate() {
    if (!rawImage) rawImage = getComponent<engine::RawImage>();
}

void GifImageView::onDisable() { stopRoutine(playback_); }

void GifImageView::DisplayMyGif(std::shared_ptr<MyGifManager> gif) {
    if (!gif) {
        engine::Log::error("Gif texture get error.");
        return;
    }
    MyGif = std::move(gif);
    frames = MyGif->MyGif;
    loopCount = MyGif->LoopCount;
    width = MyGif->Width;
    height = MyGif->Height;
    if (engine::Text* title = appTitle.get()) title->text = promoAppName(MyGif->Name);
    fitToAspect();
    transform().setLocalRotation(engine::Quat::identity());
    play();
}

void GifImageView::play() {
    // Stopping the earlier routine first keeps two of them from writing to the same image after a
    // second GIF is displayed.
    stopRoutine(playback_);
    engine::RawImage* image = rawImage.get();
    if (!image || frames.empty()) {
        engine::Log::error("Raw Image or GIF Texture is nothing.");
        return;
    }
    image->texture = frames.front().texture;
    image->setEnabled(true);
    if (isActiveAndEnabled()) playback_ = startRoutine(playback());
}

engine::Routine GifImageView::playback() {
    for (;;) {
        co_await engine::EndOfFrame{};
        engine::RawImage* image = rawImage.get();
        // Checked again after each wait, because the image may have gone meanwhile; an empty list
        // would also make the modulo below divide by zero.
        if (!image || frames.empty()) co_return;
        // The frame follows from the clock, not from a counter, so a slow stretch skips frames
        // instead of slowing the GIF. At 2.5 s the tick is floor(27.5) = 27, and a GIF of 10
        // frames shows frame 7.
        const auto tick = static_cast<std::uint64_t>(std::floor(engine::Time::unscaledTime() * kFramesPerSecond));
        image->texture = frames[static_cast<std::size_t>(tick % frames.size())].texture;
    }
}

// The largest box of the GIF's aspect ratio inside the authored box, around the same pivot.
void GifImageView::fitToAspect() {
    auto* rect = getComponent<engine::RectTransform>();
    if (!rect || width <= 0 || height <= 0) return;
    // Measured once, before sizeDelta is first changed. Measuring again for the next GIF would
    // take the fitted size as the box and shrink it step by step.
    if (!boxKnown_) {
        const engine::Rect authored = rect->rect();
        boxSize_ = {authored.width, authored.height};
        boxSizeDelta_ = rect->sizeDelta;
        boxKnown_ = true;
    }
    if (boxSize_.x <= 0 || boxSize_.y <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // In a 200 by 100 box, a 400 by 100 GIF has aspect 4 against the box's 2 and becomes 200 by
    // 50; a square one becomes 100 by 100, which takes 100 off the width in sizeDelta.
    const engine::Vec2 fitted = aspect > boxSize_.x / boxSize_.y ? engine::Vec2{boxSize_.x, boxSize_.x / aspect}
                                                                 : engine::Vec2{boxSize_.y * aspect, boxSize_.y};
    // The size follows the anchors plus sizeDelta, so moving sizeDelta by the difference gives
    // the fitted size whatever the anchors are.
    rect->sizeDelta = boxSizeDelta_ + (fitted - boxSize_);
}

void GifImageView::OnClick() {
    if (!MyGif) {
        engine::Log::info("No Gif to Click");
        return;
    }
    engine::Application::openURL(ZebAdSdk::AGameUtils::storeDetailsAddress(MyGif->Name));
}
