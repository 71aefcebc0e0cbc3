/*
 * Carries one request from its address to a result in the owning WebRequest. start() picks HTTP,
 * local file or an early error and hands the request to the driver, which later calls finishHttp()
 * or finishDeferred(); both end in complete(), which publishes the error and the done flag. In
 * between, libcurl feeds onBody and onHeader through a raw pointer to the Impl, so the Impl must
 * outlive its easy handle.
 */
#include "engine/net/web_request_impl.h"

#include "engine/net/reachability.h"

#include "engine/io/log.h"
#include "engine/net/local_file_reader.h"
#include "engine/net/transfer_driver.h"
#include "engine/net/web_address.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "StuntEngine/1.0";

// Loopback never goes through a proxy, whatever the environment says; the user's own exceptions stay.
std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return list + "," + value;
        }
    }
    return list;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

WebRequest::Impl::~Impl()
{
    if (running()) {
        TransferDriver::instance().remove(*this);
    }
    releaseEasyHandle();
}

// Failures found here are stored in startError rather than reported: without an easy handle the
// driver defers the request, and the next poll delivers the error like any other completion.
void WebRequest::Impl::start()
{
    const std::string& url = owner.url_;
    if (WebAddress::isHttp(url) && Reachability::forcedOffline()) {
        // An emulated offline device reaches no server, loopback included.
        source = Source::Invalid;
        startError = "Cannot resolve destination host: the network is unreachable (offline)";
    } else if (WebAddress::isHttp(url)) {
        source = Source::Http;
        if (!createEasyHandle()) {
            source = Source::Invalid;
            startError = "cannot create a transfer";
        }
    } else if (auto path = WebAddress::localPath(url)) {
        source = Source::LocalFile;
        localPath = std::move(*path);
    } else {
        source = Source::Invalid;
        startError = "unsupported address scheme";
    }
    TransferDriver::instance().add(*this);
}

// Removal precedes release because libcurl needs the easy handle detached from the multi handle
// before it is freed. The result is set directly instead of through complete(), so an abort is not
// logged.
void WebRequest::Impl::abort()
{
    TransferDriver::instance().remove(*this);
    releaseEasyHandle();
    owner.error_ = "aborted";
    owner.done_ = true;
}

bool WebRequest::Impl::createEasyHandle()
{
    easy = curl_easy_init();
    if (easy == nullptr) {
        return false;
    }
    // Read from the environment once, for the first HTTP request; later changes to it have no
    // effect.
    static const std::string noProxy = noProxyList();
    curl_easy_setopt(easy, CURLOPT_URL, owner.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(this));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(this));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(this));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A redirect must not turn a web fetch into a local file read or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    // Rejects a declared length early; onBody enforces the cap on what actually arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(owner.maxBytes_));
    return true;
}

void WebRequest::Impl::releaseEasyHandle()
{
    if (easy != nullptr) {
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
}

size_t WebRequest::Impl::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<Impl*>(self);
    const size_t length = size * count;
    auto& bytes = impl->owner.bytes_;
    // The stored size stays within the cap, so the subtraction cannot wrap. With a cap of 100
    // bytes and 90 stored, a 16-byte chunk exceeds the 10 left and is refused whole; the flag lets
    // finishHttp() name the real cause.
    if (length > impl->owner.maxBytes_ - bytes.size()) {
        impl->overSizeCap = true;
        return 0;  // aborts the transfer now rather than after the whole body arrived
    }
    try {
        bytes.insert(bytes.end(), data, data + length);
    } catch (...) {
        return 0;  // exceptions must not cross libcurl
    }
    return length;
}

size_t WebRequest::Impl::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<Impl*>(self);
    const size_t length = size * count;
    const std::string_view line(data, length);
    // Every response in a redirect chain starts with a status line; the last one wins.
    if (line.starts_with("HTTP/")) {
        // From "HTTP/1.1 404 Not Found" rest becomes "404 Not Found" and the reason "Not Found".
        // An HTTP/2 status line has nothing after the code, so the reason is cleared, dropping one
        // left by an earlier redirect.
        const auto afterVersion = std::min(line.find(' '), line.size());
        const std::string_view rest = trimmed(line.substr(afterVersion));
        const auto afterCode = rest.find(' ');
        try {
            impl->statusReason = afterCode == std::string_view::npos ? std::string() : std::string(trimmed(rest.substr(afterCode)));
        } catch (...) {
            return 0;
        }
    }
    return length;
}

void WebRequest::Impl::finishHttp(CURLcode result)
{
    long status = 0;
    // Must be read before the handle is released; the status stays 0 when no response arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    owner.responseCode_ = status;
    std::string error;
    // The cap is tested first because a refusal by onBody reaches here as a generic write error,
    // which would hide the reason.
    if (overSizeCap || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response too large";
    } else if (result != CURLE_OK) {
        // libcurl may leave the buffer empty, so the general text for the code is the fallback.
        error = curlError[0] != '\0' ? std::string(curlError) : std::string(curl_easy_strerror(result));
    } else if (status >= 400) {
        error = "HTTP " + std::to_string(status) + (statusReason.empty() ? "" : " " + statusReason);
    }
    releaseEasyHandle();
    complete(std::move(error));
}

void WebRequest::Impl::finishDeferred()
{
    if (source != Source::LocalFile) {
        complete(startError);
        return;
    }
    std::string path = localPath;
    // "file://" addresses may arrive percent-encoded; a literal '%' in a real file name still works.
    if (!LocalFileReader::exists(path) && path.find('%') != std::string::npos) {
        path = WebAddress::percentDecoded(path);
    }
    LocalFileReader::Result read = LocalFileReader::read(path, owner.maxBytes_);
    owner.bytes_ = std::move(read.bytes);
    complete(std::move(read.error));
}

// Shared end of HTTP and deferred requests. An empty error means success and logs nothing; on
// failure the address is redacted before it reaches the log.
void WebRequest::Impl::complete(std::string error)
{
    owner.error_ = std::move(error);
    owner.done_ = true;
    if (!owner.error_.empty()) {
        Log::error("WebRequest " + WebAddress::redactedForLog(owner.url_) + " failed: " + owner.error_);
    }
}

}  // namespace engine
