#pragma once
// A small scene for the window tests and the placeholder screen: three coloured boxes and a ramp
// on a ground plane under a sky, a camera and a sun, and a UI panel with an image, a button with
// a caption and a label.
#include "engine/core/math.h"

namespace engine {
class Button;
class Camera;
class Image;
class Text;
class Scene;
}

namespace engine::test {

struct TestScene {
    Camera* camera = nullptr;
    Button* button = nullptr;
    Image* badge = nullptr;  // a yellow sprite
    Text* label = nullptr;
    int clicks = 0;

    // World points at the middle of each box's camera-facing side.
    static constexpr Vec3 kRedFace{-2.6f, 1.0f, -0.75f};
    static constexpr Vec3 kGreenFace{0.0f, 1.0f, -0.75f};
    static constexpr Vec3 kBlueFace{2.6f, 1.0f, -0.75f};
};

// Builds into `scene`; `out` is filled as the objects are made.
void buildTestScene(Scene& scene, TestScene& out);
// Registers and loads the scene now.
void loadTestScene(TestScene& out);

}  // namespace engine::test
