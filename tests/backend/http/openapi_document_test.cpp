// The published description of the API: held to the route table, exact about the records,
// open like /api/health and free of secrets.
#include <gtest/gtest.h>

#include <set>

#include "backend/config/board_token.h"
#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/http/http_frame.h"
#include "backend/http/openapi_document.h"
#include "backend/test_support.h"
#include "backend/wire/catalog_records.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class OpenApiDocumentTest : public test::ServerTest {
protected:
    nlohmann::json document() {
        auto res = http().Get("/api/openapi.json");
        EXPECT_TRUE(res && res->status == 200);
        return body_json(res);
    }
};

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

TEST_F(OpenApiDocumentTest, DescribesExactlyTheRoutesOfTheTable) {
    const ApiApp app(service());
    const ApiRouter& router = const_cast<ApiApp&>(app).router();
    EXPECT_EQ(undescribed_routes(router), std::vector<std::string>{});

    std::set<std::pair<std::string, std::string>> table;
    for (const auto& [method, pattern] : router.routes()) {
        table.emplace(lower(method), pattern);
    }
    std::set<std::pair<std::string, std::string>> described;
    const auto doc = document();
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["openapi"], "3.1.0");
    for (const auto& [path, operations] : doc["paths"].items()) {
        for (const auto& [method, op] : operations.items()) {
            described.emplace(method, path);
            EXPECT_TRUE(op.contains("responses")) << method << " " << path;
            EXPECT_EQ(op["responses"]["500"]["content"].begin().key(), "text/plain");
        }
    }
    EXPECT_EQ(described, table);
    EXPECT_TRUE(table.contains({"get", "/api/openapi.json"}));
    EXPECT_TRUE(table.contains({"get", "/api/docs"}));
}

TEST(OpenApiRouteTable, AnUndescribedRouteIsNamed) {
    ApiRouter router;
    router.get("/api/described", Errors::plain,
               [](const ApiRequest&) { return ApiResponse::ok_true(); });
    router.describe_last().answers_ok();
    router.post("/api/left-out", Errors::plain,
                [](const ApiRequest&) { return ApiResponse::ok_true(); });
    // Inputs alone say nothing of the answer.
    router.put("/api/only-input", Errors::plain,
               [](const ApiRequest&) { return ApiResponse::ok_true(); });
    router.describe_last().body<CategoryCreate>();
    EXPECT_EQ(undescribed_routes(router),
              (std::vector<std::string>{"POST /api/left-out", "PUT /api/only-input"}));
}

TEST_F(OpenApiDocumentTest, RecordsAreDescribedWithTheirTypesAndLimits) {
    const auto doc = document();
    const auto& schemas = doc["components"]["schemas"];
    const nlohmann::json nullable_int = {{"type", {"integer", "null"}}, {"format", "int64"}};
    const std::pair<std::string, nlohmann::json> cases[] = {
        // A request: only .required() fields are required; texts carry their length limits.
        {"/ProductCreate/required", {"sku", "name"}},
        {"/ProductCreate/properties/sku", {{"type", "string"}, {"maxLength", 64}}},
        {"/ProductCreate/properties/category_id", nullable_int},
        {"/ProductCreate/properties/sale_price",
         {{"type", "number"}, {"minimum", -1e12}, {"maximum", 1e12}}},
        {"/ProductCreate/properties/stock",
         {{"type", "number"}, {"minimum", -1e9}, {"maximum", 1e9}}},
        {"/ProductCreate/properties/is_service/type", "boolean"},
        // An update's field may be sent as null.
        {"/ProductUpdate/properties/category_id", nullable_int},
        // Nested records and lists of them.
        {"/SaleCreate/properties/items/type", "array"},
        {"/SaleCreate/properties/items/items/$ref", "#/components/schemas/SaleItemIn"},
        // An answer has every field, and no limits of reading.
        {"/ProductOut/properties/sale_price", {{"type", "number"}}},
        {"/ProductOut/properties/id", {{"type", "integer"}, {"format", "int64"}}},
        {"/ProductChangesOut/properties/products/items/$ref", "#/components/schemas/ProductOut"},
    };
    for (const auto& [pointer, expected] : cases) {
        EXPECT_EQ(schemas.value(nlohmann::json::json_pointer(pointer), nlohmann::json()), expected)
            << pointer;
    }
    const auto& out = schemas["ProductOut"];
    EXPECT_EQ(out["required"].size(), out["properties"].size());
}

