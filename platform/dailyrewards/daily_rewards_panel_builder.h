#pragma once
// Builds the daily-reward panel's widgets with the names DailyRewards looks for (see
// daily_rewards.h). Internal to the daily-rewards package: use DailyRewards::buildPanel.
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace platform {

class DailyRewardsPanelBuilder {
public:
    // The panel object "DailyRewardPanel", stretched over `parent`, with the calendar showing
    // `rewards` (7 amounts).
    static engine::SceneObject& build(engine::SceneObject& parent, const std::vector<int>& rewards);
    // The text of a day cell: "Day 3\n300".
    static std::string dayCaption(int day, int amount);
};

}  // namespace platform
