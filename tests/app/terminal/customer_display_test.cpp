// The buyer's screen follows the till: the window and the main PC's feed show the receipt as it
// is rung up, the thanks after a sale, and nothing the buyer should not see.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <httplib.h>

#include "app/api/product_cache.h"
#include "app/api/product_lookup.h"
#include "app/api/settings_model.h"
#include "app/orders/board_test_support.h"
#include "app/served_app_test.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/customer_display.h"
#include "app/terminal/customer_display_feed.h"
#include "app/terminal/customer_display_window.h"
#include "backend/sales/shift_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class CustomerDisplayTest : public ServedAppTest {
protected:
    ~CustomerDisplayTest() override {
        m_display.reset();
        m_desk.reset();
        stop_server();
        product_cache().reload_now();
    }

    QString product(const std::string& name, double price, double purchase) {
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock, unit) "
            "VALUES (?, ?, ?, ?, 100, 'шт')",
            "SKU-" + name, name, purchase, price);
        return QString::number(db().last_insert_id());
    }
    void start_till() {
        product_cache().reload_now();
        service().shifts().open_shift();
        CashDeskHooks hooks;
        hooks.shift_open = [] { return true; };
        hooks.find_product = [](const QString& id) {
            return find_product(product_cache().products(), id);
        };
        m_desk = std::make_unique<CashDesk>(std::move(hooks));
        m_display = std::make_unique<CustomerDisplayController>(m_desk.get());
    }
    // The feed as the display's web page reads it, after the till's quiet time.
    std::string feed_text() {
        QTest::qWait(CustomerDisplayFeed::kPublishDelayMs + 60);
        call_runner().wait_for_calls();
        httplib::Client http("127.0.0.1", m_server->port());
        auto res = http.Get("/api/display/1");
        EXPECT_TRUE(res && res->status == 200);
        return res ? res->body : std::string();
    }
    nlohmann::json feed() { return nlohmann::json::parse(feed_text())["display"]; }
    QString label(const char* name) {
        auto* found = m_display->window()->findChild<QLabel*>(QLatin1String(name));
        return found && found->isVisibleTo(m_display->window()) ? found->text() : QString("—");
    }
    QStringList line_texts() {
        QStringList out;
        for (auto* frame : m_display->window()->findChildren<QFrame*>()) {
            if (frame->property("styleClass").toString() != "customerLine" ||
                !frame->isVisibleTo(m_display->window())) {
                continue;
            }
            QStringList parts;
            for (auto* text : frame->findChildren<QLabel*>()) {
                parts << text->text();
            }
            out << parts.join(" | ");
        }
        return out;
    }

    std::unique_ptr<CashDesk> m_desk;
    std::unique_ptr<CustomerDisplayController> m_display;
};