TEST_F(OpenApiDocumentTest, OperationsCarryParametersBodiesAndAnswers) {
    const auto paths = document()["paths"];
    const auto& stock = paths["/api/products/{product_id}/stock"]["post"];
    EXPECT_EQ(stock["parameters"][0]["name"], "product_id");
    EXPECT_EQ(stock["parameters"][0]["in"], "path");
    EXPECT_EQ(stock["parameters"][0]["schema"]["type"], "integer");
    EXPECT_EQ(stock["requestBody"]["content"]["application/json"]["schema"]["$ref"],
              "#/components/schemas/StockAdjust");
    const std::pair<std::string, std::string> answers[] = {
        {"200", "#/components/schemas/ProductOut"},
        {"400", "#/components/schemas/Refusal"},
        {"404", "#/components/schemas/Detail"},
        {"401", "#/components/schemas/Detail"},
        {"422", "#/components/schemas/ValidationProblem"},
        {"415", "#/components/schemas/Detail"},
    };
    for (const auto& [status, ref] : answers) {
        EXPECT_EQ(stock["responses"][status]["content"]["application/json"]["schema"]["$ref"], ref)
            << status;
    }
    EXPECT_EQ(stock["responses"]["404"]["description"], "Товар не найден");

    const auto& created = paths["/api/categories"]["post"]["responses"];
    EXPECT_TRUE(created.contains("201"));
    EXPECT_FALSE(created.contains("200"));
    const auto& deleted = paths["/api/products/{product_id}"]["delete"]["responses"]["200"];
    EXPECT_EQ(deleted["content"]["application/json"]["schema"]["properties"]["ok"]["const"], true);
    // Query parameters are never null; a whole number stays one.
    const auto& products = paths["/api/products"]["get"];
    bool category_seen = false;
    for (const auto& p : products["parameters"]) {
        if (p["name"] == "category_id") {
            category_seen = true;
            EXPECT_EQ(p["in"], "query");
            EXPECT_EQ(p["schema"]["type"], "integer");
        }
    }
    EXPECT_TRUE(category_seen);
    EXPECT_EQ(products["responses"]["200"]["content"]["application/json"]["schema"]["oneOf"].size(),
              2u);
    // Settings writes are main-PC only.
    EXPECT_TRUE(paths["/api/settings/{key}"]["put"]["responses"].contains("403"));
    EXPECT_EQ(paths["/api/settings/{key}"]["put"]["parameters"][0]["schema"]["type"], "string");
}

TEST_F(OpenApiDocumentTest, OpenLikeHealthAndNamesNoSecret) {
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";
    save_app_config({{"network_mode", "server"}, {"api_token", key}});
    const std::string board = issue_board_token(service().core());
    // The key guards everything else.
    EXPECT_EQ(http().Get("/api/products")->status, 401);
    for (const char* path : {"/api/openapi.json", "/api/docs"}) {
        auto res = http().Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body.find(key), std::string::npos) << path;
        EXPECT_EQ(res->body.find(board), std::string::npos) << path;
    }
    const auto doc = document();
    const auto& schemes = doc["components"]["securitySchemes"];
    EXPECT_EQ(schemes["VendelloToken"]["in"], "header");
    EXPECT_EQ(schemes["VendelloToken"]["name"], API_TOKEN_HEADER);
    EXPECT_EQ(schemes["BoardToken"]["in"], "query");
    EXPECT_EQ(schemes["BoardToken"]["name"], "token");
    EXPECT_EQ(doc["paths"]["/api/health"]["get"]["security"], nlohmann::json::array());
    // Open routes still pass the Host check first.
    EXPECT_TRUE(doc["paths"]["/api/health"]["get"]["responses"].contains("421"));
    const auto& board_security = doc["paths"]["/api/board"]["get"]["security"];
    EXPECT_NE(std::find(board_security.begin(), board_security.end(),
                        nlohmann::json{{"BoardToken", nlohmann::json::array()}}),
              board_security.end());
}

TEST_F(OpenApiDocumentTest, DocsPageIsSelfContained) {
    auto res = http().Get("/api/docs");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    for (const char* heading : {"Маршруты / Routes", "Записи / Records"}) {
        EXPECT_NE(res->body.find(heading), std::string::npos) << heading;
    }
    const auto described = document();
    for (const auto& [path, operations] : described["paths"].items()) {
        EXPECT_NE(res->body.find(path), std::string::npos) << path;
    }
    EXPECT_NE(res->body.find("id=\"record-ProductOut\""), std::string::npos);
    // Nothing is fetched from elsewhere.
    for (const char* outside : {"<script", "<link", "src=", "http://", "https://", "@import"}) {
        EXPECT_EQ(res->body.find(outside), std::string::npos) << outside;
    }
}
