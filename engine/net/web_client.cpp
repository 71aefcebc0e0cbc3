/*
 * Forwards WebClient's static calls to the single TransferDriver, which keeps libcurl types out of
 * the public header; whichever use comes first creates the driver and initialises libcurl, even a
 * mere runningCount().
 */
#include "engine/net/web_request.h"

#include "engine/net/transfer_driver.h"

namespace engine {

void WebClient::poll()
{
    WebRequest::Impl::TransferDriver::instance().poll();
}

void WebClient::waitAll(double timeoutSeconds)
{
    WebRequest::Impl::TransferDriver::instance().waitAll(timeoutSeconds);
}

void WebClient::holdWhileInFlight(double capSeconds)
{
    WebRequest::Impl::TransferDriver::instance().holdWhileInFlight(capSeconds);
}

int WebClient::runningCount()
{
    return WebRequest::Impl::TransferDriver::instance().runningCount();
}

void WebClient::shutdown()
{
    WebRequest::Impl::TransferDriver::instance().shutdown();
}

}  // namespace engine
