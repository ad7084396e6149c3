// What the request guards read from Host and Content-Type, case by case.
#include <gtest/gtest.h>

#include "backend/config/request_guard.h"

using namespace vendello::backend;

TEST(RequestGuardTest, LoopbackHostNamesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.1:8765", true},
        {"localhost", true},
        {"LocalHost:8765", true},
        {"[::1]", true},
        {"[::1]:8765", true},
        {" localhost:1 ", true},
        {"localhost:", true},
        // A re-bound domain, look-alikes, other loopback addresses, broken values.
        {"shop.example", false},
        {"shop.example:8765", false},
        {"localhost.shop.example", false},
        {"127.0.0.1.shop.example", false},
        {"localhost.", false},
        {"127.0.0.2:8765", false},
        {"0.0.0.0:8765", false},
        {"[::ffff:127.0.0.1]:8765", false},
        {"[::1", false},
        {"::1", false},
        {"localhost:80:80", false},
        {"localhost:port", false},
        {"user@localhost", false},
        {"", false},
    };
    for (const auto& [host, loopback] : cases) {
        EXPECT_EQ(is_loopback_host(host), loopback) << host;
    }
}

TEST(RequestGuardTest, OwnOriginIsPlainHttpAtTheNamedHost) {
    EXPECT_EQ(own_origin("127.0.0.1:8765"), "http://127.0.0.1:8765");
    EXPECT_EQ(own_origin("LocalHost:8765"), "http://localhost:8765");
    EXPECT_EQ(canonical_origin("HTTP://LOCALHOST:8765"), "http://localhost:8765");
    EXPECT_EQ(canonical_origin("null"), std::nullopt);
}

TEST(RequestGuardTest, JsonContentTypeWithAnyParameters) {
    const std::pair<const char*, bool> cases[] = {
        {"application/json", true},
        {"application/json; charset=utf-8", true},
        {"Application/JSON;charset=UTF-8", true},
        {" application/json ; x=y", true},
        {"text/plain", false},
        {"text/plain; charset=utf-8", false},
        {"application/x-www-form-urlencoded", false},
        {"multipart/form-data; boundary=x", false},
        {"application/jsonp", false},
        {"application/json-patch+json", false},
        {"application/problem+json", false},
        {"text/json", false},
        {"", false},
    };
    for (const auto& [type, json] : cases) {
        EXPECT_EQ(is_json_content_type(type), json) << type;
    }
}
