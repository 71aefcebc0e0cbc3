#pragma once
// A promoted-app icon on a menu or panel: shows one of the maker's other apps (its picture from
// the persistent-data cache, or downloaded once and cached there) and opens its store page when
// tapped. With rotation on and a child object, the next app's picture is loaded into the child,
// then the icon slides out by its width, takes the child's picture and snaps back.
// How it shows pictures and where it sits depends on its kind (promo_icon_kind.h).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/image/texture.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine
struct PromoIconKind;

class MiniADdIcon_script : public engine::Component {
public:
    MiniADdIcon_script() { setTicks(engine::kTickGui); }

    // Authored.
    bool switchadicon = false;
    std::shared_ptr<engine::Mesh> quadmesh;
    float speed = 200;

    std::string url;                   // picture address of the first icon, once taken up
    std::string tempurl;               // picture address drawn for the first icon, not yet taken up
    std::string tempaddpackage;        // package id of the app on show
    std::string miniicon_url;          // store page of the app on show, opened by a tap
    std::string switchurl;             // picture address of the next icon
    std::string switchtempaddpackage;  // package id of the next app
    std::shared_ptr<engine::Sprite> tempaddsprite;        // picture of the icon on show
    std::shared_ptr<engine::Sprite> switchtempaddsprite;  // picture of the next icon
    bool checkurl = false;       // the first icon is drawn and taken up
    bool checkshowadd = true;    // the object can show a picture (else it only caches the first)
    bool isNicon = false;        // the next icon is loaded into the child
    bool isTransicon = false;    // the slide is due, waiting for the next icon to load
    engine::Ref<engine::SceneObject> child;  // shows the next icon behind the current one
    engine::Vec3 startMarker;                // the slide's start (the icon's place) and end
    engine::Vec3 endMarker;
    float journeyLength = 0;
    double startTime = 0;          // unscaled time the slide started
    bool checktransition = false;  // the slide is running
    int recursivecalls = 0;        // draws made while looking for a different app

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

    void hideIcon();

    const PromoIconKind* kind_ = nullptr;  // from the object's components, when it starts
    engine::RoutineHandle nextLoad_;
};
