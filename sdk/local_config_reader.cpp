/*
 * Loads the encrypted configuration document, by web request on Android and by direct file read
 * elsewhere. Both paths meet in readCipherText, which decrypts the text and passes it to the
 * MarqelAds parser. Each path catches and logs exceptions itself, so the handle from start does
 * not tell whether the document was read.
 */
#include "sdk/local_config_reader.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_request.h"
#include "sdk/a_game_utils.h"
#include "sdk/marqel_ads.h"
#include "sdk/string_cipher.h"

namespace ZebAdSdk {

namespace {

// The direct read takes a path; accept a file address too, as the other start-up files use them.
std::string pathOf(const std::string& filePath) {
    constexpr std::string_view kFileScheme = "file://";
    if (filePath.starts_with(kFileScheme)) return filePath.substr(kFileScheme.size());
    return filePath;
}

}  // namespace

engine::RoutineHandle LocalConfigReader::start(engine::Component& owner, const std::string& filePath) {
    if (engine::Application::isAndroid()) return owner.startRoutine(readThroughWebRequest(filePath));
    readDirectly(filePath);
    return {};
}

// Taken by value so that the coroutine keeps its own copy while the request is pending; a
// reference could dangle once start returns.
engine::Routine LocalConfigReader::readThroughWebRequest(std::string filePath) {
    auto request = engine::WebRequest::get(filePath);
    co_await request;
    if (request->failed()) {
        engine::Log::info("filenotfound");
        co_return;
    }
    try {
        readCipherText(request->text());
    } catch (const std::exception& error) {
        engine::Log::error(std::string("Local configuration document not read: ") + error.what());
    }
}

void LocalConfigReader::readDirectly(const std::string& filePath) {
    try {
        const auto text = engine::Files::readAllText(pathOf(filePath));
        // Thrown so that an unreadable file is logged the same way as a failed decryption.
        if (!text) throw std::runtime_error("cannot read " + filePath);
        readCipherText(*text);
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("Local configuration document not read: ") + error.what());
        engine::Log::error("Ads Not Initialized");
    } catch (...) {
        engine::Log::error("Ads Not Initialized");
    }
}

void LocalConfigReader::readCipherText(const std::string& cipherText) {
    // Decryption runs first: if it throws, the parser is not called.
    MarqelAds::temp_parsingxml(StringCipher::Decrypt(cipherText, AGameUtils::Cipher_Passwords));
}

}  // namespace ZebAdSdk
