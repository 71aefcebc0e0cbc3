/*
 * Shows the loading overlay and drives it from creation to removal. show() makes the canvas object
 * and adds the component to it; onCreate() then builds the widgets and starts the asynchronous
 * load, and update() copies the load's progress to the bar until both the load and the minimum
 * display time are over.
 */
#include "platform/loadingscreen/loading_screen_overlay.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/ui_builders.h"

namespace platform {

namespace {
constexpr engine::Color kBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
constexpr engine::Color kLabel{0.95f, 0.95f, 0.95f, 1};
}  // namespace

LoadingScreenOverlay::LoadingScreenOverlay(std::string sceneName, float minimumDisplaySeconds)
    : sceneName_(std::move(sceneName)), minimumDisplaySeconds_(std::max(0.0f, minimumDisplaySeconds)) {}

LoadingScreenOverlay* LoadingScreenOverlay::show(const std::string& sceneName, float minimumDisplaySeconds) {
    engine::Canvas* canvas = engine::ui::makeCanvas("LoadingScreen", kSortingOrder);
    if (!canvas) return nullptr;
    // The load uses LoadMode::Single, which replaces the loaded scenes; an overlay belonging to
    // one of them would go with it.
    engine::SceneObject::dontDestroyOnLoad(&canvas->object());
    return canvas->object().addComponent<LoadingScreenOverlay>(sceneName, minimumDisplaySeconds);
}

void LoadingScreenOverlay::onCreate() {
    setTicks(engine::kTickUpdate);
    buildWidgets();
    shownAt_ = engine::Time::unscaledTime();
    operation_ = engine::Scenes::loadAsync(sceneName_, engine::LoadMode::Single);
}

void LoadingScreenOverlay::buildWidgets() {
    namespace ui = engine::ui;
    ui::makePanel(this, "Panel", ui::Layout::fill(), kBackdrop);
    ui::makeText(this, "LoadingText", "Loading...", ui::Layout::centered(0, 60, 600, 80), 48,
                 engine::TextAlignment::MiddleCenter, kLabel);
    engine::Image* track = ui::makePanel(this, "ProgressBar", ui::Layout::centered(0, -40, 800, 32), ui::colors::kTrack);
    engine::Image* fill = ui::makePanel(track, "Fill", ui::Layout::fill(4), ui::colors::kFill);
    fill->raycastTarget = false;
    fill->type = engine::Image::Type::FilledHorizontal;
    fill->fillAmount = 0;
    fill_ = fill;
}

float LoadingScreenOverlay::progress() const {
    if (!operation_) return 0;
    // A finished load counts as full whatever progress value it last reported.
    return operation_->isDone() ? 1.0f : std::clamp(operation_->progress(), 0.0f, 1.0f);
}

void LoadingScreenOverlay::update() {
    if (finished_) return;
    if (engine::Image* fill = fill_.get()) fill->fillAmount = progress();
    // Without an operation there is nothing to wait for, so the overlay goes once its minimum time
    // is up. With a minimum of 0.5 s, a load done after 0.15 s leaves it up for another 0.35 s.
    const bool loaded = !operation_ || operation_->isDone();
    if (!loaded || engine::Time::unscaledTime() - shownAt_ < minimumDisplaySeconds_) return;
    // Set before the removal, which takes effect at the end of the frame, so that the overlay
    // already counts as finished and update() does nothing more.
    finished_ = true;
    engine::SceneObject::destroy(&object());
}

}  // namespace platform
