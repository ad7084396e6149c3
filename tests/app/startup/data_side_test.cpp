#include <gtest/gtest.h>

#include "app/api/product_cache.h"
#include "app/app_test_support.h"
#include "app/startup/data_side.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/http/api_server.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class DataSideTest : public AppTest {
protected:
    DataSideOptions quick() const {
        DataSideOptions options;
        // The system picks a free port, so the local address is compared with server.base_url() or
        // by its prefix, never with a fixed number.
        options.port = 0;
        options.client_attempts = 2;
        options.local_attempts = 2;
        return options;
    }
};

TEST_F(DataSideTest, StandaloneStartsTheLocalServerAndTheClient) {
    backend::ApiServerOptions server_options;
    server_options.seed_demo = false;
    server_options.workers = 4;
    backend::ApiServer server(server_options);
    DataSide data(server, quick());
    data.boot();
    EXPECT_TRUE(server.is_running());
    EXPECT_TRUE(std::filesystem::exists(backend::db_path()));
    const auto api = get_api();
    EXPECT_EQ(api->base_url(), server.base_url());
    EXPECT_EQ(api->base_url().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(api->api_token().empty());
    const DirectCalls checking;
    EXPECT_TRUE(api->health().is_object());

    data.shutdown();
    EXPECT_FALSE(server.is_running());
    EXPECT_THROW(api->health(), ApiConnectionError);
}

TEST_F(DataSideTest, ServerModeCreatesTheKeyBeforeStarting) {
    backend::save_app_config(app::Json{{"network_mode", "server"}});
    backend::ApiServerOptions server_options;
    server_options.seed_demo = false;
    server_options.workers = 4;
    backend::ApiServer server(server_options);
    DataSide data(server, quick());
    data.boot();
    const std::string key = backend::get_api_token();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(get_api()->api_token(), key);
    EXPECT_EQ(get_api()->base_url().rfind("http://127.0.0.1:", 0), 0u);
    {
        const DirectCalls checking;
        EXPECT_TRUE(get_api()->health().is_object());
    }
    data.shutdown();
}

TEST_F(DataSideTest, WorkstationWithoutAddressOrAnswer) {
    backend::ApiServer unused;
    backend::save_app_config(app::Json{{"network_mode", "client"}});
    {
        // The inner block ends this DataSide before a second one is created on the same server.
        DataSide data(unused, quick());
        try {
            data.boot();
            // FAIL returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            FAIL() << "booted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Не указан IP главного компьютера");
        }
    }
    const int port = closed_port();
    backend::save_app_config(
        app::Json{{"network_mode", "client"}, {"server_host", "127.0.0.1"}, {"api_port", port}});
    DataSide data(unused, quick());
    try {
        data.boot();
        FAIL() << "booted";
    } catch (const std::exception& e) {
        // The text joins the address that was tried, the advice to the user and, after a blank
        // line, the error of the wait itself: "API не ответил", the same words wait_for_api throws
        // in the last test.
        EXPECT_EQ(
            std::string(e.what()),
            "Не удалось подключиться к главному ПК (http://127.0.0.1:" + std::to_string(port) +
                ").\nПроверьте IP, порт, ключ доступа и что главный компьютер "
                "включён.\n\nAPI не ответил");
    }
    EXPECT_FALSE(unused.is_running());
}

TEST_F(DataSideTest, WorkstationUsesTheMainPcWithItsKeyAndLoadsProducts) {
    RecordingServer main_pc;
    // The null category and the empty unit are deliberate: they have to come out as "Без
    // категории" and "шт".
    main_pc.reply("GET /api/products",
                  {200, R"([{"id":7,"name":"Чай","sku":"T-1","sale_price":120,"category":null,
                             "unit":"","stock":3.5,"is_service":false,"purchase_price":80,
                             "barcode":"4600"}])"});
    // Three rows give one category: " Напитки " is trimmed and merges with "Напитки", and the
    // empty name is dropped. "Все категории" is then put in front, which makes the two entries
    // expected below.
    main_pc.reply(
        "GET /api/categories",
        {200, R"([{"id":1,"name":" Напитки "},{"id":2,"name":"Напитки"},{"id":3,"name":""}])"});
    backend::save_app_config(app::Json{{"network_mode", "client"},
                                       {"server_host", "127.0.0.1"},
                                       {"api_port", main_pc.port()},
                                       {"api_token", "k-1"}});
    backend::ApiServer unused;
    DataSide data(unused, quick());
    data.boot();
    EXPECT_EQ(get_api()->base_url(), main_pc.url());
    EXPECT_EQ(main_pc.last().token, "k-1");
    EXPECT_FALSE(unused.is_running());

    ASSERT_EQ(cached_products().size(), 1u);
    const Product& tea = cached_products()[0];
    EXPECT_EQ(tea.id, "7");
    EXPECT_EQ(tea.category, "Без категории");
    EXPECT_EQ(tea.unit, "шт");
    EXPECT_DOUBLE_EQ(tea.price, 120);
    EXPECT_DOUBLE_EQ(tea.stock, 3.5);
    EXPECT_EQ(tea.barcode, "4600");
    EXPECT_EQ(cached_categories(), (QStringList{"Все категории", "Напитки"}));

    // A failed reload keeps what was loaded.
    main_pc.reply("GET /api/products", {500, "boom", "text/plain"});
    reload_products_from_api();
    EXPECT_EQ(cached_products().size(), 1u);
    data.shutdown();
}

TEST_F(DataSideTest, WaitingForTheApiGivesUp) {
    // The start-up runs it as a call runner's work; so does this test.
    const DirectCalls as_runner_work;
    ApiClient nobody("http://127.0.0.1:" + std::to_string(closed_port()), 1, "");
    try {
        wait_for_api(nobody, 3, std::chrono::milliseconds(1));
        FAIL() << "answered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "API не ответил");
    }
    RecordingServer server;
    ApiClient somebody(server.url(), 1, "");
    EXPECT_NO_THROW(wait_for_api(somebody, 1));
    EXPECT_EQ(server.count("GET", "/api/health"), 1);
}

}  // namespace
}  // namespace vendello::test
