#pragma once
// One configuration fetch: a plain HTTP GET whose result goes to a ZEBNetworkHandlerDelegate.
//
// Create it with NetworkHandler::create(). The wait routine runs on the delegate and holds a
// shared_ptr to its handler, so the caller may drop the handler at any time; if the delegate goes
// away (or is deactivated) before the request completes, the result is dropped with a log line.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "sdk/zeb_network_handler_delegate.h"

namespace engine { class WebRequest; }

namespace ZebAdSdk {

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
    struct CreateKey {};

public:
    // A real configuration document is a few kilobytes: a longer body is refused while it arrives.
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

    static std::shared_ptr<NetworkHandler> create(engine::Ref<ZEBNetworkHandlerDelegate> delegate);
    NetworkHandler(CreateKey, engine::Ref<ZEBNetworkHandlerDelegate> delegate);

    std::string url;
    // Receiver of the result and owner of the wait routine; cleared once the result is delivered.
    engine::Ref<ZEBNetworkHandlerDelegate> networkDelegate;

    // Picks the address for the kind being awaited: UR for Global, AUR for AGlobal.
    void seturl();
    // The `Package` property: the value itself is not kept; setting it sends the request when the
    // device is online.
    void setPackage(const std::string& value);
    void SendRequest();
    bool requestInFlight() const { return inFlight_; }

    static engine::Routine WaitForRequest(std::shared_ptr<NetworkHandler> handler,
                                          std::shared_ptr<engine::WebRequest> request);

private:
    void deliver(const engine::WebRequest& request);

    bool inFlight_ = false;
};

}  // namespace ZebAdSdk
