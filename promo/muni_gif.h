#pragma once
// The GIF house ad's behaviour, next to its GIF view: shows a random GIF when cross-promotion is
// on and GIFs are configured (or waits for the loader's first one), else hides itself and shows
// `switchAdicon` instead. Its close button unloads the overlay scene (build index 2).
#include "engine/core/component.h"
#include "engine/core/ref.h"

class GifImageView;

class MUni_Gif : public engine::Component {
public:
    static constexpr int kGifAdBuildIndex = 2;

    engine::Ref<GifImageView> view;
    engine::Ref<engine::SceneObject> switchAdicon;  // optional

    MUni_Gif() { setTicks(0); }

    void OnGifaddicon();    // tap on the GIF: its store page
    void OnSceneExitbtn();  // close: banners come back (crossbtn), then the overlay unloads

protected:
    void onEnable() override;
};
