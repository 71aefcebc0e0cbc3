/*
 * Stores an object's pose relative to its parent and derives world values from it on request. The
 * local setters write the field and then call moved(); the world setters do the same after
 * converting to the parent's space.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;
    Transform* root() const;
    int childCount() const;
    Transform* child(int index) const;
    Transform* find(std::string_view path) const;  // child path "a/b"
    void setParent(Transform* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    bool isChildOf(const Transform& other) const;

    Vec3 localPosition() const { return localPosition_; }
    // The value is stored before moved() runs, so code reached from there reads the new position.
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        // rotation() products and their conjugates count on unit length, so it is restored here.
        localRotation_ = q.normalized();
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    // The per-axis product of the scales up the hierarchy; rotations between them are ignored, so
    // skew cannot show in it.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Directions are only rotated: neither position nor scale affects them, unlike transformPoint.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }

    // By default the delta follows the object's own axes; it is rotated but not scaled.
    void translate(Vec3 delta, bool inWorldSpace = false);
    void rotate(Vec3 eulerDegrees, bool inWorldSpace = false);
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

private:
    void moved();  // tells the watchers of this object and its descendants

    // Held by reference, so the owner must outlive its transform.
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
};

}  // namespace engine
