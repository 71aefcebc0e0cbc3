#pragma once
// The persistent keys of the settings store that the game reads and writes, each named once:
// progress and coins (the main menu's table), the SDK's and the start-up's, rewards and rating.
namespace PrefKeys {

// Progress and choices.
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* LevelUnlocked = "LevelUnlocked";
inline constexpr const char* LevelSelected = "LevelSelected";
inline constexpr const char* CarSelected = "CarSelected";
inline constexpr const char* BuyPrefix = "Buy";  // + car number: 1 when bought
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Music = "Music";
inline constexpr const char* Volume = "Volume";
inline constexpr const char* Controls = "Controls";
inline constexpr const char* Graphics = "Graphics";
// The stand-alone level screen's own keys.
inline constexpr const char* UnlockedLevel = "UnlockedLevel";
inline constexpr const char* Level = "Level";
// Rewards and rating.
inline constexpr const char* TotalEarning = "TotalEarning";
inline constexpr const char* WellcomeReward = "WellcomeReward";
inline constexpr const char* RatePanal = "RatePanal";
// The SDK and the start-up.
inline constexpr const char* ConsentAd = "ConsentAd";
inline constexpr const char* StartAppID = "StartAppID";
inline constexpr const char* GameId = "GameId";
inline constexpr const char* getUniqueIDs = "getUniqueIDs";

}  // namespace PrefKeys
