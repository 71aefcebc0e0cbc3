/*
 * Keeps a text panel of recent ad moments up to date while it is open. create() builds the canvas,
 * panel and text and hands the component references to the last two; update() polls F4 and, while
 * the panel is active, calls refresh() at most four times a second. refresh() rebuilds the whole
 * text from AdTimeline's records and a fresh look at the screen.
 */
#include "ads/ad_timeline_overlay.h"

#include <algorithm>
#include <vector>

#include "ads/ad_timeline.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"

namespace ui = engine::ui;

// The component sits on the root and only the panel below it is switched on and off, so hiding the
// panel does not deactivate the object that reads the key.
void AdTimelineOverlay::create() {
    engine::SceneObject* root = engine::SceneObject::create("AdTimelineOverlay");
    engine::SceneObject::dontDestroyOnLoad(root);
    auto* overlay = root->addComponent<AdTimelineOverlay>();
    engine::Canvas* canvas = ui::makeCanvas("Canvas", kSortingOrder, root);
    engine::Image* panel = ui::makePanel(canvas, "Panel", ui::Layout::anchored({0, 1}, {10, -10}, {1260, 470}, {0, 1}),
                                         {0, 0, 0, 0.72f});
    panel->raycastTarget = false;
    overlay->text_ = engine::Ref<engine::Text>(ui::makeText(panel, "Lines", "", ui::Layout::fill(12), 15,
                                                            engine::TextAlignment::UpperLeft, {0.85f, 1, 0.85f, 1}));
    overlay->panel_ = engine::Ref<engine::SceneObject>(&panel->object());
    panel->object().setActive(false);
}

void AdTimelineOverlay::update() {
    engine::SceneObject* panel = panel_.get();
    if (!panel) return;
    if (engine::Input::getKeyDownOnTop(engine::Key::F4)) {
        panel->setActive(!panel->activeSelf());
        // Zero lets the time check below pass at once, so a panel just opened does not show the
        // text of its last opening.
        nextRefresh_ = 0;
    }
    // Unscaled time keeps the panel refreshing while game time is stopped.
    if (!panel->activeSelf() || engine::Time::unscaledTime() < nextRefresh_) return;
    nextRefresh_ = engine::Time::unscaledTime() + 0.25;
    refresh();
}

void AdTimelineOverlay::refresh() {
    engine::Text* text = text_.get();
    if (!text) return;
    std::vector<const AdTimeline::Record*> records;
    for (const auto& r : AdTimeline::records()) records.push_back(&r);
    std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    std::string out = "AD TIMELINE (F4)   on screen now:";
    const auto surfaces = AdTimeline::surfacesNow();
    if (surfaces.empty()) out += " nothing";
    for (const auto& s : surfaces) out += "  [" + s.name() + "]";
    out += "\n";
    // With 20 records this is 6, so the last 14 are listed; with 14 or fewer it is 0. Comparing
    // first keeps the unsigned subtraction from wrapping round.
    const std::size_t first = records.size() > static_cast<std::size_t>(kLines) ? records.size() - kLines : 0;
    for (std::size_t i = first; i < records.size(); ++i) {
        std::string line = AdTimeline::line(*records[i]);
        if (line.size() > 170) line = line.substr(0, 167) + "...";
        out += line + "\n";
    }
    text->text = out;
}
