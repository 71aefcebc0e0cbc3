/*
 * Turns the name of a start-up file into a path or a web address and loads what lies there. A
 * picture goes through a coroutine that waits on a web request; an encrypted text is read and
 * decrypted in one blocking call. The functions share no state, and an unreadable file or a failed
 * decryption comes back as nullopt.
 */
#include "startup/streaming_file.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/image/texture.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "engine/net/web_request.h"
#include "engine/ui/image.h"
#include "sdk/a_game_utils.h"
#include "sdk/pref_keys.h"
#include "sdk/string_cipher.h"

using engine::Log;

std::string StreamingFile::gameId() { return engine::Prefs::getString(PrefKeys::GameId); }

std::string StreamingFile::path(const std::string& fileName) {
    return engine::Files::streamingAssetsPath() + "/" + fileName;
}

std::string StreamingFile::address(const std::string& fileName) {
    if (engine::Application::isAndroid()) return path(fileName);
    return "file:///" + path(fileName);
}

// The parameters are taken by value, so the coroutine's own copies stay valid across the
// suspension at co_await.
engine::Routine StreamingFile::loadPicture(std::string address, engine::Ref<engine::SceneObject> target,
                                           std::function<void()> onLoaded) {
    auto request = engine::WebRequest::get(address);
    co_await request;
    if (request->failed()) {
        Log::info("filenotfound" + request->error());
        co_return;
    }
    auto texture = std::make_shared<engine::Texture>(512, 512);
    if (!texture->loadImage(request->bytes())) {
        Log::error("Picture not usable: " + address + ": " + texture->lastError());
        co_return;
    }
    texture->name = address;
    if (engine::SceneObject* o = target.get()) {
        if (auto* image = o->getComponent<engine::Image>()) {
            image->setEnabled(true);
            // The rect takes the size after loadImage, not the 512 by 512 of the constructor: a 16
            // by 8 picture gives {0, 0, 16, 8}.
            image->sprite = engine::Sprite::create(
                texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, 0.5f,
                0.5f, 128.0f);
        }
    }
    // Reached even when the target is null or has no Image; the two early returns above skip it.
    if (onLoaded) onLoaded();
}

std::optional<std::string> StreamingFile::decrypt(const std::string& cipherText, const std::string& what) {
    try {
        return ZebAdSdk::StringCipher::Decrypt(cipherText, ZebAdSdk::AGameUtils::Cipher_Passwords);
    } catch (const std::exception& e) {
        Log::error("Could not decrypt " + what + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> StreamingFile::readEncrypted(const std::string& filePath) {
    auto text = engine::Files::readAllText(filePath);
    if (!text) return std::nullopt;
    return decrypt(*text, filePath);
}
