/*
 * Exercises the call runner and the busy guard against a local recording server, with real Qt
 * widgets as call owners. A test points the API at its server, starts a call under an owner and a
 * key, and then checks which callback ran and what state the widgets are in. Where timing matters,
 * the server holds an answer back, so the test can act while the call is still out and release it
 * later. Draining the runner with `wait_for_calls` comes before checks that something did not
 * happen, since an answer still on its way would make them pass too early.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <set>

#include "app/api/busy_guard.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/sales_api.h"
#include "app/async_calls.h"

namespace vendello::test {
namespace {

using app::ApiCall;
using app::ApiClient;
using app::call_runner;
using app::Json;

// GET /api/sales?limit=N answers [N]; the limits in `held` wait for the test to let them go.
void serve_limits(RecordingServer& server, HeldAnswers& held, std::set<std::string> held_limits) {
    // The handler runs after this function has returned, so it keeps its own copy of the set.
    // `held` is only referenced and must stay alive while requests can still arrive.
    server.on("GET /api/sales", [&held, held_limits](const SeenRequest& seen) {
        // The result of `find` is used unchecked, so every request to this route must carry
        // `limit`, as `sales_answer` does.
        const std::string limit = seen.query.find("limit")->second;
        if (held_limits.count(limit) > 0) {
            held.wait();
        }
        return CannedResponse{200, "[" + limit + "]"};
    });
}

// The sales list as raw JSON, so that the stand-in can answer each call with its own limit.
Json sales_answer(ApiClient& api, int limit) {
    return api.call("GET", "/api/sales", {{"limit", std::to_string(limit)}}, std::nullopt,
                    ApiClient::ErrorStyle::status);
}

// `work` copies the limit because it may run after this function returns. `answers` is held by
// reference, so the caller's vector must outlive the call. With limit 2 the server sends `[2]`,
// and that array is what gets appended.
ApiCall<Json> sales_call(int limit, std::vector<Json>& answers) {
    return {.work = [limit](ApiClient& api) { return sales_answer(api, limit); },
            .done = [&answers](Json answer) { answers.push_back(std::move(answer)); }};
}

class CallRunnerTest : public AsyncCallTest {};

TEST_F(CallRunnerTest, NewerCallOfTheSameKeyDropsTheOlderAnswer) {
    RecordingServer server;
    use_api(server.url());
    HeldAnswers held;
    serve_limits(server, held, {"1"});
    QObject owner;
    std::vector<Json> answers;
    std::vector<Json> other_answers;

    call_runner().run(&owner, "load", sales_call(1, answers));
    // The first request must be parked at the server before the second call starts. This fixes the
    // order of events and makes the count of three requests below certain.
    ASSERT_TRUE(held.waiting(1));
    call_runner().run(&owner, "load", sales_call(2, answers));
    // Another key of the same owner is not replaced by either.
    call_runner().run(&owner, "other", sales_call(3, other_answers));
    // Both answers can arrive while limit 1 is still held, so this wait does not depend on opening
    // `held`.
    ASSERT_TRUE(wait_until([&] { return answers.size() == 1 && other_answers.size() == 1; }));
    EXPECT_EQ(answers[0], Json::array({2}));
    EXPECT_EQ(other_answers[0], Json::array({3}));
    EXPECT_FALSE(call_runner().busy(&owner, "load"));
    // Three calls started and two have answered. The replaced one still counts as out, although
    // its key is no longer busy.
    EXPECT_EQ(call_runner().calls_out(), 1);

    // The older answer arrives last and is dropped.
    held.open();
    call_runner().wait_for_calls();
    EXPECT_EQ(answers.size(), 1u);
    // Being replaced costs a call its answer, not its request: all three reached the server.
    EXPECT_EQ(server.count("GET", "/api/sales"), 3);
}

TEST_F(CallRunnerTest, OwnerDestroyedMidCallGetsNoAnswer) {
    RecordingServer server;
    use_api(server.url());
    HeldAnswers held;
    serve_limits(server, held, {"1"});
    auto owner = std::make_unique<QWidget>();
    // This button is a child of the owner and dies with it, while `outside` has no parent and
    // survives. Together they cover both fates of a widget listed in `busy`.
    auto* sell = new QPushButton("Продать", owner.get());
    auto outside = std::make_unique<QPushButton>("Отмена");
    bool answered = false;
    call_runner().run<Json>(owner.get(), "sale",
                            {.work = [](ApiClient& api) { return sales_answer(api, 1); },
                             .done = [&](Json) { answered = true; },
                             .failed = [&](const QString&) { answered = true; },
                             .busy = {sell, outside.get()}});
    // The widgets are already disabled when `run` returns, before any answer can exist.
    EXPECT_FALSE(sell->isEnabled());
    EXPECT_FALSE(outside->isEnabled());
    EXPECT_TRUE(call_runner().busy(owner.get(), "sale"));
    ASSERT_TRUE(held.waiting(1));

    // The answer is still held here, so the owner is gone before delivery. `sell` dangles from
    // this point and must not be touched again.
    owner.reset();  // the button inside goes with it
    held.open();
    call_runner().wait_for_calls();
    // Both callbacks set the flag, so this rules out a late failure as well as a late success.
    EXPECT_FALSE(answered);
    EXPECT_EQ(call_runner().calls_out(), 0);
    // A widget of the call that outlived the owner comes back.
    EXPECT_TRUE(outside->isEnabled());
}

TEST_F(CallRunnerTest, FailuresDeliverTheTextTheUserReads) {
    RecordingServer server;
    server.reply("POST /api/sales", {400, R"({"detail":"Недостаточно товара"})"});
    server.reply("POST /api/kits", {500, "Internal Server Error", "text/plain"});
    server.reply("POST /api/categories",
                 {400, R"({"detail":"UNIQUE constraint failed: categories.name"})"});
    const std::string nobody = "http://127.0.0.1:" + std::to_string(closed_port());
    // One row per kind of failure. An empty `client` leaves the call on the server given to
    // `use_api`. Typed results are reduced to their id as `Json`, so a single `run<Json>` fits
    // every row.
    struct Case {
        const char* name;
        std::function<Json(ApiClient&)> work;
        std::optional<app::ClientTarget> client;
        QString expected_start;
    };
    const std::vector<Case> cases{
        {"rule message",
         [](ApiClient& a) { return Json(app::SalesApi(a).create_sale(Json::object()).id); },
         {},
         "Недостаточно товара"},
        {"bare 500",
         [](ApiClient& a) { return Json(app::CatalogApi(a).create_kit(Json::object()).id); },
         {},
         "Внутренняя ошибка сервера"},
        {"SQLite text",
         [](ApiClient& a) { return Json(app::CatalogApi(a).create_category(Json::object()).id); },
         {},
         "Категория с таким названием уже есть"},
        {"refused connection", [](ApiClient& a) { return a.health(); },
         app::ClientTarget{nobody, "", 2}, QString::fromStdString("Нет связи с API " + nobody)},
        {"not the client's error",
         [](ApiClient&) -> Json { throw std::runtime_error("basic_string::_M_create"); },
         {},
         "Непредвиденная ошибка"},
    };
    use_api(server.url());
    // Both roads: worker threads and the tests' synchronous mode.
    for (const bool synchronous : {false, true}) {
        call_runner().set_synchronous(synchronous);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (synchronous ? " (synchronous)" : ""));
            // A fresh owner for each case keeps the repeated key "call" from tying one case to the
            // next.
            QObject owner;
            std::optional<QString> error;
            bool done = false;
            call_runner().run<Json>(&owner, "call",
                                    {.work = c.work,
                                     .done = [&](Json) { done = true; },
                                     .failed = [&](const QString& text) { error = text; },
                                     .client = c.client});
            call_runner().wait_for_calls();
            EXPECT_FALSE(done);
            // Stops the test before the next line would dereference an empty optional.
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->startsWith(c.expected_start)) << error->toStdString();
        }
    }
}

TEST_F(CallRunnerTest, SynchronousModeAnswersBeforeRunReturns) {
    RecordingServer server;
    use_api(server.url());
    call_runner().set_synchronous(true);
    QObject owner;
    std::vector<Json> answers;
    call_runner().run(&owner, "load", sales_call(4, answers));
    // There is no wait before this check: the answer must already have been delivered inside
    // `run`.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Json::object());  // the server's default answer
    EXPECT_EQ(call_runner().calls_out(), 0);
}

// A checkout form as a screen builds one: its button sends the sale through the runner.
class SaleForm : public QWidget {
public:
    SaleForm() {
        auto* layout = new QVBoxLayout(this);
        m_sell = new QPushButton(QStringLiteral("Продать"), this);
        m_sell->setObjectName(QStringLiteral("sellButton"));
        layout->addWidget(m_sell);
        // Passing `this` as the context object ends the connection when the form is destroyed.
        connect(m_sell, &QPushButton::clicked, this, [this] {
            // The key alone would not prevent a double sale, since a newer call with the same key
            // still sends its request. Listing the button in `busy` is what blocks the second
            // click.
            app::call_runner().run<backend::SaleOut>(
                this, QStringLiteral("sale"),
                {.work =
                     [](ApiClient& api) {
                         return app::SalesApi(api).create_sale(Json{{"items", Json::array()}});
                     },
                 .done = [this](backend::SaleOut sale) { sold.push_back(std::move(sale)); },
                 .busy = {m_sell}});
        });
    }
    QPushButton* sell() const { return m_sell; }
    std::vector<backend::SaleOut> sold;

private:
    QPushButton* m_sell;
};

TEST_F(CallRunnerTest, DoubleClickOnTheWriteButtonSendsOneSale) {
    RecordingServer server;
    use_api(server.url());
    HeldAnswers held;
    server.on("POST /api/sales", [&](const SeenRequest&) {
        held.wait();
        return CannedResponse{201, R"({"id":1})"};
    });
    SaleForm form;
    form.show();
    QPushButton* sell = form.findChild<QPushButton*>("sellButton");
    ASSERT_NE(sell, nullptr);

    QTest::mouseClick(sell, Qt::LeftButton);
    EXPECT_FALSE(sell->isEnabled());
    EXPECT_EQ(form.property("busy").toString(), "true");
    // Qt does not deliver mouse or key input to a disabled widget, so neither this click nor the
    // space key emits `clicked`.
    QTest::mouseClick(sell, Qt::LeftButton);
    QTest::keyClick(sell, Qt::Key_Space);
    ASSERT_TRUE(held.waiting(1));
    held.open();
    call_runner().wait_for_calls();

    EXPECT_EQ(server.count("POST", "/api/sales"), 1);
    ASSERT_EQ(form.sold.size(), 1u);
    EXPECT_EQ(form.sold[0].id, 1);
    EXPECT_TRUE(sell->isEnabled());
    EXPECT_EQ(form.property("busy").toString(), "false");

    // Once the answer is in, the next click is the next sale.
    QTest::mouseClick(sell, Qt::LeftButton);
    // `held` was opened earlier, so this second sale is answered without another release.
    call_runner().wait_for_calls();
    EXPECT_EQ(server.count("POST", "/api/sales"), 2);
}

TEST(BusyGuardTest, NestedGuardsRestoreWhatWasBeforeTheFirst) {
    QWidget owner;
    QPushButton sell("Продать", &owner);
    QPushButton locked("Оплатить", &owner);
    // Disabled before any guard exists, so the guard must leave it disabled rather than enable
    // everything it was given.
    locked.setEnabled(false);
    {
        app::BusyGuard first({&sell, &locked}, &owner);
        EXPECT_FALSE(sell.isEnabled());
        EXPECT_EQ(owner.cursor().shape(), Qt::BusyCursor);
        { app::BusyGuard second({&sell}, &owner); }
        // The first guard still holds the button and the owner.
        EXPECT_FALSE(sell.isEnabled());
        // The inner guard has ended, but the state is released only when the outermost one goes.
        EXPECT_EQ(owner.property("busy").toString(), "true");
    }
    EXPECT_TRUE(sell.isEnabled());
    EXPECT_FALSE(locked.isEnabled());
    EXPECT_EQ(owner.property("busy").toString(), "false");
    EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor);

    // An explicitly set cursor must come back as it was, not as the default arrow. The empty
    // widget list shows that the owner is marked even with nothing to disable.
    owner.setCursor(Qt::PointingHandCursor);
    {
        app::BusyGuard guard({}, &owner);
        EXPECT_EQ(owner.cursor().shape(), Qt::BusyCursor);
    }
    EXPECT_EQ(owner.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace vendello::test
