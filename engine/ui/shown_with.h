#pragma once
// Keeps `target` active exactly while `source` shows something: a Text with text in it, any other
// graphic while it is enabled and active. For decorations of content filled in at run time (the
// tag behind a price, the "Ad" mark on a promoted icon). Put it on an object that stays active,
// not on the target.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Graphic;

class ShownWith : public Component {
public:
    Ref<Graphic> source;
    Ref<SceneObject> target;

protected:
    void lateUpdate() override;
};

}  // namespace engine
