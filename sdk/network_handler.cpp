#include "sdk/network_handler.h"

#include <utility>

#include "engine/io/log.h"
#include "engine/net/web_request.h"
#include "sdk/marqel_ads.h"
#include "sdk/utils_zeb_sdk.h"
#include "sdk/xml_kind.h"

namespace ZebAdSdk {

namespace {

// Lives in the wait routine's frame: whether the routine completes, fails or is destroyed with
// its owner, the handler is free for the next request afterwards.
class InFlightGuard {
public:
    InFlightGuard(std::shared_ptr<NetworkHandler> handler, bool& inFlight)
        : handler_(std::move(handler)), inFlight_(inFlight) {}
    InFlightGuard(const InFlightGuard&) = delete;
    InFlightGuard& operator=(const InFlightGuard&) = delete;
    ~InFlightGuard() {
        inFlight_ = false;
        if (!delivered_) engine::Log::warning("Configuration fetch of " + handler_->url + " dropped: its receiver is gone");
    }
    void markDelivered() { delivered_ = true; }

private:
    std::shared_ptr<NetworkHandler> handler_;
    bool& inFlight_;
    bool delivered_ = false;
};

}  // namespace

std::shared_ptr<NetworkHandler> NetworkHandler::create(engine::Ref<ZEBNetworkHandlerDelegate> delegate) {
    return std::make_shared<NetworkHandler>(CreateKey{}, std::move(delegate));
}

NetworkHandler::NetworkHandler(CreateKey, engine::Ref<ZEBNetworkHandlerDelegate> delegate)
    : networkDelegate(std::move(delegate)) {}

void NetworkHandler::seturl() {
    if (xmltype == XML::Global) url = MarqelAds::UR;
    else if (xmltype == XML::AGlobal) url = MarqelAds::AUR;
}

void NetworkHandler::setPackage(const std::string& /*value*/) {
    if (UtilsZebSdk::isInternetConnected()) SendRequest();
    else engine::Log::info("Internet Not Available...");
}

void NetworkHandler::SendRequest() {
    if (inFlight_) {
        engine::Log::warning("Configuration fetch of " + url + " not sent: this handler is still waiting for " +
                             "its previous request");
        return;
    }
    ZEBNetworkHandlerDelegate* delegate = networkDelegate.get();
    if (delegate == nullptr) {
        engine::Log::warning("Configuration fetch of " + url + " not sent: no receiver for its result");
        return;
    }
    auto request = engine::WebRequest::get(url, kMaxDocumentBytes);
    UtilsZebSdk::Log("URL is: " + url);
    inFlight_ = true;
    const engine::RoutineHandle routine = delegate->startRoutine(WaitForRequest(shared_from_this(), request));
    if (!routine.valid()) {
        // The routine never ran, so its guard does not exist yet.
        inFlight_ = false;
        request->abort();
        engine::Log::warning("Configuration fetch of " + url + " dropped: its receiver is inactive");
    }
}

engine::Routine NetworkHandler::WaitForRequest(std::shared_ptr<NetworkHandler> handler,
                                               std::shared_ptr<engine::WebRequest> request) {
    InFlightGuard guard(handler, handler->inFlight_);
    co_await request;
    if (!handler->networkDelegate) co_return;  // the guard logs the drop
    guard.markDelivered();
    handler->deliver(*request);
}

void NetworkHandler::deliver(const engine::WebRequest& request) {
    // Cleared even when the receiver throws, so a handler never delivers twice to it.
    struct ClearDelegate {
        NetworkHandler& handler;
        ~ClearDelegate() { handler.networkDelegate.reset(); }
    } clear{*this};

    ZEBNetworkHandlerDelegate* delegate = networkDelegate.get();
    if (delegate == nullptr) return;
    if (request.failed()) {
        if (request.error() == "response too large")
            engine::Log::warning("Configuration document " + url + " refused: longer than " +
                                 std::to_string(kMaxDocumentBytes) + " bytes");
        UtilsZebSdk::Log("WWW Error: " + request.error());
        delegate->NetworkCallFailure(request.error());
        return;
    }
    const std::string text = request.text();
    if (text.find("site-info") != std::string::npos) {
        // A parking or hosting page where the document should be: no document.
        UtilsZebSdk::Log("URL is: " + url);
        delegate->NetworkCallFailure("No Ad File Found");
        return;
    }
    UtilsZebSdk::Log("WWW Ok!: " + text);
    delegate->NetworkCallSuccess(text);
}

}  // namespace ZebAdSdk
