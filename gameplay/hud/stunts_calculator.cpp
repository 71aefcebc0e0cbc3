#include "gameplay/hud/stunts_calculator.h"

#include <sstream>

#include "gameplay/flow/level_manager.h"

namespace {
std::string wholeNumber(float v) { return std::to_string(static_cast<long long>(v)); }
std::string floatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

// The counter first starts when the pause panel first opens, mid-run; zeroing there would wipe
// what was earned before. The level manager clears the totals once, a second into the run.
void StuntsCalculator::onStart() { CheckActivation(); }

void StuntsCalculator::onEnable() {
    CheckActivation();
    UpdateStatus();
}

void StuntsCalculator::CheckActivation() {
    const bool stuntLevel = isStunt && LevelManager::m_currentLevel == LevelManager::kFreeDriveLevel;
    if (Normal) Normal->setActive(!stuntLevel);
    if (Stunt) Stunt->setActive(stuntLevel);
}

void StuntsCalculator::UpdateStatus() {
    if (!isStunt) return;
    if (engine::Text* shown = m_JumpTxt.get()) shown->text = wholeNumber(TotalJump) + " m";
    if (engine::Text* shown = m_DriftTxt.get()) shown->text = wholeNumber(TotalDrift) + " m";
    if (engine::Text* shown = m_FlipTxt.get()) shown->text = floatText(TotalFlips);
    m_earning = earning();
    if (engine::Text* shown = m_EarningTxt.get()) shown->text = wholeNumber(m_earning) + " Coins";
}
