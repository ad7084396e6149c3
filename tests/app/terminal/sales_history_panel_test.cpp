// The "Продажи" page against a real server: the cards hold the period's figures, the list its
// newest sales with the next ones on "Показать ещё"; the search, the delete button, and what the
// page asks the server for each period.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <set>

#include "app/api/app_events.h"
#include "app/api/product_cache.h"
#include "app/served_app_test.h"
#include "app/terminal/sales_history_panel.h"
#include "app/ui/details_dialog.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Widgets of type T at any depth under root whose style class equals the given one exactly. Rows,
// badges and buttons have no object name of their own in these tests, so this is how they are
// found. The order is that of findChildren, not of the screen; tests that care about order use
// collect_rows.
template <class T = QWidget>
std::vector<T*> of_class(const QWidget& root, const char* style) {
    std::vector<T*> out;
    for (T* widget : root.findChildren<T*>()) {
        if (style_class(widget) == QLatin1String(style)) {
            out.push_back(widget);
        }
    }
    return out;
}

// Rows found by walking the layouts, so in the order they are laid out.
void collect_rows(QLayout* layout, std::vector<std::int64_t>& ids) {
    // Depth-first, item by item, which gives the order from top to bottom that the tests compare
    // with newest-first ids.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            // A row is a leaf of this walk: its id is taken from the "sale_id" property and its
            // own layout is not entered.
            if (style_class(widget) == QLatin1String("opsRowInner")) {
                ids.push_back(widget->property("sale_id").toLongLong());
            } else if (widget->layout()) {
                collect_rows(widget->layout(), ids);
            }
        } else if (item->layout()) {
            // Nested layouts are entered like widgets that have a layout. An item that is neither,
            // such as a spacer, adds nothing.
            collect_rows(item->layout(), ids);
        }
    }
}

// The rows on the page, top to bottom, as sale ids. Old rows go at the next turn of the event
// loop; they are let go first.
std::vector<std::int64_t> shown_sale_ids(const SalesHistoryPanel& page) {
    // A long list is drawn over a few turns of the event loop.
    while (page.drawing()) {
        // Looking before drawing() turns false would see only part of a long list.
        QCoreApplication::processEvents();
    }
    // processEvents leaves deleteLater deletions pending, so they are delivered by hand. Otherwise
    // rows already replaced could still be counted, and the QPointer check in the paging test
    // could pass on a row that is about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::int64_t> ids;
    // The host and its layout must exist: a renamed "salesListHost" ends in a null dereference
    // here, not in a failed expectation.
    collect_rows(page.findChild<QWidget*>(QStringLiteral("salesListHost"))->layout(), ids);
    return ids;
}

// Text of the label with this object name. The label must exist, as the result of findChild is
// used without a check.
QString text_of(const QWidget& page, const char* name) {
    return page.findChild<QLabel*>(QLatin1String(name))->text();
}

class SalesHistoryPanelTest : public ServedAppTest {
protected:
    SalesHistoryPanelTest() {
        // One product with easy figures: each cable sells for 250 and costs 100, so it brings 150
        // before discount. The stock of 10 is the base for the stock check in the delete test.
        db().run(
            "INSERT INTO products (sku, name, purchase_price, sale_price, stock) "
            "VALUES ('K-1', 'Кабель', 100, 250, 10)");
        m_product = db().last_insert_id();
    }
    ~SalesHistoryPanelTest() override {
        // The server is stopped before the cache is reloaded. The cache is reached through a
        // function and is not a member, so it outlives this fixture.
        stop_server();
        product_cache().reload_now();
    }

