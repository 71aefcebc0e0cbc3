#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform in a hierarchy, and the
// components attached to it. Objects are owned by their parent (roots by their scene) and are
// destroyed at the end of the frame in which destroy() was asked for.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object_watcher.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
namespace detail { class World; }

class SceneObject : public Tracked {
public:
    // A new active object: under `parent` when given, else a root of the active scene.
    static SceneObject* create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    // A descendant by a path of child names ("chassis/engine"), active or not.
    SceneObject* findChild(std::string_view path) const;
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    Scene* scene() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }
    // "Parent/Child/Name" from the root.
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Watchers hear of this object's pose and layer changes until removed (see SceneObjectWatcher).
    void addWatcher(SceneObjectWatcher& watcher);
    void removeWatcher(SceneObjectWatcher& watcher);

    // Deferred to the end of the frame; children go with it.
    static void destroy(SceneObject* object);
    static void destroy(Component* component);
    // Moves the object's root out of the scenes into the persistent scene, which no load replaces.
    static void dontDestroyOnLoad(SceneObject* object);

    // Active objects of the loaded scenes: by name, or by path "Root/Child" from a root.
    static SceneObject* find(std::string_view nameOrPath);
    static SceneObject* findWithTag(std::string_view tag);
    static std::vector<SceneObject*> findAllWithTag(std::string_view tag);
    template <class T> static std::vector<T*> findObjectsOfType(bool includeInactive = false);
    template <class T> static T* findObjectOfType(bool includeInactive = false);
    // Visits every object of the loaded scenes (and the persistent scene), depth first.
    template <class F> static void forEachObject(F&& visit);

private:
    friend class Transform;
    friend class Scene;
    friend class detail::World;
    explicit SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}
    void attach(std::unique_ptr<Component> component);
    void updateActiveInHierarchy();
    void setSceneRecursive(Scene* scene);
    void notifyMoved();  // this object's watchers and its descendants'
    void addWatchedBelow(int count);  // on this object and its ancestors
    template <class F> void visit(F& f, bool includeInactive);
    static void forEachRoot(const std::function<void(SceneObject&)>& f);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<SceneObjectWatcher*> watchers_;
    int watchedBelow_ = 0;  // watchers on this object and its descendants: moves skip unwatched branches
};

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
}

template <class F>
void SceneObject::visit(F& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f, includeInactive);
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto self = const_cast<SceneObject*>(this);
    auto f = [&](SceneObject& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
    };
    self->visit(f, includeInactive);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class F>
void SceneObject::forEachObject(F&& visitFn) {
    forEachRoot([&](SceneObject& root) { root.visit(visitFn, true); });
}

template <class T>
std::vector<T*> SceneObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    forEachRoot([&](SceneObject& root) {
        auto f = [&](SceneObject& o) {
            for (T* t : o.getComponents<T>())
                if (includeInactive || t->isActiveAndEnabled()) out.push_back(t);
        };
        root.visit(f, includeInactive);
    });
    return out;
}

template <class T>
T* SceneObject::findObjectOfType(bool includeInactive) {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