TEST_F(CustomerDisplayTest, FollowsTheReceiptFromFirstScanToThanks) {
    ScriptedScreens screens({made_up_screen("Касса", {0, 0, 1360, 860}, true),
                             made_up_screen("Покупатель", {1360, 0, 1920, 1080}, false)});
    const QString tea = product("Чай", 150, 90);
    const QString bread = product("Хлеб", 45.5, 30);
    start_till();
    m_display->open();
    ASSERT_NE(m_display->window(), nullptr);
    EXPECT_EQ(m_display->window()->geometry(), QRect(1360, 0, 1920, 1080));
    EXPECT_EQ(m_display->window()->page_name(), "customerIdle");
    const auto cash = service().money().create_account({"Касса", "cash", 0}).id;

    const struct Step {
        const char* what;
        std::function<void()> act;
        QStringList lines;
        QString goods, discount, to_pay, received, change;
        double feed_to_pay;
    } steps[] = {
        {"first scan",
         [&] { m_desk->add_product(tea); },
         {"Чай | 1 × 150 ₽ | 150 ₽"},
         "150 ₽",
         "—",
         "150 ₽",
         "—",
         "—",
         150},
        {"same product and another",
         [&] {
             m_desk->add_product(tea);
             m_desk->add_product(bread);
         },
         {"Чай | 2 × 150 ₽ | 300 ₽", "Хлеб | 1 × 45,50 ₽ | 45,50 ₽"},
         "345,50 ₽",
         "—",
         "345,50 ₽",
         "—",
         "—",
         345.5},
        {"line removed",
         [&] { m_desk->remove_item(bread); },
         {"Чай | 2 × 150 ₽ | 300 ₽"},
         "300 ₽",
         "—",
         "300 ₽",
         "—",
         "—",
         300},
        {"discount",
         [&] { m_desk->set_discount(20); },
         {"Чай | 2 × 150 ₽ | 300 ₽"},
         "300 ₽",
         "20 ₽",
         "280 ₽",
         "—",
         "—",
         280},
        {"cash received",
         [&] { m_desk->set_received(500); },
         {"Чай | 2 × 150 ₽ | 300 ₽"},
         "300 ₽",
         "20 ₽",
         "280 ₽",
         "500 ₽",
         "220 ₽",
         280},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(m_display->window()->page_name(), "customerReceipt");
        EXPECT_EQ(line_texts(), step.lines);
        EXPECT_EQ(label("customerGoodsTotal"), step.goods);
        EXPECT_EQ(label("customerDiscount"), step.discount);
        EXPECT_EQ(label("customerToPay"), step.to_pay);
        EXPECT_EQ(label("customerReceived"), step.received);
        EXPECT_EQ(label("customerChange"), step.change);
        const auto published = feed();
        EXPECT_EQ(published["state"], "receipt");
        EXPECT_EQ(published["lines"].size(), static_cast<std::size_t>(step.lines.size()));
        EXPECT_DOUBLE_EQ(published["to_pay"].get<double>(), step.feed_to_pay);
    }
    EXPECT_DOUBLE_EQ(feed()["change"].get<double>(), 220);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    prompts.answer(StandardButton::No);
    m_desk->sell(cash, QStringLiteral("Касса"));
    ASSERT_TRUE(m_desk->receipt().empty());
    EXPECT_EQ(m_display->window()->page_name(), "customerThanks");
    EXPECT_EQ(label("customerThanksTotal"), "Итого: 280 ₽");
    EXPECT_EQ(feed()["state"], "thanks");
    EXPECT_DOUBLE_EQ(feed()["to_pay"].get<double>(), 280);

    // The next buyer's first scan ends the thanks at once.
    m_desk->add_product(bread);
    EXPECT_EQ(m_display->window()->page_name(), "customerReceipt");
    EXPECT_EQ(line_texts(), QStringList{"Хлеб | 1 × 45,50 ₽ | 45,50 ₽"});
}

TEST_F(CustomerDisplayTest, FeedHoldsNoCostClientOrPausedReceipt) {
    const QString cheese = product("Сыр", 800, 612.37);
    start_till();
    m_desk->add_product(cheese);
    const std::string text = feed_text();
    EXPECT_NE(text.find("Сыр"), std::string::npos);
    for (const char* hidden : {"612", "purchase", "cost", "profit", "client", "stock", "sku"}) {
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in " << text;
    }
    // A receipt put aside is the cashier's business: the display goes idle.
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    m_desk->pause();
    ASSERT_EQ(m_desk->paused_count(), 1);
    EXPECT_EQ(feed()["state"], "idle");
    EXPECT_TRUE(feed()["lines"].empty());
}

TEST_F(CustomerDisplayTest, RemembersItsWindowAndTurnsThePictures) {
    const QString dir = QString::fromStdString(this->dir().string());
    QStringList paths;
    for (const auto& [name, colour] : {std::pair{"a.png", Qt::red}, std::pair{"b.png", Qt::blue}}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(dir).filePath(name);
        ASSERT_TRUE(image.save(path));
        paths << path;
    }
    paths << QDir(dir).filePath("missing.png");
    nlohmann::json stored = nlohmann::json::array();
    for (const QString& path : paths) {
        stored.push_back(path.toStdString());
    }
    settings_model().set(kCustomerDisplayPicturesKey, stored.dump());
    start_till();
    EXPECT_EQ(m_display->window(), nullptr);

    m_display->toggle();
    ASSERT_NE(m_display->window(), nullptr);
    EXPECT_TRUE(customer_display_remembered_open());
    // Each till remembers its own: nothing of it goes to the main PC's shared settings.
    EXPECT_EQ(settings_model().value(kCustomerDisplayOpenKey), "");
    EXPECT_EQ(m_display->window()->picture_count(), 2);
    auto* picture = m_display->window()->findChild<QLabel*>("customerPicture");
    ASSERT_NE(picture, nullptr);
    const QRgb first = picture->pixmap().toImage().pixel(picture->pixmap().rect().center());
    m_display->window()->show_next_picture();
    EXPECT_NE(picture->pixmap().toImage().pixel(picture->pixmap().rect().center()), first);

    // Opened again at the next start; closing by the cashier is remembered too.
    m_display.reset();
    m_display = std::make_unique<CustomerDisplayController>(m_desk.get());
    ASSERT_NE(m_display->window(), nullptr);
    m_display->toggle();
    EXPECT_EQ(m_display->window(), nullptr);
    EXPECT_FALSE(customer_display_remembered_open());
}

}  // namespace
}  // namespace vendello::test
