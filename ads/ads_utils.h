/*
 * Holds the screen edge for the smart and normal banners and the corner for the big one, read
 * through instance whenever a banner view is built, so a change reaches only views built
 * afterwards.
 */
#pragma once
// The authored banner positions that the banner code reads.
#include "engine/core/component.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

class AdsUtils : public engine::Component {
public:
    enum class BannerPosition { BOTTOM = 0, TOP = 1 };
    enum class BIGBannerPosition { LEFT = 0, RIGHT = 1 };

    static inline engine::Ref<AdsUtils> instance;
    static inline const engine::KeepsInitialValues initialValues_{instance};

    // BOTTOM here and RIGHT below match what the banner code picks when instance is empty; change
    // them together.
    BannerPosition GameBannerPositionObj = BannerPosition::BOTTOM;
    BIGBannerPosition GameBIGBannerPositionObj = BIGBannerPosition::RIGHT;

protected:
    void onCreate() override;
};
