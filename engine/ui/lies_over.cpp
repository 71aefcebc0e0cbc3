#include "engine/ui/lies_over.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
bool namesAncestor(const std::vector<std::string>& names, const SceneObject& lower) {
    for (const SceneObject* o = &lower; o; o = o->parent())
        if (std::find(names.begin(), names.end(), o->name()) != names.end()) return true;
    return false;
}
}  // namespace

bool LiesOver::declared(const SceneObject& upper, const SceneObject& lower) {
    for (const SceneObject* o = &upper; o; o = o->parent())
        for (const LiesOver* d : o->getComponents<LiesOver>()) {
            // A modal layer covers what lies outside it; its own parts must still not collide.
            if (d->names.empty() ? !lower.transform().isChildOf(o->transform()) : namesAncestor(d->names, lower)) return true;
        }
    return false;
}

}  // namespace engine
