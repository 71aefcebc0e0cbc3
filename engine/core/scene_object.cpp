/*
 * Builds and reshapes the tree of scene objects, switches its branches on and off, and searches
 * it. An object is owned by one list at a time, its parent's children or its scene's roots, and
 * moving it means moving that owning pointer. Three values are cached on the objects and kept in
 * step by walks: the scene and the effective active flag down the tree, the watcher count up it.
 * Component callbacks are left to World, which is told when a component is attached, activated,
 * deactivated or removed.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

using detail::World;

// The build target, when World has one, wins over the active scene, and the persistent scene is
// the last resort. The effective active flag is computed directly, since a new object has no
// components to activate yet.
SceneObject* SceneObject::create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* o = owned.get();
    if (parent) {
        o->parent_ = parent;
        o->scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene* target = World::get().buildTarget();
        if (!target) target = Scenes::active();
        if (!target) target = &Scenes::persistent();
        o->scene_ = target;
        target->roots_.push_back(std::move(owned));
    }
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    return o;
}

SceneObject::~SceneObject() {
    // Children first, then own components; their Refs read empty from here on.
    markDead();
    children_.clear();
    // Unregister the whole list before freeing it, so that World is only handed live components.
    for (auto& c : components_) World::get().unregisterComponent(*c);
    components_.clear();
}

// The back pointer is set before World sees the component, because callbacks may ask for their
// object. On an inactive object the component is only registered; updateActiveInHierarchy
// activates it later.
void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    World::get().registerComponent(c);
    if (activeInHierarchy_) World::get().activate(c);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    updateActiveInHierarchy();
}

// Parents settle before their children, because a child reads its parent's cached flag. An
// unchanged result ends the walk: with an inactive parent, setActive(true) on a child alters only
// the child's own flag.
void SceneObject::updateActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Activation runs component callbacks, which may end this object's life; the Ref then reads
    // empty and the loop leaves without touching members.
    Ref<SceneObject> self(this);
    World& w = World::get();
    // Indexed with the size read afresh, since a callback may add components and reallocate the
    // vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            w.activate(c);
        } else {
            c.stopAllRoutines();
            w.deactivate(c);
        }
        if (!self) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy();
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Consumes one name per turn: "chassis/engine" looks for "chassis" here, then for "engine" below
// it. The first sibling with a matching name is followed, without going back to try a later
// namesake. An empty path gives this object.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == part && !ch->destroyRequested_) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

// Applies to this object alone; children keep their layers. Watchers are told even when the value
// is the same.
void SceneObject::setLayer(int layer) {
    layer_ = layer;
    for (SceneObjectWatcher* w : watchers_) w->sceneObjectChanged(SceneObjectChange::Layer);
}

void SceneObject::addWatcher(SceneObjectWatcher& watcher) {
    watchers_.push_back(&watcher);
    addWatchedBelow(1);
}

void SceneObject::removeWatcher(SceneObjectWatcher& watcher) {
    if (std::erase(watchers_, &watcher) > 0) addWatchedBelow(-1);
}

// A watcher on a grandchild adds 1 to the grandchild, the child and the root, so notifyMoved can
// drop a branch whose count is 0.
void SceneObject::addWatchedBelow(int count) {
    for (SceneObject* o = this; o; o = o->parent_) o->watchedBelow_ += count;
}

void SceneObject::notifyMoved() {
    if (watchedBelow_ == 0) return;
    for (SceneObjectWatcher* w : watchers_) w->sceneObjectChanged(SceneObjectChange::Pose);
    for (auto& child : children_) child->notifyMoved();
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->setSceneRecursive(scene);
}

// Moves ownership, scene, watcher counts and active state together. A parent inside this object's
// own subtree, or the object itself, is refused.
void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, while the world pose still follows from the old parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();

    // Holds the object between the two lists; erasing its entry without this would destroy it.
    std::unique_ptr<SceneObject> owned;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    owned = std::move(*it);
    from.erase(it);
    // The subtree takes its watchers along: with 2 of them, the old ancestors lose 2 and the new
    // ones gain 2, while this object's own count stays.
    const int watched = watchedBelow_;
    if (parent_) parent_->addWatchedBelow(-watched);
    parent_ = newParent;
    if (parent_) parent_->addWatchedBelow(watched);
    if (newParent) {
        setSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(owned));
    } else {
        Scene* target = scene_ ? scene_ : Scenes::active();
        if (!target) target = &Scenes::persistent();
        setSceneRecursive(target);
        target->roots_.push_back(std::move(owned));
    }
    notifyMoved();
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // Local scale is world scale over parent scale: 2 under a parent of 4 becomes 0.5. On an
        // axis where the parent's scale is 0 the world value is kept.
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Last, because it may run component callbacks, which should find the tree already relinked.
    updateActiveInHierarchy();
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::destroy(SceneObject* object) {
    if (object && object->alive()) World::get().requestDestroy(*object);
}

void SceneObject::destroy(Component* component) {
    if (component && component->alive()) World::get().requestDestroy(*component);
}

// The whole tree moves, even when a descendant is passed. A second call finds the root already
// there and does nothing.
void SceneObject::dontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* r = object->root();
    Scene& keep = Scenes::persistent();
    if (r->scene_ == &keep) return;
    auto& from = r->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == r; });
    if (it == from.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    r->setSceneRecursive(&keep);
    keep.roots_.push_back(std::move(owned));
}

void SceneObject::forEachRoot(const std::function<void(SceneObject&)>& f) {
    auto each = [&](Scene& s) {
        // Roots may be added while visiting; index-based on purpose.
        for (std::size_t i = 0; i < s.roots_.size(); ++i) f(*s.roots_[i]);
    };
    // The list of scenes is a copy taken at the start. Persistent roots come last, so lookups
    // prefer a match in a loaded scene.
    for (Scene* s : Scenes::loaded()) each(*s);
    each(Scenes::persistent());
}

// A slash selects path lookup: "Car/chassis/engine" tries active roots named "Car" and passes
// "chassis/engine" to findChild. Otherwise active objects are compared by name, depth first. The
// visits cannot stop early, so `found` keeps the first match.
SceneObject* SceneObject::find(std::string_view nameOrPath) {
    SceneObject* found = nullptr;
    std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        forEachRoot([&](SceneObject& r) {
            if (found || r.name_ != rootName || !r.activeInHierarchy_) return;
            SceneObject* c = r.findChild(nameOrPath.substr(slash + 1));
            if (c && c->activeInHierarchy_) found = c;
        });
        return found;
    }
    forEachRoot([&](SceneObject& r) {
        if (found) return;
        auto f = [&](SceneObject& o) {
            if (!found && o.name_ == nameOrPath && !o.destroyRequested_) found = &o;
        };
        r.visit(f, false);
    });
    return found;
}

SceneObject* SceneObject::findWithTag(std::string_view tag) {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> SceneObject::findAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    forEachRoot([&](SceneObject& r) {
        auto f = [&](SceneObject& o) {
            if (o.tag_ == tag && !o.destroyRequested_) out.push_back(&o);
        };
        r.visit(f, false);
    });
    return out;
}

}  // namespace engine