    // A sale of `qty` cables stored `minutes_ago` before the test's now.
    std::int64_t stored_sale(int minutes_ago, double qty, double discount = 0) {
        // Counted back from m_now, not from the clock at each call, so the gaps between sales are
        // exact however long filling takes.
        const QString at =
            m_now.addSecs(-60LL * minutes_ago).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The discount comes off both total and profit: qty 1 with discount 30 gives total 220 and
        // profit 120; qty 3 without discount gives 750 and 450.
        const double total = 250 * qty - discount;
        db().run(
            "INSERT INTO sales (total, discount, profit, channel, payment_type, status, "
            "created_at, paid_amount, returned_amount) "
            "VALUES (?, ?, ?, 'Касса · Наличные', 'cash', 'completed', ?, 0, 0)",
            total, discount, total - 100 * qty, at.toStdString());
        const std::int64_t id = db().last_insert_id();
        // The line that deleting the sale gives back to stock. Nothing here lowers products.stock,
        // so the stock stays at 10 until a delete raises it.
        db().run(
            "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
            "VALUES (?, ?, 'Кабель', ?, 250, 100)",
            id, m_product, qty);
        // Kept as stored, "yyyy-MM-dd HH:mm:ss", so tests can cut the day or the minute out of it
        // by position.
        m_created_at[id] = at;
        return id;
    }
    // 260 sales over the last two days, ten minutes apart, and two from 40 days ago that no
    // month takes in. Newest first.
    std::vector<std::int64_t> fill_month() {
        // One transaction around the 524 inserts, two for each of the 262 sales, instead of a
        // commit for each.
        db().run("BEGIN");
        std::vector<std::int64_t> ids;
        // The last one, i = 259, is 2591 minutes old, a little over 43 hours. Quantities run 1, 2,
        // 3 and every seventh sale has a discount of 30, so the totals differ.
        for (int i = 0; i < 260; ++i) {
            ids.push_back(stored_sale(1 + i * 10, 1 + i % 3, i % 7 == 0 ? 30 : 0));
        }
        // These two ids are not returned, but stored_sale still puts them in m_created_at. Code
        // that walks that map has to leave them out.
        stored_sale(40 * 24 * 60, 1);
        stored_sale(40 * 24 * 60 + 5, 2);
        db().run("COMMIT");
        return ids;
    }
    double stock() {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", m_product).value();
    }

    std::int64_t m_product = 0;
    // Taken once for each test, when the fixture is built.
    QDateTime m_now = QDateTime::currentDateTime();
    std::map<std::int64_t, QString> m_created_at;
};

