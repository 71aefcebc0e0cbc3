#include "app/journey/journey_driver.h"

#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

std::string stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f s  ", t);
    return buf;
}

engine::SceneObject* findObject(const std::string& path) {
    if (engine::SceneObject* o = engine::SceneObject::find(path)) return o;
    engine::SceneObject* found = nullptr;
    engine::SceneObject::forEachObject([&](engine::SceneObject& o) {
        if (!found && o.activeInHierarchy()) {
            const std::string p = o.path();
            if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) found = &o;
        }
    });
    return found;
}

// What a player could tap instead, for the failure line.
std::string captionsOnScreen() {
    std::string list;
    for (engine::Button* b : engine::SceneObject::findObjectsOfType<engine::Button>()) {
        if (!b->object().activeInHierarchy() || !b->isInteractable()) continue;
        for (const engine::Text* t : b->object().getComponentsInChildren<engine::Text>())
            if (t->isActiveAndEnabled() && !t->text.empty()) {
                list += " \"" + t->text + "\"";
                break;
            }
    }
    return list.empty() ? " none" : list;
}

}  // namespace

std::vector<JourneyStep> JourneyDriver::standardJourney() {
    using K = JourneyStep::Kind;
    return {
        {K::ClickObject, "TickButton", 30, false, "consent: tick the box"},
        {K::ClickCaption, "OK", 10, false, "consent: OK"},
        {K::WaitScene, "MyMainMenu", 150, false, "splash done: the main menu"},
        {K::ClickCaption, "Let's ride", 8, true, "welcome gift"},
        {K::ClickCaption, "Later", 5, true, "rating prompt: later"},
        {K::ClickCaption, "Claim", 5, true, "daily reward: claim"},
        {K::ClickObject, "DailyRewardPanel/CloseButton", 5, true, "daily reward: close"},
        {K::ClickCaption, "Career", 30, false, "career"},
        {K::ClickObject, "Levels/Level0", 15, false, "level 1"},
        {K::ClickCaption, "Continue", 15, false, "on to the cars"},
        {K::ClickCaption, "Select", 15, false, "car 0: select"},
        {K::WaitScene, "MySceneMobile", 30, false, "level 1 started"},
        {K::ClickCaption, "NEXT", 300, false, "level 1 finished: next"},
        {K::Wait, "", 10, false, "level 2 started"},
        {K::ClickObject, "DrivingPanel/Pause", 20, false, "pause"},
        {K::ClickCaption, "RESUME", 20, false, "resume"},
        {K::Wait, "", 3, false, "drive on"},
        {K::ClickObject, "DrivingPanel/Pause", 20, false, "pause again"},
        {K::ClickCaption, "HOME", 20, false, "home"},
        {K::WaitScene, "MyMainMenu", 30, false, "back in the menu"},
        {K::ClickObject, "DailyRewardPanel/CloseButton", 5, true, "daily reward: close"},
        {K::ClickCaption, "Exit", 30, false, "exit question"},
        {K::ClickCaption, "No", 20, false, "exit question: no"},
        {K::Wait, "", 8, false, "settle"},
    };
}

void JourneyDriver::done(const std::string& line) {
    log_.push_back(stamp(engine::Time::unscaledTime()) + line);
    engine::Log::info("Journey: " + line);
    ++next_;
    stepStarted_ = -1;
    lastCover_.clear();
    settleUntil_ = engine::Time::unscaledTime() + kSettleSeconds;
    if (finished()) engine::Application::quit();
}

bool JourneyDriver::attempt(const JourneyStep& step) {
    using K = JourneyStep::Kind;
    const double waited = engine::Time::unscaledTime() - stepStarted_;
    switch (step.kind) {
        case K::Wait: return waited >= step.timeout;
        case K::WaitScene: {
            engine::Scene* active = engine::Scenes::active();
            return active && active->name() == step.target;
        }
        case K::ClickCaption:
        case K::ClickObject: {
            engine::SceneObject* target = nullptr;
            if (step.kind == K::ClickCaption) {
                if (engine::Button* b = engine::EventSystem::findButtonByCaption(step.target)) target = &b->object();
            } else {
                target = findObject(step.target);
            }
            if (!target || !target->activeInHierarchy()) return false;
            // A player waits for what covers the button instead of tapping it by mistake.
            const auto* rt = target->getComponent<engine::RectTransform>();
            const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
            if (!rt) return false;
            const engine::Vec2 centre = canvas ? canvas->canvasToScreen(rt->canvasCenter())
                                               : engine::Canvas::standardToScreen(rt->canvasCenter());
            const engine::Selectable* there = engine::EventSystem::selectableAt(centre);
            if (there && &there->object() != target) {
                if (there->object().path() != lastCover_) {
                    lastCover_ = there->object().path();
                    log_.push_back(stamp(engine::Time::unscaledTime()) + step.what + ": covered by " + lastCover_);
                }
                return false;
            }
            engine::Selectable* took = engine::EventSystem::clickObject(*target);
            return took && &took->object() == target;
        }
    }
    return false;
}

void JourneyDriver::frame() {
    if (finished() || failed_) return;
    const double now = engine::Time::unscaledTime();
    if (now < settleUntil_) return;
    const JourneyStep& step = steps_[next_];
    if (stepStarted_ < 0) stepStarted_ = now;
    if (attempt(step)) {
        done(step.what);
        return;
    }
    if (step.kind == JourneyStep::Kind::Wait || now - stepStarted_ < step.timeout) return;
    if (step.optional) {
        done(step.what + " (not offered)");
        return;
    }
    failed_ = true;
    log_.push_back(stamp(now) + step.what + ": not possible within " + std::to_string(static_cast<int>(step.timeout)) +
                   " s" + (lastCover_.empty() ? "" : " (covered by " + lastCover_ + ")") + "; buttons on screen:" +
                   captionsOnScreen());
    engine::Application::quit();
}
