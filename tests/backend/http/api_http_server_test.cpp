// The server's handling of connections as peers really hold them: heads in pieces, requests
// back to back, silent and half-sent connections, and bodiless requests without a length.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "backend/raw_peer.h"
#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

struct HangGuard {
    test::Watchdog watchdog{120s, "ApiHttpServerTest"};
};

class ApiHttpServerTest : private HangGuard, public test::ServerTest {
protected:
    ApiHttpServerTest() {
        auto db = open_db();
        db.run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 0)");
        db.run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES ('K-1', 'Кабель', 100, 250, 1000)");
        m_product = db.last_insert_id();
    }
    std::string sale_body() const {
        return json{{"items", {{{"product_id", m_product}, {"qty", 1}}}}}.dump();
    }

    std::int64_t m_product = 0;
};

const std::string kHealth = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

}  // namespace

TEST_F(ApiHttpServerTest, RequestsArriveInPiecesAndBackToBack) {
    struct Case {
        const char* name;
        // Written one after another, a short pause between.
        std::vector<std::string> writes;
        std::vector<int> statuses;
        bool then_stop_sending = false;
    };
    // Exactly as long as one read of the server's: the peer's end of sending comes apart from it.
    std::string full_read = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const char* name : {"X-One: ", "X-Two: "}) {
        full_read += name + std::string(8000, 'x') + "\r\n";
    }
    const std::size_t pad = 16 * 1024 - full_read.size() - std::strlen("X-Pad: \r\n\r\n");
    full_read += "X-Pad: " + std::string(pad, 'x') + "\r\n\r\n";
    const std::string open_head =
        "POST /api/shifts/open HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 2\r\n\r\n";
    const Case cases[] = {
        {"head in two writes", {"GET /api/health HTTP/1.1\r\nHo", "st: 127.0.0.1\r\n\r\n"}, {200}},
        {"blank line split", {"GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r", "\n"}, {200}},
        {"body after the head", {open_head, "{}"}, {200}},
        {"two requests in one write", {kHealth + kHealth}, {200, 200}},
        {"a request and half of the next",
         {kHealth + "GET /api/heal", "th HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
         {200, 200}},
        {"keep-alive after a pause", {kHealth, kHealth}, {200, 200}},
        {"a request, then the end of sending", {full_read}, {200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RawPeer peer(server().port());
        ASSERT_TRUE(peer.connected());
        for (const std::string& text : c.writes) {
            ASSERT_TRUE(peer.send(text));
            if (c.then_stop_sending) {
                peer.stop_sending();
            }
            std::this_thread::sleep_for(200ms);
        }
        for (const int status : c.statuses) {
            const test::RawAnswer answer = peer.answer();
            EXPECT_EQ(answer.status, status);
            EXPECT_FALSE(json::parse(answer.body, nullptr, false).is_discarded()) << answer.body;
        }
    }
}

TEST_F(ApiHttpServerTest, ASaleIsAnsweredWhileAHundredConnectionsHangOpen) {
    constexpr int kIdle = 34;
    // Far more than the workers: a third send one request and then stay open (first, so that
    // workers still hold them), a third half a head, a third nothing.
    std::vector<std::unique_ptr<test::RawPeer>> held;
    for (int i = 0; i < 100; ++i) {
        held.push_back(std::make_unique<test::RawPeer>(server().port(), 2s));
        test::RawPeer& peer = *held.back();
        ASSERT_TRUE(peer.connected());
        if (i < kIdle) {
            ASSERT_TRUE(peer.send(kHealth));
            ASSERT_EQ(peer.answer().status, 200) << "connection " << i;
        } else if (i % 2 == 0) {
            ASSERT_TRUE(peer.send("POST /api/sales HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Ty"));
        }
    }

    httplib::Client till("127.0.0.1", server().port());
    // Only a hang-catcher: the time itself is the server bench's.
    till.set_read_timeout(2, 0);
    const auto res = till.Post("/api/sales", sale_body(), "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 201);

    // The idle ones still serve.
    for (int i = 0; i < kIdle; ++i) {
        ASSERT_TRUE(held[i]->send(kHealth));
        EXPECT_EQ(held[i]->answer().status, 200) << "connection " << i;
    }
}

TEST_F(ApiHttpServerTest, ABodilessRequestWithoutALengthHasAnEmptyBody) {
    struct Case {
        const char* request_line;
        int status;
        const char* field;
        json value;
    };
    const Case cases[] = {
        {"POST /api/shifts/open", 200, "status", "open"},
        {"POST /api/shifts/close", 200, "status", "closed"},
        {"POST /api/shifts/close", 400, "detail", "Нет открытой смены"},
        {"POST /api/tasks/999/complete", 404, "detail", "Задача не найдена"},
        {"DELETE /api/tasks/999", 404, "detail", "Задача не найдена"},
    };
    // One connection throughout: nothing after a head is taken as its body.
    test::RawPeer peer(server().port());
    ASSERT_TRUE(peer.connected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request_line);
        ASSERT_TRUE(
            peer.send(std::string(c.request_line) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        const test::RawAnswer answer = peer.answer();
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(json::parse(answer.body, nullptr, false).value(c.field, json()), c.value);
    }
    ASSERT_TRUE(peer.send(kHealth));
    EXPECT_EQ(peer.answer().status, 200);
}
