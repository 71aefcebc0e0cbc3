/*
 * Loads the privacy text into a static string and puts the splash picture on its target object.
 * One call builds both names and starts the two loads independently, so a missing text does not
 * stop the picture.
 */
#include "startup/privacy_text_getter.h"

#include "engine/core/application.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/net/web_request.h"
#include "startup/streaming_file.h"

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = StreamingFile::path(StreamingFile::gameId() + "UserContent.txt");
    imagePath = StreamingFile::address(StreamingFile::gameId() + "UserSplash.jpg");
    if (engine::Application::isAndroid()) {
        // The request finishes after this call has returned; elsewhere the text is set before the
        // picture is requested.
        startRoutine(fetchPrivacyText(filePath));
    } else if (auto text = engine::Files::readAllText(filePath)) {
        if (auto plain = StreamingFile::decrypt(*text, "the privacy text")) privacy_Content = *plain;
    } else {
        engine::Log::info("filenotfound");
    }
    startRoutine(StreamingFile::loadPicture(imagePath, G_loadingsplash));
}

engine::Routine PrivacyTextGetter::fetchPrivacyText(std::string address) {
    auto request = engine::WebRequest::get(address);
    co_await request;
    if (request->failed()) {
        engine::Log::info("filenotfound");
        co_return;
    }
    if (auto plain = StreamingFile::decrypt(request->text(), "the privacy text")) privacy_Content = *plain;
}