TEST_F(SalesHistoryPanelTest, CardsHoldThePeriodAndMoreAppendsTheNextPage) {
    const std::vector<std::int64_t> month = fill_month();
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.resize(1280, 900);
    page.refresh();

    const backend::SaleSummaryOut summary = [] {
        const DirectCalls checking;
        return SalesApi(*get_api())
            .sales_summary(
                sales_period_bounds(SalesPeriod::month, QDateTime::currentDateTime(), {}, {}));
    }();
    ASSERT_EQ(summary.count, 260);
    EXPECT_EQ(text_of(page, "salesCountValue"), QStringLiteral("260"));
    EXPECT_EQ(text_of(page, "salesRevenueValue"), signed_money_text(summary.revenue));
    EXPECT_EQ(text_of(page, "salesAverageValue"), signed_money_text(summary.average));
    EXPECT_EQ(text_of(page, "salesProfitValue"), signed_money_text(summary.profit));
    EXPECT_EQ(text_of(page, "salesListHeading"), QStringLiteral("Продажи (за месяц)"));

    const std::vector<std::int64_t> first_page(month.begin(), month.begin() + 250);
    EXPECT_EQ(shown_sale_ids(page), first_page);
    auto* more = page.findChild<QPushButton*>(QStringLiteral("salesMoreBtn"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isHidden());
    EXPECT_EQ(style_class(more), QStringLiteral("secondaryBtn"));

    QPointer<QWidget> first_row;
    for (QWidget* row : of_class(page, "opsRowInner")) {
        if (row->property("sale_id").toLongLong() == month.front()) {
            first_row = row;
        }
    }
    ASSERT_FALSE(first_row.isNull());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(shown_sale_ids(page), month);
    EXPECT_EQ(page.loaded_sales().size(), 260u);
    // Appended: the rows already there stay.
    EXPECT_FALSE(first_row.isNull());
    EXPECT_TRUE(more->isHidden());
    // One group per day; its badge counts its rows.
    std::set<QString> days;
    for (const auto& [id, at] : m_created_at) {
        if (std::find(month.begin(), month.end(), id) != month.end()) {
            days.insert(at.left(10));
        }
    }
    const auto groups = of_class<QFrame>(page, "opsGroupCard");
    EXPECT_EQ(groups.size(), days.size());
    int counted = 0;
    for (QFrame* group : groups) {
        const auto badge = of_class<QLabel>(*group, "opsCountBadge");
        ASSERT_EQ(badge.size(), 1u);
        const int rows = static_cast<int>(of_class(*group, "opsRowInner").size());
        EXPECT_EQ(badge.front()->text(), sales_count_text(rows));
        counted += rows;
    }
    EXPECT_EQ(counted, 260);
}

TEST_F(SalesHistoryPanelTest, SearchFiltersTheLoadedSalesByTime) {
    const std::vector<std::int64_t> month = fill_month();
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.refresh();
    // Characters 11 to 15 are the hour and minute: "14:05" out of "2026-03-15 14:05:00".
    const QString minute = m_created_at[month.front()].mid(11, 5);
    std::vector<std::int64_t> expected;
    // Only the first 250 are loaded, so a match among the last ten would not be expected. Sales
    // ten minutes apart meet the same clock time again after 144 steps, so sales 0 and 144
    // normally both match.
    for (std::size_t i = 0; i < 250; ++i) {
        if (m_created_at[month[i]].mid(11, 5) == minute) {
            expected.push_back(month[i]);
        }
    }
    ASSERT_GE(expected.size(), 1u);
    page.findChild<QLineEdit*>(QStringLiteral("salesSearch"))->setText(minute);
    // Applied directly, so the test does not depend on when the page reacts to typing.
    page.apply_search();
    EXPECT_EQ(shown_sale_ids(page), expected);
    page.findChild<QLineEdit*>(QStringLiteral("salesSearch"))->setText(QStringLiteral("блендер"));
    page.apply_search();
    EXPECT_TRUE(shown_sale_ids(page).empty());
    EXPECT_EQ(text_of(page, "salesListMessage"),
              QStringLiteral("Пока нет продаж за выбранный период."));
    // The cards keep the period's figures.
    EXPECT_EQ(text_of(page, "salesCountValue"), QStringLiteral("260"));
}

TEST_F(SalesHistoryPanelTest, DeleteGivesStockBackAnnouncesItAndReloads) {
    const std::int64_t kept = stored_sale(30, 1);
    // Newer than the kept sale, so it is listed first. Its quantity of 3 is what the stock must
    // get back.
    const std::int64_t gone = stored_sale(5, 3);
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.refresh();
    ASSERT_EQ(shown_sale_ids(page), (std::vector<std::int64_t>{gone, kept}));

    // The answer has to be queued before the click, because the click asks for confirmation before
    // it returns.
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    QSignalSpy products_changed(&app_events(), &AppEvents::products_changed);
    QPushButton* remove = nullptr;
    for (QWidget* row : of_class(page, "opsRowInner")) {
        if (row->property("sale_id").toLongLong() == gone) {
            // The button is looked for inside the row of this sale, since other rows have one too.
            // front() needs at least one match.
            remove = of_class<QPushButton>(*row, "whActDanger").front();
        }
    }
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Удалить продажу #%1").arg(gone));
    QTest::mouseClick(remove, Qt::LeftButton);

    // Exactly one message: the confirmation, with no error after it.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удалить продажу"));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Удалить продажу #%1? Остатки будут возвращены на склад.").arg(gone));
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales WHERE id = ?", gone), 0);
    // 10 in stock plus the 3 from the deleted sale.
    EXPECT_EQ(stock(), 13);
    EXPECT_EQ(products_changed.count(), 1);
    EXPECT_EQ(shown_sale_ids(page), std::vector<std::int64_t>{kept});
    EXPECT_EQ(text_of(page, "salesCountValue"), QStringLiteral("1"));
}

TEST_F(SalesHistoryPanelTest, APressOnARowOpensTheSalesDetails) {
    const std::int64_t id = stored_sale(5, 3, 50);
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.refresh();
    ASSERT_EQ(shown_sale_ids(page), std::vector<std::int64_t>{id});
    QWidget* row = of_class(page, "opsRowInner").front();

    ScriptedDialogs dialogs;
    QStringList texts;
    dialogs.then([&texts](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<DetailsDialog*>(&dialog), nullptr);
        texts << dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(row->findChild<QLabel*>(), Qt::LeftButton);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front(), QStringLiteral("Продажа #%1").arg(id));
    for (const char* part :
         {"Касса · Наличные", "700 ₽", "50 ₽", "Состав", "• Кабель × 3 — 750 ₽"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(part))) << part << "\n"
                                                             << texts.join('|').toStdString();
    }
}

TEST_F(SalesHistoryPanelTest, RefusedDeleteIsShownAndChangesNothing) {
    const std::int64_t paid = stored_sale(5, 1);
    // With 100 already returned, the server refuses to delete this sale.
    db().run("UPDATE sales SET returned_amount = 100 WHERE id = ?", paid);
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.refresh();
    ScriptedPrompts prompts;
    // Answering No ends the first call after one message. The second call takes Yes for the
    // question and Ok for the error, which makes three, with the error at index 2.
    prompts.answer(StandardButton::No);
    page.delete_sale(paid);
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    page.delete_sale(paid);
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[2].title, QStringLiteral("Продажи"));
    EXPECT_TRUE(prompts.messages()[2].text.startsWith(QStringLiteral("Не удалось удалить:\n")))
        << prompts.messages()[2].text.toStdString();
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM sales WHERE id = ?", paid), 1);
    EXPECT_EQ(shown_sale_ids(page), std::vector<std::int64_t>{paid});
}

