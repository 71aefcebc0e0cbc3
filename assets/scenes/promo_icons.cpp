#include "assets/scenes/promo_icons.h"

#include "engine/core/scene_object.h"
#include "engine/ui/lies_over.h"
#include "engine/ui/shown_with.h"
#include "promo/mini_add_icon_script.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color kAdMarkColour{0.98f, 0.78f, 0.18f, 1};
constexpr Color kAdMarkInk{0.1f, 0.1f, 0.1f, 1};

// An Image of `size` at `anchor` of its parent, bottom-left pivot, hidden until it has a picture.
Image* iconPicture(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size) {
    SceneObject* o = SceneObject::create(name, &parent);
    RectTransform::add(*o, Layout::anchored(anchor, {0, 0}, size, {0, 0}));
    auto* picture = o->addComponent<Image>();
    picture->setEnabled(false);
    return picture;
}

}  // namespace

MiniADdIcon_script* buildPromoIcon(UiParent parent, const std::string& name, const Layout& layout, bool rotating) {
    // The window's scroll rect only clips: it never scrolls.
    RectTransform* window = makeObject(parent, name, layout);
    window->object().addComponent<ScrollRect>()->vertical = false;

    const Vec2 size = window->rect().width > 0 ? Vec2{window->rect().width, window->rect().height} : layout.sizeDelta;
    Image* icon = iconPicture(window->object(), "Icon", {0, 0}, size);
    auto* button = icon->object().addComponent<Button>();
    // The next app sits just right of the icon: the icon slides left by its width to reveal it.
    if (rotating) iconPicture(icon->object(), "NextIcon", {1, 0}, size);
    // The "Ad" mark in the icon's corner, on the window: a child would make the icon rotate.
    Image* mark = makePanel(window, "AdMark", Layout::anchored({0, 1}, {4, -4}, {44, 26}), kAdMarkColour);
    mark->raycastTarget = false;
    mark->object().addComponent<LiesOver>(std::vector<std::string>{"Icon"});
    makeText(mark, "Label", "Ad", Layout::fill(), 18, TextAlignment::MiddleCenter, kAdMarkInk)->bold = true;
    auto* follow = window->object().addComponent<ShownWith>();
    follow->source = icon;
    follow->target = &mark->object();
    mark->object().setActive(false);
    // Last, so that the icon is complete when the script first looks at it.
    auto* script = icon->object().addComponent<MiniADdIcon_script>();
    script->switchadicon = rotating;
    Ref<MiniADdIcon_script> ref(script);
    button->onClick += [ref] {
        if (ref) ref->OnMiniaddicon();
    };
    return script;
}
