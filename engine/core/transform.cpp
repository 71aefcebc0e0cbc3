/*
 * Works out world-space poses by walking from an object up through its parents, combining the
 * local values on the way; nothing is cached, so a read costs more the deeper the object sits.
 * Hierarchy questions go to the owning SceneObject. The world setters convert to the parent's
 * space, store a local value and then report the move.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const { return owner_.parent() ? &owner_.parent()->transform() : nullptr; }
Transform* Transform::root() const { return &owner_.root()->transform(); }
int Transform::childCount() const { return owner_.childCount(); }
Transform* Transform::child(int index) const {
    SceneObject* c = owner_.child(index);
    return c ? &c->transform() : nullptr;
}
Transform* Transform::find(std::string_view path) const {
    SceneObject* c = owner_.findChild(path);
    return c ? &c->transform() : nullptr;
}
void Transform::setParent(Transform* p, bool worldPositionStays) {
    owner_.setParent(p ? &p->object() : nullptr, worldPositionStays);
}

// Root objects have no parent list, so the scene's roots serve as their siblings; -1 means the
// object was not found in the list.
int Transform::siblingIndex() const {
    const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

// The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
// then gives B C A D.
void Transform::setSiblingIndex(int index) {
    auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[static_cast<std::size_t>(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(owned));
}

// The huge index is clamped to the last place.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

// The walk starts at the object itself, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const SceneObject* o = &owner_; o; o = o->parent()) {
        if (&o->transform() == &other) return true;
    }
    return false;
}

void Transform::moved() { owner_.notifyMoved(); }

Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    for (const SceneObject* o = owner_.parent(); o; o = o->parent()) {
        const Transform& t = o->transform();
        // Scale, then rotate, then offset: under an unrotated parent at x = 10 with scale 2, local
        // x = 3 lands at 16.
        p = t.localPosition_ + t.localRotation_ * scale(t.localScale_, p);
    }
    return p;
}

Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (const SceneObject* o = owner_.parent(); o; o = o->parent()) r = o->transform().localRotation_ * r;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = owner_.parent(); o; o = o->parent()) s = scale(o->transform().localScale_, s);
    return s;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    moved();
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // The conjugate undoes a rotation only for unit quaternions, hence the normalizing on every
    // store.
    localRotation_ = (p ? p->rotation().conjugate() * world : world).normalized();
    moved();
}

Mat4 Transform::localToWorld() const {
    Mat4 m = Mat4::trs(localPosition_, localRotation_, localScale_);
    for (const SceneObject* o = owner_.parent(); o; o = o->parent()) {
        const Transform& t = o->transform();
        m = Mat4::trs(t.localPosition_, t.localRotation_, t.localScale_) * m;
    }
    return m;
}

Vec3 Transform::transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().transformPoint(world); }

void Transform::translate(Vec3 delta, bool inWorldSpace) {
    setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 e, bool inWorldSpace) {
    Quat q = Quat::euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (inWorldSpace) setRotation(q * rotation());
    else setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(Vec3 target, Vec3 up) { setRotation(Quat::lookRotation(target - position(), up)); }

}  // namespace engine
