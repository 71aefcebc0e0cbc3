#pragma once
// Loads the privacy text and the splash picture for the splash screen.
#include <string>

#include "engine/core/component.h"
#include "engine/core/process_state.h"

class PrivacyTextGetter : public engine::Component {
public:
    static inline std::string privacy_Content;
    static inline const engine::KeepsInitialValues initialValues_{privacy_Content};

    std::string filePath;
    std::string imagePath;
    engine::Ref<engine::SceneObject> G_loadingsplash;

    void onloadprivacycontent();

private:
    engine::Routine fetchPrivacyText(std::string address);
};
