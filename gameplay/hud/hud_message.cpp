/*
 * Puts one line of text on the HUD through the shared instance, and hides its box once the
 * unscaled clock reaches the deadline show() set.
 */
#include "gameplay/hud/hud_message.h"

#include "engine/core/time.h"
#include "engine/io/log.h"

void HudMessage::onCreate() {
    setTicks(engine::kTickUpdate);
    instance = this;
}

void HudMessage::show(const std::string& text, float seconds) {
    engine::Log::info("HUD: " + text);
    HudMessage* m = instance.get();
    if (!m) return;
    if (m->line) m->line->text = text;
    if (m->box) m->box->setActive(true);
    // Overwriting the deadline gives a newer message its full time.
    m->hideAt_ = engine::Time::unscaledTime() + seconds;
}

void HudMessage::update() {
    if (box && box->activeSelf() && engine::Time::unscaledTime() >= hideAt_) box->setActive(false);
}
