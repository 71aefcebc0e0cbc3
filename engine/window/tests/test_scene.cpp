/*
 * Builds a fixed scene with known colours and places, which tests can probe in a rendered frame.
 * buildTestScene() sets the render settings, then makes camera, sun, shapes and UI, storing the
 * pointers tests need in a TestScene. loadTestScene() wraps that in a scene-list callback and
 * loads it at once. The callback and the button's listener both keep the TestScene's address, so
 * it must outlive them.
 */
#include "test_scene.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_builders.h"

namespace engine::test {

namespace {

SceneObject* addShape(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position, Vec3 size) {
    SceneObject* o = scene.createObject(name);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(size);
    o->addComponent<MeshRenderer>(std::move(mesh), Material::create(color, name));
    return o;
}

std::shared_ptr<Sprite> badgeSprite() {
    // A rounded yellow badge with a darker rim, made in code so the test needs no files.
    auto tex = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the middle of pixels 0 to 63. Pixel (31, 31) is about 0.7 away and turns
            // yellow, (60, 31) is 28.5 away and falls in the rim, and the corner (0, 0) at 44.5
            // stays transparent.
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 31.5f) tex->setPixel(x, y, 0, 0, 0, 0);
            else if (d > 27) tex->setPixel(x, y, 200, 120, 0);
            else tex->setPixel(x, y, 255, 214, 0);
        }
    return Sprite::create(tex, {0, 0, 64, 64}, 0.5f, 0.5f, 100);
}

}  // namespace

void buildTestScene(Scene& scene, TestScene& out) {
    // Comes before the assignments so that they have the last word.
    RenderSettings::reset();
    RenderSettings::ambientLight = {0.42f, 0.44f, 0.50f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogStart = 40;
    RenderSettings::fogEnd = 160;
    RenderSettings::fogColor = {0.78f, 0.86f, 0.95f, 1};

    SceneObject* cam = scene.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0, 3.2f, -9});
    // Needs the position set just above, because the view direction runs from there to the target.
    cam->transform().lookAt({0, 1, 0});
    out.camera = cam->addComponent<Camera>();
    out.camera->clear = CameraClear::Sky;

    SceneObject* sun = scene.createObject("Sun");
    sun->transform().setLocalEulerAngles({50, 30, 0});
    sun->addComponent<Light>()->intensity = 0.9f;

    addShape(scene, "Ground", Mesh::plane(16), {0.40f, 0.55f, 0.32f, 1}, {0, 0, 0}, {40, 1, 40});
    // The three boxes are 1.5 deep around z = 0, which puts the side facing the camera at z =
    // -0.75. TestScene's face constants repeat these numbers, so a change of place or size has to
    // be made there too.
    addShape(scene, "Red", Mesh::box(), {0.90f, 0.15f, 0.12f, 1}, {-2.6f, 1, 0}, {1.5f, 2, 1.5f});
    addShape(scene, "Green", Mesh::box(), {0.15f, 0.80f, 0.25f, 1}, {0, 1, 0}, {1.5f, 2, 1.5f});
    addShape(scene, "Blue", Mesh::box(), {0.15f, 0.35f, 0.95f, 1}, {2.6f, 1, 0}, {1.5f, 2, 1.5f});
    addShape(scene, "Ramp", Mesh::wedge(), {0.85f, 0.75f, 0.55f, 1}, {5.5f, 0, -2}, {2, 1.2f, 3});
    addShape(scene, "Barrel", Mesh::cylinder(), {0.95f, 0.55f, 0.10f, 1}, {-5.2f, 0.6f, -1.5f}, {0.9f, 0.6f, 0.9f});
    addShape(scene, "Ball", Mesh::sphere(), {0.9f, 0.9f, 0.92f, 1}, {-1.3f, 0.45f, -2.2f}, {0.9f, 0.9f, 0.9f});

    Canvas* canvas = ui::makeCanvas(scene, "Canvas");
    // Offsets count y upwards: from the top left corner, {24, -24} goes 24 right and 24 down. The
    // button below is anchored at the bottom middle and goes 20 up instead.
    Image* panel = ui::makePanel(canvas, "Panel", ui::Layout::anchored({0, 1}, {24, -24}, {400, 200}), {0.05f, 0.07f, 0.12f, 0.72f});
    out.badge = ui::makeImage(panel, "Badge", badgeSprite(), ui::Layout::anchored({0, 1}, {20, -20}, {64, 64}));
    out.label = ui::makeText(panel, "Title", "Stunt Test Track", ui::Layout::anchored({0, 1}, {100, -20}, {240, 64}), 28,
                             TextAlignment::MiddleLeft, {1, 1, 1, 1});
    out.label->bold = true;
    out.button = ui::makeButton(panel, "PlayButton", "Play", ui::Layout::anchored({0.5f, 0}, {0, 20}, {200, 72}),
                                {0.98f, 0.62f, 0.10f, 1});
    // The count is not reset here, so building again into the same TestScene carries the old
    // clicks over.
    TestScene* sink = &out;
    out.button->onClick += [sink] { ++sink->clicks; };
    ui::makeText(canvas, "Hint", "Tap Play to start", ui::Layout::anchored({0.5f, 0}, {0, 24}, {600, 40}), 24,
                 TextAlignment::MiddleCenter, {1, 1, 1, 0.9f});
}

void loadTestScene(TestScene& out) {
    Scenes::clearBuildList();
    TestScene* target = &out;
    // The returned index is what gets loaded, so nothing here depends on the number the list hands
    // out.
    int index = Scenes::addToBuild("WindowTest", [target](Scene& s) { buildTestScene(s, *target); });
    Scenes::loadNow(index);
}

}  // namespace engine::test