// What the page asks for, against a stand-in server.
class SalesHistoryRequestsTest : public AppTest {
protected:
    SalesHistoryRequestsTest() {
        // An empty but valid answer to both requests, so the page loads without sales unless a
        // test replaces a reply.
        m_server.reply("GET /api/sales/summary",
                       {200, R"({"count":0,"revenue":0,"average":0,"profit":0})"});
        m_server.reply("GET /api/sales", {200, "[]"});
        use_api(m_server.url());
    }
    std::string last_query(const char* name) const {
        const std::vector<SeenRequest> seen = m_server.seen();
        // Newest request first. The path is compared whole, so requests for the summary are passed
        // over. "(none)" means the list was asked for without this parameter, "(no request)" that
        // it was not asked for at all.
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (it->path == "/api/sales") {
                const auto found = it->query.find(name);
                return found == it->query.end() ? "(none)" : found->second;
            }
        }
        return "(no request)";
    }
    RecordingServer m_server;
};

TEST_F(SalesHistoryRequestsTest, IntervalIsAskedForOnlyWhenShownAndInOrder) {
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.findChild<QPushButton*>(QStringLiteral("salesPeriodInterval"))->click();
    EXPECT_EQ(page.period(), SalesPeriod::interval);
    auto fields = page.findChildren<IntervalDateEdit*>();
    ASSERT_EQ(fields.size(), 2u);
    // Told apart only by their order among the page's children: start first, end second.
    IntervalDateEdit* from = fields[0];
    IntervalDateEdit* to = fields[1];
    // Thirteen days back plus today makes 14 days, both ends included.
    EXPECT_EQ(from->date(), QDate::currentDate().addDays(-13));
    EXPECT_EQ(to->date(), QDate::currentDate());
    // Taken after the switch to the interval, so only requests caused by editing the dates would
    // raise it.
    const int asked = m_server.count("GET", "/api/sales");

    // Deliberately the wrong way round. The hint repeats the dates as entered and nothing is sent;
    // they are swapped only when the show button is pressed.
    from->setDate(QDate(2026, 3, 14));
    to->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(text_of(page, "salesPeriodHint"), QStringLiteral("С 14.03.2026 по 01.03.2026"));
    EXPECT_EQ(m_server.count("GET", "/api/sales"), asked);

    page.findChild<QPushButton*>(QStringLiteral("salesShowBtn"))->click();
    EXPECT_EQ(from->date(), QDate(2026, 3, 1));
    EXPECT_EQ(to->date(), QDate(2026, 3, 14));
    EXPECT_EQ(last_query("date_from"), "2026-03-01");
    EXPECT_EQ(last_query("date_to"), "2026-03-14");
    EXPECT_EQ(last_query("limit"), "250");
    EXPECT_EQ(text_of(page, "salesListHeading"),
              QStringLiteral("Продажи (с 01.03.2026 по 14.03.2026)"));
    EXPECT_EQ(text_of(page, "salesListMessage"),
              QStringLiteral("Пока нет продаж за выбранный период."));

    page.findChild<QPushButton*>(QStringLiteral("salesPeriodDay"))->click();
    // The day period starts at 21:00 of the day before, not at midnight, and has no end, so
    // date_to is left out of the query.
    const QString day_start = QDateTime(QDate::currentDate().addDays(-1), QTime(21, 0))
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(last_query("date_from"), day_start.toStdString());
    EXPECT_EQ(last_query("date_to"), "(none)");
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("salesIntervalRow"))->isHidden());
    const auto chips = of_class<QPushButton>(page, "periodChip");
    ASSERT_EQ(chips.size(), 5u);
    // Exactly one of the five chips is active, so choosing the day also clears the interval chip.
    for (QPushButton* chip : chips) {
        EXPECT_EQ(chip->property("active").toString() == QLatin1String("true"),
                  chip->text() == QStringLiteral("День"))
            << chip->text().toStdString();
    }
}

TEST_F(SalesHistoryRequestsTest, LoadErrorIsShownInTheList) {
    // Only the summary fails; the list still answers with an empty array. One failed request is
    // enough for the error to take the place of the usual empty-list text.
    m_server.reply("GET /api/sales/summary", {500, R"({"detail":"Internal Server Error"})"});
    SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
    page.refresh();
    EXPECT_TRUE(text_of(page, "salesListMessage").startsWith(QStringLiteral("Ошибка загрузки: ")))
        << text_of(page, "salesListMessage").toStdString();
    EXPECT_EQ(text_of(page, "salesCountValue"), QStringLiteral("0"));
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("salesMoreBtn"))->isHidden());
}

}  // namespace
}  // namespace vendello::test
