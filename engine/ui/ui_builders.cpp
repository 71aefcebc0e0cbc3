/*
 * Assembles UI objects out of scene objects and components. Everything except a canvas starts in
 * child(), which creates the object under its parent and gives it a RectTransform before other
 * components are added. The composite controls then make their parts through the simpler builders,
 * and the order in which siblings are made is their drawing order, later ones on top.
 */
#include "engine/ui/ui_builders.h"

#include "engine/ui/lies_over.h"

#include "engine/core/scene.h"
#include "engine/io/log.h"

namespace engine::ui {

namespace {

SceneObject* child(UiParent parent, const std::string& name, const Layout& layout) {
    // Only a warning: the object is still created, so callers get a usable pointer even without a
    // parent.
    if (!parent.object) Log::warning("UI object \"" + name + "\" made without a parent; it is a root outside any canvas");
    SceneObject* o = SceneObject::create(name, parent.object);
    RectTransform::add(*o, layout);
    return o;
}

Canvas* setUpCanvas(SceneObject& o, int sortingOrder) {
    RectTransform::add(o, Layout::fill());
    return o.addComponent<Canvas>(sortingOrder);
}

}  // namespace

Canvas* makeCanvas(const std::string& name, int sortingOrder, SceneObject* parent) {
    return setUpCanvas(*SceneObject::create(name, parent), sortingOrder);
}

Canvas* makeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    return setUpCanvas(*scene.createObject(name), sortingOrder);
}

RectTransform* makeObject(UiParent parent, const std::string& name, const Layout& layout) {
    return child(parent, name, layout)->getComponent<RectTransform>();
}

Image* makePanel(UiParent parent, const std::string& name, const Layout& layout, Color color) {
    return child(parent, name, layout)->addComponent<Image>(nullptr, color);
}

Image* makeImage(UiParent parent, const std::string& name, std::shared_ptr<Sprite> sprite, const Layout& layout,
                 Color color) {
    return child(parent, name, layout)->addComponent<Image>(std::move(sprite), color);
}

RawImage* makeRawImage(UiParent parent, const std::string& name, std::shared_ptr<Texture> texture,
                       const Layout& layout) {
    return child(parent, name, layout)->addComponent<RawImage>(std::move(texture));
}

Text* makeText(UiParent parent, const std::string& name, const std::string& text, const Layout& layout, int fontSize,
               TextAlignment alignment, Color color) {
    Text* t = child(parent, name, layout)->addComponent<Text>(text, fontSize, alignment);
    t->color = color;
    // Keeps a caption from taking the click meant for the button under it; makeToggle turns this
    // back on for its label.
    t->raycastTarget = false;
    return t;
}

Button* makeButton(UiParent parent, const std::string& name, const std::string& caption, const Layout& layout,
                   Color color) {
    SceneObject* o = child(parent, name, layout);
    o->addComponent<Image>(nullptr, color);
    Button* b = o->addComponent<Button>();
    makeText(o, "Text", caption, Layout::fill(), 28);
    return b;
}

Slider* makeSlider(UiParent parent, const std::string& name, const Layout& layout, float minValue, float maxValue,
                   float value) {
    SceneObject* o = child(parent, name, layout);
    Slider* s = o->addComponent<Slider>(minValue, maxValue, value);
    makePanel(o, "Background", Layout::fill(), colors::kTrack);
    // These strings repeat the names given to the children here, so renaming a child means
    // changing them too.
    o->addComponent<LiesOver>(std::vector<std::string>{"Background", "Fill"});  // the fill and handle on the track
    s->fillRect = makePanel(o, "Fill", Layout::fill(), colors::kFill)->rectTransform();
    // Anchored to the left edge over the full height: 20 wide and 8 higher than the slider, so 48
    // on a slider 40 high.
    Layout handle = Layout::stretch({0, 0}, {0, 1});
    handle.sizeDelta = {20, 8};
    s->handleRect = makePanel(o, "Handle", handle, colors::kWhite)->rectTransform();
    // Has to come last: the slider got its value at construction, before fillRect and handleRect
    // were set.
    s->updateVisuals();
    return s;
}

Toggle* makeToggle(UiParent parent, const std::string& name, const std::string& label, const Layout& layout,
                   bool isOn) {
    SceneObject* o = child(parent, name, layout);
    Toggle* t = o->addComponent<Toggle>(isOn);
    // Starts with no width, because the height is known only once the box is stretched inside the
    // toggle.
    Image* box = makePanel(o, "Background", Layout::stretch({0, 0}, {0, 1}, {0, 0}, {0, 0}), colors::kButton);
    // A square box on the left, as high as the toggle.
    box->rectTransform()->pivot = {0, 0.5f};
    // Read once, at build time. On a toggle 40 high the box becomes 40 x 40 and the label starts
    // at 48; if the toggle's height changes later, neither the box width nor the label inset
    // follows.
    const float side = box->rectTransform()->rect().height;
    box->rectTransform()->sizeDelta = {side, 0};
    t->checkmark = makePanel(box, "Checkmark", Layout::fill(6), colors::kFill);
    // Tapping the label flips the toggle too.
    makeText(o, "Label", label, Layout::stretch({0, 0}, {1, 1}, {side + 8, 0}, {0, 0}), 24, TextAlignment::MiddleLeft)
        ->raycastTarget = true;
    // The checkmark is assigned after the Toggle was constructed with isOn, so its first state is
    // set here by hand.
    if (Graphic* check = t->checkmark.get()) check->setEnabled(isOn);
    return t;
}

ScrollRect* makeScrollView(UiParent parent, const std::string& name, const Layout& layout, float contentHeight,
                           Color color) {
    SceneObject* o = child(parent, name, layout);
    o->addComponent<Image>(nullptr, color);
    ScrollRect* s = o->addComponent<ScrollRect>();
    Layout content = Layout::stretch({0, 1}, {1, 1});
    // Pivot and anchor both lie on the top edge, so the content starts flush with the top of the
    // view and its extra height hangs below. With a view 300 high and contentHeight 500, it spans
    // y -200 to 300.
    content.pivot = {0.5f, 1};
    content.anchoredPosition = {0, 0};
    // Zero width on top of the stretched anchors means exactly as wide as the view; only the
    // height is a fixed size.
    content.sizeDelta = {0, contentHeight};
    s->content = makeObject(o, "Content", content);
    return s;
}

}  // namespace engine::ui
