#include "screens_offline.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/outbox_sender.h"
#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/api/sale_outbox.h"
#include "app/terminal/cash_desk.h"
#include "app/ui/prompts.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/db/sqlite_db.h"
#include "screen_timing.h"

namespace app = vendello::app;
namespace backend = vendello::backend;

namespace vendello::bench {

namespace {

enum Phase { kept_sale = 900, kept_beside_many, scan_beside_many, drain };

// The cashier reads the message and prints nothing.
class CashierAnswers : public app::PromptResponder {
public:
    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        return request.form == app::MessageRequest::Form::confirm ? app::StandardButton::No
                                                                  : request.ok_result;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> open_file(QWidget*, const app::FileRequest&) override {
        return std::nullopt;
    }
};

struct Goods {
    std::int64_t product = 0;
    std::int64_t account = 0;
};

Goods plentiful_goods(const std::filesystem::path& database) {
    auto db = backend::Database::open(database);
    const auto product = db.scalar_int(
        "SELECT id FROM products WHERE is_service = 0 AND is_active = 1 AND stock >= 5 "
        "ORDER BY stock DESC LIMIT 1");
    const auto account = db.scalar_int("SELECT id FROM accounts ORDER BY balance DESC LIMIT 1");
    if (!product || !account) {
        fail("the shop has no product in stock or no account");
    }
    // Enough for every sale below, so none is refused for want of stock.
    db.run("UPDATE products SET stock = stock + 20000 WHERE id = ?", *product);
    return {*product, *account};
}

// The longest of `times` cash sales, each from the scan to the till ready for the next.
Row worst_sale(UiWatchdog& watchdog, int phase, app::CashDesk& desk, const Goods& goods,
               int times) {
    Row worst;
    for (int i = 0; i < times; ++i) {
        desk.add_product(QString::number(goods.product));
        const Row row = timed(watchdog, phase, [&desk, &goods] {
            desk.sell(goods.account, QStringLiteral("Касса"));
            while (!desk.receipt().empty() || desk.busy()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        });
        worst.ms = std::max(worst.ms, row.ms);
        worst.stall = std::max(worst.stall, row.stall);
    }
    return worst;
}

}  // namespace

void measure_offline_till(UiWatchdog& watchdog, Targets& targets,
                          const std::filesystem::path& shop_copy, app::PromptResponder& after) {
    const Goods goods = plentiful_goods(shop_copy);
    const std::shared_ptr<app::ApiClient> main_pc = app::get_api();
    const std::string url = main_pc->base_url();
    backend::save_app_config({{"network_mode", "client"},
                              {"server_host", "127.0.0.1"},
                              {"api_port", std::stoi(url.substr(url.rfind(':') + 1))}});
    CashierAnswers answers;
    app::set_prompt_responder(&answers);
    app::CashDesk desk(app::CashDeskHooks{
        .shift_open = [] { return true; },
        .find_product =
            [](const QString& id) {
                return app::find_product(app::product_cache().products(), id);
            },
    });
    app::OutboxSender sender;
    QObject::connect(&desk, &app::CashDesk::sale_kept, &sender,
                     &app::OutboxSender::note_unreachable);

    // Nothing listens where the workstation connects.
    app::set_api(std::make_shared<app::ApiClient>("http://127.0.0.1:9", 3, ""));
    const Row kept = worst_sale(watchdog, kept_sale, desk, goods, 20);
    progress("offline sale kept", kept.ms);
    targets.check(kept.ms < 60 && kept.stall < 100,
                  format("offline cash sale kept until the next scan, worst of 20 < 60 ms: %.0f ms",
                         kept.ms) +
                      stall_text(kept));

    app::SaleOutbox& outbox = app::sale_outbox();
    for (int i = 0; i < 10000; ++i) {
        const std::string id = "bench-kept-" + std::to_string(i);
        outbox.put({.request_id = id,
                    .made_at = "2027-01-03 09:00:00",
                    .payload = {{"items", {{{"product_id", goods.product}, {"qty", 1}}}},
                                {"account_id", goods.account},
                                {"request_id", id}},
                    .title = "Товар × 1",
                    .total = 1});
    }
    const Row beside = worst_sale(watchdog, kept_beside_many, desk, goods, 10);
    const Row scan = timed(watchdog, scan_beside_many,
                           [&desk, &goods] { desk.add_product(QString::number(goods.product)); });
    desk.clear();
    targets.check(beside.ms < 60 && scan.ms < 20,
                  format("with 10,000 sales waiting: a sale kept < 60 ms: %.0f ms", beside.ms) +
                      format(", a scan %.1f ms", scan.ms));

    // The main PC is back: the first thousand of them go.
    for (const app::OutboxSale& sale : outbox.queued(20000)) {
        if (sale.request_id.rfind("bench-kept-", 0) == 0 &&
            std::stoi(sale.request_id.substr(11)) >= 1000) {
            outbox.remove(sale.id);
        }
    }
    const int waiting = outbox.queued_count();
    app::set_api(main_pc);
    const Row drained = timed(watchdog, drain, [&sender] {
        sender.send_now();
        while (sender.queued() > 0 && !sender.offline()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    });
    progress("kept sales sent", drained.ms);
    targets.check(
        drained.ms < 20000 && outbox.queued_count() == 0 && outbox.refused_count() == 0,
        format("%.0f kept sales sent to the main PC < 20 s: ", static_cast<double>(waiting)) +
            format("%.0f ms", drained.ms) + stall_text(drained));

    backend::save_app_config({{"network_mode", "standalone"}});
    app::set_prompt_responder(&after);
}

}  // namespace vendello::bench
