// Decoding must never crash; whatever it accepts must re-encode to exactly the same
// text once the white space it tolerates is removed (one spelling per byte string), with no
// misplaced character reported, and every byte string must survive an encode/decode round trip.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "sdk/base64.h"

namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string WithoutSpace(std::string_view text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return !IsAsciiSpace(c); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto decoded = ZebAdSdk::Base64::Decode(text)) {
        if (ZebAdSdk::Base64::Encode(*decoded) != WithoutSpace(text) || ZebAdSdk::Base64::FirstMisplaced(text)) {
            std::abort();
        }
    }

    const auto roundTrip = ZebAdSdk::Base64::Decode(ZebAdSdk::Base64::Encode(text));
    if (!roundTrip || !std::equal(roundTrip->begin(), roundTrip->end(), data, data + size)) {
        std::abort();
    }
    return 0;
}
