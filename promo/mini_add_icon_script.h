#pragma once
// A promoted-app icon on a menu or panel: shows one of the maker's other apps (its picture from
// the persistent-data cache, or downloaded once and cached there) and opens its store page when
// tapped. With rotation on and a child object, the next app's picture is loaded into the child,
// then the icon slides out by its width, takes the child's picture and snaps back.
//
// An icon shows its picture through an Image on its object (a UI icon, positioned by its
// RectTransform's anchored position) or a MeshRenderer (a 3D icon, positioned by its transform).
// An icon with neither only keeps the cache warm.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/image/texture.h"

namespace engine {
class Image;
class Mesh;
class MeshRenderer;
class SceneObject;
}  // namespace engine

class MiniADdIcon_script : public engine::Component {
public:
    MiniADdIcon_script() { setTicks(engine::kTickGui); }

    // Authored.
    bool switchadicon = false;
    std::shared_ptr<engine::Mesh> quadmesh;
    float speed = 200;

    std::string url;
    std::string tempurl;
    std::string tempaddpackage;
    std::string miniicon_url;
    std::string switchurl;
    std::string switchtempaddpackage;
    std::shared_ptr<engine::Sprite> tempaddsprite;
    std::shared_ptr<engine::Sprite> switchtempaddsprite;
    bool checkurl = false;
    bool checkshowadd = true;
    bool isNicon = false;
    bool isTransicon = false;
    engine::Ref<engine::SceneObject> child;
    engine::Vec3 startMarker;
    engine::Vec3 endMarker;
    float journeyLength = 0;
    double startTime = 0;
    bool checktransition = false;
    int recursivecalls = 0;

    // Authored buttons.
    void OnMiniaddicon();
    void OnCrossbtn();

    // The rotation steps, also run by their timers.
    void ManageswitchController();
    void switchicontransitionmanager();

    // The package id of an icon address: the file name without its extension; the address
    // itself when it has no "/" or no ".".
    static std::string packageIdOf(const std::string& address);

protected:
    void onEnable() override;
    void onStart() override;
    void onGui() override;

private:
    void drawFirstIcon();
    void takeUpFirstIcon();
    void startRotationTimers();
    // One address from the promoted apps; "" when there is none to draw.
    static std::string drawAddress();
    // Draws until an app other than the one on show comes up (or 13 draws gave the same one);
    // false when no app could be drawn.
    bool drawNextIcon();
    void do_transition();
    void rearrangethings();

    engine::Routine loadFirstIcon(std::string address, std::string package);
    engine::Routine loadIconToCacheOnly(std::string address, std::string package);
    engine::Routine loadNextIcon();

    void showFirstIcon(const std::shared_ptr<engine::Texture>& texture);
    void hideIcon();
    engine::Image* image() const;
    engine::Image* childImage() const;
    engine::MeshRenderer* meshRenderer() const;
    // The icon's local position: a UI icon's anchored position (z from its transform), else its
    // transform's local position.
    engine::Vec3 localPosition() const;
    void setLocalPosition(engine::Vec3 p);
    float iconWidth() const;

    engine::RoutineHandle nextLoad_;
};
