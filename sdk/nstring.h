#pragma once
// Configuration values distinguish "never set" (null) from "set to empty"; the ad code tests both.
#include <optional>
#include <string>
#include <vector>

namespace ZebAdSdk {

using NString = std::optional<std::string>;
// A list that may itself be absent (null) and whose entries may be null.
using NStringList = std::optional<std::vector<NString>>;

}  // namespace ZebAdSdk
