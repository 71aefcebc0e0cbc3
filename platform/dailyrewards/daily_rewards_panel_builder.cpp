#include "platform/dailyrewards/daily_rewards_panel_builder.h"

#include "engine/ui/ui_builders.h"

namespace platform {

namespace {
constexpr engine::Color kBackdrop{0, 0, 0, 0.75f};
constexpr engine::Color kCard{0.16f, 0.18f, 0.24f, 1};
constexpr engine::Color kCell{0.95f, 0.92f, 0.80f, 1};
constexpr engine::Color kToday{1.0f, 0.75f, 0.1f, 1};
constexpr engine::Color kClaimed{0.1f, 0.6f, 0.2f, 0.85f};
constexpr engine::Color kLight{1, 1, 1, 1};
constexpr float kCellWidth = 140, kCellHeight = 190, kCellGap = 16;
}  // namespace

std::string DailyRewardsPanelBuilder::dayCaption(int day, int amount) {
    return "Day " + std::to_string(day) + "\n" + std::to_string(amount);
}

engine::SceneObject& DailyRewardsPanelBuilder::build(engine::SceneObject& parent, const std::vector<int>& rewards) {
    namespace ui = engine::ui;
    engine::Image* panel = ui::makePanel(parent, "DailyRewardPanel", ui::Layout::fill(), kBackdrop);
    engine::Image* card = ui::makePanel(panel, "Card", ui::Layout::centered(0, -40, 1180, 520), kCard);  // below the top banner band
    ui::makeText(card, "Title", "Daily Rewards", ui::Layout::stretch({0, 1}, {1, 1}, {0, -90}, {0, -10}), 48,
                 engine::TextAlignment::MiddleCenter, kLight);

    const int days = static_cast<int>(rewards.size());
    const float rowWidth = static_cast<float>(days) * kCellWidth + static_cast<float>(days - 1) * kCellGap;
    engine::RectTransform* row = ui::makeObject(panel, "Days", ui::Layout::centered(0, 0, rowWidth, kCellHeight));
    for (int d = 1; d <= days; ++d) {
        const float x = static_cast<float>(d - 1) * (kCellWidth + kCellGap);
        engine::Image* cell = ui::makePanel(row, "Day" + std::to_string(d), ui::Layout{x, 0, kCellWidth, kCellHeight}, kCell);
        engine::Image* today = ui::makePanel(cell, "Today", ui::Layout::stretch({0, 0}, {1, 0}, {0, 0}, {0, 12}), kToday);
        today->raycastTarget = false;
        ui::makeText(cell, "Label", dayCaption(d, rewards[static_cast<std::size_t>(d - 1)]), ui::Layout::fill(8), 30);
        engine::Image* claimed = ui::makePanel(cell, "Claimed", ui::Layout::fill(), kClaimed);
        claimed->raycastTarget = false;
        ui::makeText(claimed, "Text", "Claimed", ui::Layout::fill(), 28, engine::TextAlignment::MiddleCenter, kLight);
        claimed->object().setActive(false);
    }

    ui::makeText(panel, "Status", "", ui::Layout::centered(0, -140, 900, 50), 30, engine::TextAlignment::MiddleCenter,
                 kLight);
    ui::makeButton(panel, "ClaimButton", "Claim", ui::Layout::centered(0, -215, 320, 90));
    ui::makeButton(panel, "CloseButton", "X", ui::Layout::centered(560, 170, 70, 70));
    return panel->object();
}

}  // namespace platform
