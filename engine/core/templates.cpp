/*
 * Maps names to builders and runs a builder on a new object inside a World batch, after its
 * position and rotation are set. Adding a name again replaces its builder.
 */
#include "engine/core/templates.h"

#include <map>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"

namespace engine {

namespace {
std::map<std::string, Templates::Builder>& registry() {
    static std::map<std::string, Templates::Builder> r;
    return r;
}
}  // namespace

void Templates::add(const std::string& name, Builder builder) { registry()[name] = std::move(builder); }
bool Templates::has(const std::string& name) { return registry().count(name) != 0; }
void Templates::clear() { registry().clear(); }

SceneObject* Templates::instantiate(const std::string& name, Vec3 position, Quat rotation, SceneObject* parent) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        Log::error("No template named \"" + name + "\"");
        return nullptr;
    }
    // A copy, so a builder that replaces or clears templates does not destroy the function being
    // run.
    Builder builder = it->second;
    detail::World& w = detail::World::get();
    w.beginBatch();
    SceneObject* root = SceneObject::create(name, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    builder(*root);
    // Callbacks run by endBatch() may destroy the root; the Ref then makes the result null, not
    // dangling.
    Ref<SceneObject> ref(root);
    w.endBatch();
    return ref.get();
}

}  // namespace engine
