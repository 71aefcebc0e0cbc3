#pragma once
// Shows a decoded GIF on a raw-image widget and opens the promoted app's store page when tapped.
// Frames run at a fixed 11 per second of unscaled time and loop for ever (the GIF's own delays and
// repeat count are not used), so every view showing the same GIF shows the same frame.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "platform/gifdecoder/gif_decoder.h"

class MyGifManager;

class GifImageView : public engine::Component {
public:
    static constexpr double kFramesPerSecond = 11;

    // Drawn into; when not authored, the raw image on the same object (taken on first activation).
    engine::Ref<engine::RawImage> rawImage;
    std::vector<platform::GifFrame> frames;  // of the GIF shown
    int loopCount = 0;                       // its LoopCount
    int width = 0;
    int height = 0;
    std::shared_ptr<MyGifManager> MyGif;  // none until the first display
    // Optional: shows the name of the shown GIF's app (the GIF house ad's title).
    engine::Ref<engine::Text> appTitle;

    GifImageView() { setTicks(0); }

    // Shows `gif` (logs "Gif texture get error." for none): fits the view to its aspect ratio
    // inside the authored box and starts playback.
    void DisplayMyGif(std::shared_ptr<MyGifManager> gif);
    // Opens the store page of the shown GIF's app; logs "No Gif to Click" before any GIF.
    void OnClick();

protected:
    void onCreate() override;
    void onDisable() override;

private:
    void play();
    void fitToAspect();
    engine::Routine playback();

    engine::RoutineHandle playback_;
    bool boxKnown_ = false;
    engine::Vec2 boxSize_;       // the authored rect's size
    engine::Vec2 boxSizeDelta_;  // and its sizeDelta
};
