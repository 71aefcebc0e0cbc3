/*
 * Fills the assigned widgets with the decrypted privacy text, kept in a static for later panels.
 * onStart decides whether to load or reuse it. loadText fetches through a web request on Android
 * and reads the file directly elsewhere, and both ways store the result before showing it. The
 * check flag is set before loading starts, so a failed load is not tried again and later panels
 * show whatever result holds.
 */
#include "startup/privacy_policy_ui_text.h"

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/net/web_request.h"
#include "sdk/pref_keys.h"
#include "startup/streaming_file.h"

void Privacy_PolicyUIText::onStart() {
    engine::Scene* active = engine::Scenes::active();
    bool inConsentScene = active && active->buildIndex() == 0;
    if (!inConsentScene) {
        if (check) {
            show(result);
        } else {
            check = true;
            loadText();
        }
    } else if (!check && engine::Prefs::getInt(PrefKeys::ConsentAd, 0) == 0) {
        check = true;
        loadText();
    }
}

void Privacy_PolicyUIText::loadText() {
    filePath = StreamingFile::path(StreamingFile::gameId() + "UserContent.txt");
    if (engine::Application::isAndroid()) {
        startRoutine(fetchText(filePath));
        return;
    }
    if (auto plain = StreamingFile::readEncrypted(filePath)) {
        result = *plain;
        show(result);
    } else {
        engine::Log::info("filenotfound");
    }
}

engine::Routine Privacy_PolicyUIText::fetchText(std::string address) {
    auto request = engine::WebRequest::get(address);
    co_await request;
    if (request->failed()) {
        engine::Log::info("filenotfound");
        co_return;
    }
    if (auto plain = StreamingFile::decrypt(request->text(), "the privacy text")) {
        result = *plain;
        show(result);
    }
}

void Privacy_PolicyUIText::show(const std::string& text) {
    for (auto& widget : privacyUI)
        if (widget) widget->text = text;
}

void Privacy_PolicyUIText::PrivacyEnd() { engine::Log::info("PrivacyEnd"); }

void Privacy_PolicyUIText::OnPrivacyClick() { engine::Log::info("cliked"); }
