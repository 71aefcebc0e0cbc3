#pragma once
// The full-screen house ad on the picture object of the overlay scene (build index 3): shows one
// of the pictures the saver has cached (the first until every one is in, then any at random),
// and handles the overlay's close button and tap area. The overlay lives from its additive load
// until one of the two buttons unloads it.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"
#include "engine/image/texture.h"

class FullInster_ImageController : public engine::Component {
public:
    static constexpr int kOverlayBuildIndex = 3;

    // Set by the start-up before it loads the overlay as the home ad: the next showing is drawn
    // at 80 % and clears it.
    static inline bool isLoadingScene = false;
    // A full-screen house-ad picture is on screen; native ad requests wait while it is set.
    static inline bool HomeadIsShowing = false;
    static inline const engine::KeepsInitialValues initialValues_{isLoadingScene, HomeadIsShowing};

    std::string fullinster_key = "%fullinster";
    std::string url;              // address of the picture shown
    std::string temp_addpackage;  // its package id; a tap opens its store page
    std::shared_ptr<engine::Sprite> tempaddsprite;

    FullInster_ImageController() { setTicks(0); }

    void on_CloseButton();
    void on_ClickAdButton();

protected:
    void onStart() override;

private:
    engine::Routine showPicture(std::string address, std::string packageId);
    void display(const std::shared_ptr<engine::Texture>& texture);
    void hidePicture();
};
