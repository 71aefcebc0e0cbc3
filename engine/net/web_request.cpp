#include "engine/net/web_request.h"

#include "engine/net/web_request_impl.h"

#include <algorithm>
#include <memory>

namespace engine {

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, std::size_t maxBytes)
{
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url_ = url;
    request->maxBytes_ = std::min(maxBytes, kMaxResponseBytes);
    request->impl_ = new Impl(*request);
    request->impl_->start();
    return request;
}

void WebRequest::abort()
{
    if (!done_ && impl_ != nullptr) {
        impl_->abort();
    }
}

WebRequest::~WebRequest()
{
    // The Impl takes itself out of the driver, so a request dropped mid-transfer is never touched again.
    delete impl_;
}

}  // namespace engine
