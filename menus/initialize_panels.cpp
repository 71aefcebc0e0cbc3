/*
 * Works out where two pictures are and starts one loading routine for each. Only the privacy
 * routine gets a completion step, which activates its panel.
 */
#include "menus/initialize_panels.h"

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "startup/streaming_file.h"

std::string InitializePanels::pictureAddress(const std::string& fileName) {
    std::string address = StreamingFile::path(StreamingFile::gameId() + fileName);
    engine::Log::info(address);
    // Android keeps the plain path; elsewhere the address form of the same name replaces it.
    if (!engine::Application::isAndroid()) {
        address = StreamingFile::address(StreamingFile::gameId() + fileName);
        engine::Log::info(address);
    }
    return address;
}

void InitializePanels::onCreate() {
    imagePath1 = pictureAddress("PrivacyPanel.jpg");
    imagePath2 = pictureAddress("WithDrawpanel.jpg");
    // The callback holds its own copy of the reference, not this component, and tests it again
    // because the panel may be gone once the picture is in.
    engine::Ref<engine::SceneObject> privacy = PrivacyPanel;
    startRoutine(StreamingFile::loadPicture(imagePath1, privacy, [privacy] {
        if (privacy) privacy->setActive(true);
    }));
    startRoutine(StreamingFile::loadPicture(imagePath2, WithdrawPanel));
}
