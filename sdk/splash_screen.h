#pragma once
// The splash (startup/Marqellocal) as the folders below startup see it. They hand over to it at
// fixed moments (a fetch while offline, after the popup or the house ad, a splash native panel)
// but may not name it: the splash implements this and registers its instance when it is made.
// The start-up flags it shares with the house-ad code live here and read as Marqellocal::...
#include "engine/core/process_state.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "sdk/zeb_network_handler_delegate.h"

namespace ZebAdSdk {

class SplashScreen : public ZEBNetworkHandlerDelegate {
public:
    static inline bool fourthcheck = false;
    static inline bool admanagercreated = false;
    static inline bool fbNativeCalled = false;
    static inline bool StartAppCalled = false;
    static inline const engine::KeepsInitialValues initialValues_{fourthcheck, admanagercreated, fbNativeCalled,
                                                                  StartAppCalled};

    // Authored references the house-ad code hides.
    engine::Ref<engine::SceneObject> NativePopup;
    engine::Ref<engine::SceneObject> panelhomead;

    // The splash instance (Marqellocal::Marqellocal_ins); empty when there is none.
    static engine::Ref<SplashScreen> instance() { return instance_ ? instance_() : engine::Ref<SplashScreen>(); }

    virtual void ShowStartFun() = 0;
    virtual void ShowStartApp() = 0;
    virtual void laodfbantivead() = 0;
    virtual void setnextscentimer(float settime) = 0;

protected:
    // Set by the splash's constructor, so it is there whenever a splash can be: a plain function
    // reading the splash's own static, with nothing to reset between runs.
    static inline engine::Ref<SplashScreen> (*instance_)() = nullptr;
};

}  // namespace ZebAdSdk
