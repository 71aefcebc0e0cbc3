#pragma once
// The menu's two consent pictures from streaming assets: the privacy picture (its panel is shown
// once the picture is in) and the withdraw picture (set on its panel, which stays as authored).
#include <string>

#include "engine/core/component.h"

class InitializePanels : public engine::Component {
public:
    InitializePanels() { setTicks(0); }
    engine::Ref<engine::SceneObject> PrivacyPanel;
    engine::Ref<engine::SceneObject> WithdrawPanel;
    std::string imagePath1;
    std::string imagePath2;

protected:
    void onCreate() override;

private:
    static std::string pictureAddress(const std::string& fileName);
};
