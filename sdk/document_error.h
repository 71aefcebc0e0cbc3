#pragma once
// A configuration document that cannot be read further: malformed, a required attribute
// absent, or a bad count. What was stored before the failing point stays stored.
#include <stdexcept>

namespace ZebAdSdk {

class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ZebAdSdk
