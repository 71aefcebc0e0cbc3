#pragma once
// The splash controller: drives the reading of the local, account and global configuration
// documents and receives the fetch results. Its statics are shared with the ad code.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "sdk/xml_kind.h"
#include "sdk/zeb_network_handler_delegate.h"

class Marqellocal : public ZebAdSdk::ZEBNetworkHandlerDelegate {
public:
    static inline ZebAdSdk::XML xmltype = ZebAdSdk::XML::Local;  // document being read or awaited
    static inline engine::Ref<Marqellocal> Marqellocal_ins;
    static inline bool onetimecall = true;
    static inline bool onetimetimer = true;
    static inline bool fourthcheck = false;
    static inline bool admanagercreated = false;
    static inline bool fbNativeCalled = false;
    static inline bool StartAppCalled = false;

    // Authored references.
    engine::Ref<engine::SceneObject> admanagerprefab;
    engine::Ref<engine::SceneObject> fbnativemedium;
    engine::Ref<engine::SceneObject> fbnativesmall;
    engine::Ref<engine::SceneObject> LoadingBar;
    engine::Ref<engine::SceneObject> GifHandlerObj;
    engine::Ref<engine::SceneObject> disclamerText;
    engine::Ref<engine::SceneObject> NativePopup;
    engine::Ref<engine::SceneObject> panelhomead;
    engine::Ref<engine::SceneObject> load_Text;

    void NetworkCallFailure(const std::string& errorMsg) override;
    void NetworkCallSuccess(const std::string& data) override;
};
