// Request heads whose body length two parsers could read differently are refused; ordinary heads
// (with the spacing and case HTTP allows) pass.
#include "app/backend/request_framing.h"

#include <gtest/gtest.h>

#include <string>

namespace stunt::backend {
namespace {

TEST(RequestFramingTest, AmbiguousBodyLengthsAreRefusedAndPlainOnesPass) {
    const struct {
        const char* headers;
        bool refused;
    } cases[] = {
        {"Host: x\r\n", false},
        {"Host: x\r\nContent-Length: 5\r\n", false},
        {"content-length:5\r\nContent-Length: 005\r\n", false},  // the same length twice
        {"Content-Length: 5, 5\r\n", false},
        {"Transfer-Encoding: chunked\r\n", false},
        {"transfer-encoding:  Chunked \r\n", false},
        {"Host: x\n", false},  // bare line feeds
        {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", true},
        {"Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", true},
        {"Content-Length: 5\r\nContent-Length: 6\r\n", true},
        {"Content-Length: 5, 6\r\n", true},
        {"Content-Length: -1\r\n", true},
        {"Content-Length: 5x\r\n", true},
        {"Content-Length:\r\n", true},
        {"Content-Length: 99999999999999999999\r\n", true},
        {"Transfer-Encoding : chunked\r\n", true},
        {"Content-Length : 5\r\n", true},
        {"Transfer-Encoding\t: chunked\r\n", true},
        {"Transfer-Encoding: gzip, chunked\r\n", true},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", true},
        {"Transfer-Encoding: identity\r\n", true},
        {"Host: x\r\n Transfer-Encoding: chunked\r\n", true},  // folded onto the line before
        {"Host x\r\n", true},
        {": empty name\r\n", true},
    };
    for (const auto& c : cases) {
        const std::string head = std::string("POST /probe HTTP/1.1\r\n") + c.headers;
        EXPECT_EQ(framingProblem(head).has_value(), c.refused) << c.headers << (framingProblem(head) ? *framingProblem(head) : "");
    }
}

}  // namespace
}  // namespace stunt::backend
