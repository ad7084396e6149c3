// A workstation whose main PC stops answering keeps selling for cash: each sale waits on the
// disk and reaches the main PC once, whatever happens to the answers or to the workstation.
#include <gtest/gtest.h>

#include <QListWidget>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "app/api/outbox_sender.h"
#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/api/sales_api.h"
#include "app/served_app_test.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/kept_sales_dialog.h"
#include "app/terminal/shift_controller.h"
#include "app/terminal/shift_texts.h"
#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/sales/shift_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class OfflineTillTest : public ServedAppTest {
protected:
    OfflineTillTest() {
        m_url = get_api()->base_url();
        const auto port = std::stoi(m_url.substr(m_url.rfind(':') + 1));
        backend::save_app_config(
            Json{{"network_mode", "client"}, {"server_host", "127.0.0.1"}, {"api_port", port}});
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, unit) "
            "VALUES ('MILK', 'Молоко', 50, 100, 10, 'шт')");
        m_milk = db().last_insert_id();
        m_cash = service().money().create_account({"Касса", "cash", 0}).id;
        service().shifts().open_shift();
        product_cache().reload_now();
        QObject::connect(&m_desk, &CashDesk::sale_kept, &m_sender, &OutboxSender::note_unreachable);
    }
    ~OfflineTillTest() override {
        come_back();
        stop_server();
        product_cache().reload_now();
    }

    // The main PC is away: nothing listens where the workstation connects.
    void go_away() {
        set_api(std::make_shared<ApiClient>("http://127.0.0.1:" + std::to_string(closed_port()), 1,
                                            ""));
    }
    void come_back(int timeout_seconds = 5) {
        set_api(std::make_shared<ApiClient>(m_url, timeout_seconds, ""));
    }
    // One cash sale of `qty` litres of milk, the cashier reading its message and printing nothing.
    QString sell_milk(double qty) {
        ScriptedPrompts prompts;
        m_desk.add_product(QString::number(m_milk), qty);
        prompts.answer(StandardButton::Ok);
        prompts.answer(StandardButton::No);
        m_desk.sell(m_cash, QStringLiteral("Касса"));
        return prompts.messages().empty() ? QString() : prompts.messages().front().text;
    }
    std::int64_t count(const std::string& sql) { return db().scalar_int(sql).value_or(-1); }
    double stock_shown() const {
        return find_product(product_cache().products(), QString::number(m_milk))->stock;
    }

    std::string m_url;
    std::int64_t m_milk = 0;
    std::int64_t m_cash = 0;
    CashDesk m_desk{CashDeskHooks{
        .shift_open = [] { return true; },
        .find_product =
            [](const QString& id) { return find_product(product_cache().products(), id); },
    }};
    OutboxSender m_sender;
};

TEST_F(OfflineTillTest, SalesKeptWhileTheMainPcIsAwayReachItOnceEach) {
    go_away();
    for (int i = 0; i < 3; ++i) {
        const QString message = sell_milk(1);
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Нет связи с главным ПК.\nПродажа на сумму "
                                              "100 ₽")))
            << message.toStdString();
        EXPECT_TRUE(m_desk.receipt().empty());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 0);
    EXPECT_EQ(sale_outbox().queued_count(), 3);
    EXPECT_DOUBLE_EQ(stock_shown(), 7);
    EXPECT_TRUE(m_sender.offline());
    EXPECT_EQ(main_pc_line(m_sender.queued(), m_sender.offline(), m_sender.sending()),
              QStringLiteral("Нет связи с главным ПК · в очереди 3"));
    // A try while it is still away keeps them all.
    m_sender.send_now();
    EXPECT_EQ(sale_outbox().queued_count(), 3);

    int back = 0;
    QObject::connect(&m_sender, &OutboxSender::back_online, [&back] { ++back; });
    come_back();
    m_sender.send_now();
    EXPECT_EQ(sale_outbox().queued_count(), 0);
    EXPECT_FALSE(m_sender.offline());
    EXPECT_EQ(back, 1);
    EXPECT_EQ(main_pc_line(m_sender.queued(), m_sender.offline(), m_sender.sending()), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 3);
    // Each is booked on the moment it was made and remembers when the main PC stored it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE stored_at IS NOT NULL "
                    "AND created_at <= stored_at"),
              3);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", m_milk), 7);
    m_sender.send_now();
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 3);
}

