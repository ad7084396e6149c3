#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/api/sale_outbox.h"
#include "app/app_test_support.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using Json = nlohmann::json;

Json sale_body(const std::string& request_id, double qty) {
    return {{"items", Json::array({{{"product_id", 7}, {"qty", qty}}})},
            {"request_id", request_id}};
}

OutboxSale kept(const std::string& request_id, const std::string& made_at, double qty) {
    return {.request_id = request_id,
            .made_at = made_at,
            .payload = sale_body(request_id, qty),
            .title = "Молоко × " + std::to_string(static_cast<int>(qty)),
            .total = 100 * qty};
}

class SaleOutboxTest : public AppTest {};

TEST_F(SaleOutboxTest, QueuedSalesComeOutInTheOrderTheyWereMadeAndSurviveAReopen) {
    {
        SaleOutbox outbox(sale_outbox_path());
        outbox.put(kept("b", "2027-01-03 10:05:00", 2));
        outbox.put(kept("a", "2027-01-03 10:00:00", 1));
        outbox.put(kept("c", "2027-01-03 10:05:00", 3));
        // The same attempt stored again (a second press, a restart) stays one sale.
        outbox.put(kept("a", "2027-01-03 10:09:00", 9));
    }
    SaleOutbox outbox(sale_outbox_path());
    const std::vector<OutboxSale> queued = outbox.queued(10);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].request_id, "a");
    EXPECT_EQ(queued[0].made_at, "2027-01-03 10:00:00");
    EXPECT_EQ(queued[0].payload["items"][0]["qty"], 1);
    EXPECT_EQ(queued[0].title, "Молоко × 1");
    EXPECT_DOUBLE_EQ(queued[0].total, 100);
    EXPECT_EQ(queued[1].request_id, "b");
    EXPECT_EQ(queued[2].request_id, "c");
    EXPECT_EQ(outbox.queued(2).size(), 2u);
    EXPECT_EQ(outbox.queued_count(), 3);
}

TEST_F(SaleOutboxTest, ARefusedSaleStaysWithItsMessageUntilSentAgainOrDeleted) {
    SaleOutbox outbox(sale_outbox_path());
    outbox.put(kept("a", "2027-01-03 10:00:00", 1));
    outbox.put(kept("b", "2027-01-03 10:01:00", 1));
    const std::int64_t first = outbox.queued(1).front().id;

    outbox.refuse(first, "Недостаточно товара «Сыр»");
    EXPECT_EQ(outbox.queued_count(), 1);
    ASSERT_EQ(outbox.refused().size(), 1u);
    EXPECT_EQ(outbox.refused().front().refusal, "Недостаточно товара «Сыр»");
    EXPECT_EQ(outbox.queued(10).front().request_id, "b");

    outbox.retry(first);
    EXPECT_EQ(outbox.refused_count(), 0);
    EXPECT_EQ(outbox.queued(10).front().request_id, "a");

    outbox.refuse(first, "");
    EXPECT_EQ(outbox.refused().front().refusal, "Не передано");
    outbox.remove(first);
    EXPECT_EQ(outbox.refused_count(), 0);
    EXPECT_EQ(outbox.queued_count(), 1);
}

TEST_F(SaleOutboxTest, TheTillAndTheSenderWriteAtOnce) {
    SaleOutbox outbox(sale_outbox_path());
    std::set<std::string> sent;
    std::thread sender([&outbox, &sent] {
        for (int i = 0; i < 300; ++i) {
            for (const OutboxSale& sale : outbox.queued(5)) {
                EXPECT_EQ(sale.payload["request_id"], sale.request_id);
                sent.insert(sale.request_id);
                outbox.remove(sale.id);
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        const std::string id = "sale-" + std::to_string(i);
        outbox.put(kept(id, "2027-01-03 10:00:00", 1));
    }
    sender.join();
    // Every sale was either sent once or is still queued, whole.
    std::set<std::string> all = sent;
    for (const OutboxSale& sale : outbox.queued(500)) {
        EXPECT_EQ(sale.payload["request_id"], sale.request_id);
        EXPECT_TRUE(all.insert(sale.request_id).second) << sale.request_id;
    }
    EXPECT_EQ(all.size(), 200u);
}

}  // namespace
}  // namespace vendello::test
