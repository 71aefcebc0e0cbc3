#include "sdk/marqel_ads.h"

#include <utility>

#include "sdk/utils_zeb_sdk.h"

namespace ZebAdSdk {

// The swap is its own inverse, so applying it twice gives back the input.
std::string MarqelAds::decryptID(const std::string& val) {
    if (val.size() <= 4) {
        UtilsZebSdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    // The first character stays; an even-length value also keeps its last one, so the part in
    // between always has an even length and swaps pair by pair.
    std::string out = val;
    // "abcde" gives 5 and becomes "acbed"; "abcdef" also gives 5, keeps its final f and becomes
    // "acbedf".
    const std::size_t middleEnd = val.size() % 2 == 0 ? val.size() - 1 : val.size();
    for (std::size_t i = 1; i + 1 < middleEnd; i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

bool MarqelAds::isSafePackageFileName(const NString& packageId) {
    if (!packageId || packageId->empty()) return false;
    // Refuses two dots anywhere, so "a..b" fails as well as "../a", while "com.a.b" passes.
    if (packageId->find("..") != std::string::npos) return false;
    for (char c : *packageId) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the
        // control-character test; the cast lets UTF-8 names through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace ZebAdSdk
