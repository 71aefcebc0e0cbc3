#pragma once
// The message-length rules of HTTP/1.1 applied to a request head before it is parsed: a head that
// two parsers could read as different requests (the body's length given twice or both ways, a
// header name the parser might not recognise) is refused whole, so no request can hide behind it.
#include <optional>
#include <string>
#include <string_view>

namespace stunt::backend {

// `head` is the request line and the header lines up to (not including) the blank line. Returns
// why the head is refused, or nothing when its body's length is unambiguous.
std::optional<std::string> framingProblem(std::string_view head);

}  // namespace stunt::backend
