#pragma once
// Reads the shipped (encrypted) local configuration document and hands it to the reader.
#include <string>

#include "engine/core/routine.h"

namespace engine { class Component; }

namespace ZebAdSdk {

class LocalConfigReader {
public:
    // On Android a routine on `owner` fetches `filePath` as a streaming-assets address; elsewhere
    // the file is read at once (and the handle is empty). Failures are logged, never thrown.
    static engine::RoutineHandle start(engine::Component& owner, const std::string& filePath);

    // Android: "filenotfound" when the file cannot be fetched; a document that cannot be
    // decrypted or read ends the routine with an error line.
    static engine::Routine readThroughWebRequest(std::string filePath);
    // Other platforms: every failure is logged as "Ads Not Initialized".
    static void readDirectly(const std::string& filePath);

    // Decrypts with the shipped pass phrase and reads the document; throws on failure.
    static void readCipherText(const std::string& cipherText);
};

}  // namespace ZebAdSdk