TEST_F(OfflineTillTest, ASaleWhoseAnswerWasLostIsStoredOnce) {
    go_away();
    sell_milk(2);
    ASSERT_EQ(sale_outbox().queued_count(), 1);
    // The main PC had taken that very request; only its answer never came back.
    come_back();
    {
        const DirectCalls direct;
        SalesApi(*get_api()).create_sale(sale_outbox().queued(1).front().payload);
    }
    ASSERT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    m_sender.send_now();
    EXPECT_EQ(sale_outbox().queued_count(), 0);
    EXPECT_EQ(sale_outbox().refused_count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", m_milk), 8);
}

TEST_F(OfflineTillTest, ARefusedSaleWaitsWithItsMessageUntilSentAgainOrDeleted) {
    go_away();
    sell_milk(4);
    sell_milk(5);
    // Meanwhile the main PC sold most of the milk itself.
    db().run("UPDATE products SET stock = 4 WHERE id = ?", m_milk);
    come_back();
    m_sender.send_now();
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    ASSERT_EQ(sale_outbox().refused().size(), 1u);
    EXPECT_EQ(m_sender.refused(), 1);
    EXPECT_EQ(sale_outbox().queued_count(), 0);

    KeptSalesDialog dialog(m_sender);
    ASSERT_EQ(dialog.list()->count(), 1);
    const QString shown = dialog.list()->item(0)->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("500 ₽ · Молоко × 5")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Недостаточно «Молоко» на складе")))
        << shown.toStdString();

    // Stock booked in: sent again, it goes through.
    db().run("UPDATE products SET stock = 5 WHERE id = ?", m_milk);
    dialog.send_again_clicked();
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 2);
    EXPECT_EQ(dialog.list()->count(), 0);
    EXPECT_EQ(m_sender.refused(), 0);

    // One that can never go: deleted after the question.
    go_away();
    sell_milk(9);
    come_back();
    m_sender.send_now();
    ASSERT_EQ(dialog.list()->count(), 1);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    dialog.delete_clicked();
    EXPECT_EQ(dialog.list()->count(), 1);
    prompts.answer(StandardButton::Yes);
    dialog.delete_clicked();
    EXPECT_EQ(dialog.list()->count(), 0);
    EXPECT_EQ(sale_outbox().refused_count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 2);
}

TEST_F(OfflineTillTest, WhatOnlyTheMainPcCanDoSaysSo) {
    go_away();
    m_desk.add_product(QString::number(m_milk));
    {
        ScriptedPrompts prompts;
        prompts.answer(StandardButton::Ok);
        m_desk.sell_on_credit();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages().front().text,
                  QStringLiteral("Не удалось загрузить клиентов:\nНет связи с главным ПК. Продажа "
                                 "в долг возможна только при связи с ним."));
    }
    EXPECT_EQ(sale_outbox().queued_count(), 0);
    EXPECT_EQ(m_desk.receipt().items.size(), 1u);

    ShiftController shift(ShiftHooks{});
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    shift.toggle();
    bool said = false;
    for (const MessageRequest& m : prompts.messages()) {
        said = said || m.text.contains(QStringLiteral(
                           "Нет связи с главным ПК. Смену можно открыть только при связи с ним."));
    }
    EXPECT_TRUE(said);
}

// The workstation's sender dies (SIGKILL) while it sends what it kept; started again, it sends
// the rest, and every sale is on the main PC once.
TEST_F(OfflineTillTest, AWorkstationKilledWhileSendingLosesAndDoublesNothing) {
    constexpr int kSales = 400;
    db().run("UPDATE products SET stock = 100000 WHERE id = ?", m_milk);
    {
        SaleOutbox& outbox = sale_outbox();
        for (int i = 0; i < kSales; ++i) {
            const std::string id = "kept-" + std::to_string(i);
            outbox.put({.request_id = id,
                        .made_at = "2027-01-03 09:00:00",
                        .payload = {{"items", Json::array({{{"product_id", m_milk}, {"qty", 1}}})},
                                    {"account_id", m_cash},
                                    {"request_id", id}}});
        }
    }
    const std::string path = sale_outbox_path().string();
    const char* argv[] = {VENDELLO_OUTBOX_DRAINER, path.c_str(), m_url.c_str(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, VENDELLO_OUTBOX_DRAINER, nullptr, nullptr,
                          const_cast<char* const*>(argv), environ),
              0);
    ASSERT_GT(child, 0);
    // Watched through a connection of its own while the server writes through its one.
    backend::Database watch = backend::connect(backend::db_path());
    std::int64_t stored = 0;
    for (int i = 0; i < 20000 && stored < kSales / 4; ++i) {
        usleep(500);
        stored = watch.scalar_int("SELECT COUNT(*) FROM sales").value_or(0);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    stored = count("SELECT COUNT(*) FROM sales");
    ASSERT_LT(stored, kSales) << "the workstation finished before it was killed";

    // Started again.
    SaleOutbox outbox(path);
    EXPECT_GE(outbox.queued_count(), kSales - stored);
    ApiClient client(m_url, 5, "");
    const DirectCalls direct;
    const DrainOutcome outcome = drain_outbox(outbox, client, kSales);
    EXPECT_FALSE(outcome.unreachable);
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(outbox.queued_count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), kSales);
    EXPECT_EQ(db().scalar_real("SELECT stock FROM products WHERE id = ?", m_milk), 100000 - kSales);
}

}  // namespace
}  // namespace vendello::test
