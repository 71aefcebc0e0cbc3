/*
 * Lays out the widget tree of a reward calendar: a dimmed backdrop, a card, one cell per entry of
 * the rewards list, a status line and two buttons. build() makes it in one pass and returns the
 * backdrop's object; it attaches no press handlers and does not work out which day is current or
 * claimed. The name strings given here are what other code looks the widgets up by, so renaming
 * one breaks that lookup.
 */
#include "platform/dailyrewards/daily_rewards_panel_builder.h"

#include "engine/ui/lies_over.h"
#include "engine/ui/ui_builders.h"

namespace platform {

namespace {
constexpr engine::Color kBackdrop{0, 0, 0, 0.75f};
constexpr engine::Color kCard{0.05f, 0.07f, 0.13f, 1};  // opaque: the screen under it must not show through
constexpr engine::Color kCell{0.16f, 0.21f, 0.34f, 1};
constexpr engine::Color kToday{1.0f, 0.82f, 0.2f, 1};
constexpr engine::Color kClaimed{0.22f, 0.7f, 0.35f, 1};
constexpr engine::Color kLight{0.96f, 0.97f, 1, 1};
constexpr engine::Color kGold{1.0f, 0.82f, 0.2f, 1};
constexpr engine::Color kClaimColour{0.22f, 0.7f, 0.35f, 1};
constexpr engine::Color kCloseColour{0.3f, 0.35f, 0.45f, 1};
constexpr float kCellWidth = 140, kCellHeight = 190, kCellGap = 16;
// Inside a cell, bottom up: the today strip, the claimed strip, the day and amount above them.
constexpr float kTodayHeight = 10, kClaimedHeight = 40, kLabelBottom = kTodayHeight + kClaimedHeight + 8;
}  // namespace

std::string DailyRewardsPanelBuilder::dayCaption(int day, int amount) {
    return "Day " + std::to_string(day) + "\n" + std::to_string(amount);
}

engine::SceneObject& DailyRewardsPanelBuilder::build(engine::SceneObject& parent, const std::vector<int>& rewards) {
    namespace ui = engine::ui;
    engine::Image* panel = ui::makePanel(parent, "DailyRewardPanel", ui::Layout::fill(), kBackdrop);
    panel->object().addComponent<engine::LiesOver>();  // a dialog over the screen that opens it
    // The component finds its widgets below the panel by name, so they lie over the card as siblings.
    panel->object().addComponent<engine::LiesOver>(std::vector<std::string>{"Card"});
    // Below the top banner band.
    engine::Image* card = ui::makePanel(panel, "Card", ui::Layout::centered(0, -50, 1180, 500), kCard);
    ui::makeText(card, "Title", "Daily Rewards", ui::Layout::stretch({0, 1}, {1, 1}, {0, -84}, {0, -14}), 48,
                 engine::TextAlignment::MiddleCenter, kGold)
        ->bold = true;

    const int days = static_cast<int>(rewards.size());
    // Seven rewards give 7 x 140 + 6 x 16 = 1076, which fits the card's 1180. The card's width is
    // a fixed number, so an eighth day (1232) would stick out at both sides.
    const float rowWidth = static_cast<float>(days) * kCellWidth + static_cast<float>(days - 1) * kCellGap;
    engine::RectTransform* row = ui::makeObject(panel, "Days", ui::Layout::centered(0, -30, rowWidth, kCellHeight));
    for (int d = 1; d <= days; ++d) {
        const float x = static_cast<float>(d - 1) * (kCellWidth + kCellGap);
        engine::Image* cell = ui::makePanel(row, "Day" + std::to_string(d), ui::Layout{x, 0, kCellWidth, kCellHeight}, kCell);
        // Days count from 1 in names and captions but the list from 0, hence d - 1. The label
        // starts 10 + 40 + 8 = 58 above the cell's bottom, clear of the claimed strip, which ends
        // at 54.
        ui::makeText(cell, "Label", dayCaption(d, rewards[static_cast<std::size_t>(d - 1)]),
                     ui::Layout::stretch({0, 0}, {1, 1}, {6, kLabelBottom}, {-6, -8}), 30, engine::TextAlignment::MiddleCenter,
                     kLight);
        engine::Image* claimed = ui::makePanel(cell, "Claimed",
                                               ui::Layout::stretch({0, 0}, {1, 0}, {6, kTodayHeight + 4}, {-6, kTodayHeight + 4 + kClaimedHeight}),
                                               kClaimed);
        claimed->raycastTarget = false;
        ui::makeText(claimed, "Text", "Claimed", ui::Layout::fill(), 22, engine::TextAlignment::MiddleCenter, kLight)->bold = true;
        // Hidden at first, so a new panel marks no day as claimed until other code activates the
        // strip.
        claimed->object().setActive(false);
        engine::Image* today = ui::makePanel(cell, "Today", ui::Layout::stretch({0, 0}, {1, 0}, {10, 2}, {-10, kTodayHeight}), kToday);
        today->raycastTarget = false;
    }

    // From here on, positions count from the panel's centre, not the card's, so moving the card
    // means moving these too. The card spans -300 to 200 vertically, and the claim button -280 to
    // -200.
    ui::makeText(panel, "Status", "", ui::Layout::centered(0, -165, 900, 40), 28, engine::TextAlignment::MiddleCenter,
                 kLight);
    engine::Button* claim = ui::makeButton(panel, "ClaimButton", "Claim", ui::Layout::centered(0, -240, 320, 80), kClaimColour);
    engine::Button* close = ui::makeButton(panel, "CloseButton", "X", ui::Layout::centered(540, 150, 64, 64),
                                           kCloseColour);
    for (engine::Button* b : {claim, close})
        if (engine::Text* caption = b->captionText()) {
            caption->color = kLight;
            caption->bold = true;
            caption->fontSize = b == claim ? 34 : 30;
        }
    return panel->object();
}

}  // namespace platform
