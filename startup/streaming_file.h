#pragma once
// Start-up files of the streaming-assets folder: their addresses, named with the GameId prefix,
// and the loading of pictures and encrypted texts from them.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class StreamingFile {
public:
    // The file-name prefix stored by the GameId component.
    static std::string gameId();
    // Streaming-assets folder + "/" + name.
    static std::string path(const std::string& fileName);
    // The address a web request reads: the plain path on Android, a file:/// address elsewhere.
    static std::string address(const std::string& fileName);

    // Fetches a picture; on success gives the Image widget of `target` (when it has one) a sprite
    // over the whole picture, pivot (0.5, 0.5), 128 pixels per unit, enables the widget and calls
    // `onLoaded`. On error prints "filenotfound" followed by the error text.
    static engine::Routine loadPicture(std::string address, engine::Ref<engine::SceneObject> target,
                                       std::function<void()> onLoaded = {});

    // Reads a whole encrypted text file at once and decrypts it with the build pass phrase;
    // nullopt (with a log line) when it cannot be read or decrypted.
    static std::optional<std::string> readEncrypted(const std::string& path);
    // Decrypts with the build pass phrase; nullopt (with a log line) on failure.
    static std::optional<std::string> decrypt(const std::string& cipherText, const std::string& what);
};
