#pragma once
namespace ZebAdSdk {
// Adds the ad configuration store to --dump-state as "store".
void registerStoreDump();
}  // namespace ZebAdSdk
