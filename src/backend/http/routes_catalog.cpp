#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/catalog_records.h"

namespace vendello::backend {

namespace {

struct ProductListQuery {
    std::string q;
    std::optional<std::int64_t> category_id;
    std::optional<bool> services_only;
    std::string stock_mode = "all";
    // The version of the list the caller holds; asks for the changes since (empty: none held).
    std::optional<std::string> changed_since;

    static constexpr auto fields() {
        return std::tuple{field("q", &ProductListQuery::q),
                          field("category_id", &ProductListQuery::category_id),
                          field("services_only", &ProductListQuery::services_only),
                          field("stock_mode", &ProductListQuery::stock_mode),
                          field("changed_since", &ProductListQuery::changed_since)};
    }
};

// The list as changes since the caller's version. Versions belong to the whole list only: a
// filtered list is answered whole, with no version to go on from.
ApiResponse product_changes(CatalogService& catalog, const ProductListQuery& query,
                            StockMode mode) {
    ProductChangesOut out;
    const auto add = [&out](const ProductOut& product) { out.products.add(product); };
    if (!query.q.empty() || query.category_id || query.services_only || mode != StockMode::all) {
        catalog.visit_products(query.q, query.category_id, query.services_only, mode, add);
    } else {
        ProductChangeSet changes = catalog.visit_product_changes(*query.changed_since, add);
        out.version = std::move(changes.version);
        out.full = changes.full;
        out.removed_ids = std::move(changes.removed_ids);
    }
    return ApiResponse::record_pieces(std::move(out));
}

void register_category_routes(ApiRouter& router, CatalogService& catalog) {
    router.get("/api/categories", Errors::plain, [&catalog](const ApiRequest&) {
        return ApiResponse::record(catalog.list_categories());
    });
    router.describe_last().answers<std::vector<CategoryOut>>();
    router.post("/api/categories", Errors::any, [&catalog](const ApiRequest& req) {
        const auto in = req.body<CategoryCreate>();
        return ApiResponse::record(catalog.create_category(in), 201);
    });
    router.describe_last().body<CategoryCreate>().answers<CategoryOut>(201);
    router.patch("/api/categories/{category_id}", Errors::any, [&catalog](const ApiRequest& req) {
        const std::int64_t id = req.path_id("category_id");
        const auto in = req.body<CategoryUpdate>();
        return ApiResponse::record(catalog.update_category(id, in));
    });
    router.describe_last().body<CategoryUpdate>().answers<CategoryOut>();
    router.del("/api/categories/{category_id}", Errors::any, [&catalog](const ApiRequest& req) {
        catalog.delete_category(req.path_id("category_id"));
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok();
    router.post("/api/categories/{category_id}/reorder", Errors::any,
                [&catalog](const ApiRequest& req) {
                    const std::int64_t id = req.path_id("category_id");
                    const auto direction =
                        parse_order_direction(req.query_param("direction").value_or("up"));
                    if (!direction) {
                        throw HttpError(400, "direction must be up or down");
                    }
                    catalog.swap_category_order(id, *direction);
                    return ApiResponse::ok_true();
                });
    router.describe_last().query_text("direction", {"up", "down"}).answers_ok();
}

void register_product_routes(ApiRouter& router, CatalogService& catalog) {
    router.get("/api/products", Errors::plain, [&catalog](const ApiRequest& req) {
        const auto query = req.query<ProductListQuery>();
        const auto mode = parse_stock_mode(query.stock_mode);
        if (!mode) {
            throw HttpError(400, "Некорректный stock_mode");
        }
        if (query.changed_since) {
            return product_changes(catalog, query, *mode);
        }
        // Written row by row and sent in pieces: every terminal loads the whole list of a
        // hundred thousand products at start.
        RecordListText list;
        catalog.visit_products(query.q, query.category_id, query.services_only, *mode,
                               [&list](const ProductOut& product) { list.add(product); });
        return ApiResponse::written(list.take());
    });
    router.describe_last()
        .query<ProductListQuery>()
        .answers<std::vector<ProductOut>>()
        .answers<ProductChangesOut>();
    // The fixed paths before the parameter paths.
    router.post("/api/products/move-category", Errors::rule, [&catalog](const ApiRequest& req) {
        const auto in = req.body<ProductMove>();
        ProductMoveOut out;
        out.moved = catalog.move_products(in.product_ids, in.category_id);
        return ApiResponse::record(out);
    });
    router.describe_last().body<ProductMove>().answers<ProductMoveOut>();
    router.post("/api/products/import", Errors::rule, [&catalog](const ApiRequest& req) {
        const auto in = req.body<ProductImport>();
        const auto existing = parse_existing_products(in.existing);
        if (!existing) {
            throw HttpError(400, "Некорректный existing");
        }
        return ApiResponse::record(
            catalog.import_products(in.rows, *existing, in.account_id, in.check_only));
    });
    router.describe_last().body<ProductImport>().answers<ProductImportOut>();
    router.get("/api/products/{product_id}", Errors::plain, [&catalog](const ApiRequest& req) {
        auto product = catalog.get_product(req.path_id("product_id"));
        return ApiResponse::record(found(std::move(product), "Товар не найден"));
    });
    router.describe_last().answers<ProductOut>().not_found("Товар не найден");
    router.post("/api/products", Errors::any, [&catalog](const ApiRequest& req) {
        const auto in = req.body<ProductCreate>();
        return ApiResponse::record(catalog.create_product(in), 201);
    });
    router.describe_last().body<ProductCreate>().answers<ProductOut>(201);
    router.patch("/api/products/{product_id}", Errors::rule, [&catalog](const ApiRequest& req) {
        const std::int64_t id = req.path_id("product_id");
        const auto in = req.body<ProductUpdate>();
        return ApiResponse::record(found(catalog.update_product(id, in), "Товар не найден"));
    });
    router.describe_last().body<ProductUpdate>().answers<ProductOut>().not_found("Товар не найден");
    router.post(
        "/api/products/{product_id}/stock", Errors::rule, [&catalog](const ApiRequest& req) {
            const std::int64_t id = req.path_id("product_id");
            const auto in = req.body<StockAdjust>();
            return ApiResponse::record(found(catalog.adjust_stock(id, in), "Товар не найден"));
        });
    router.describe_last().body<StockAdjust>().answers<ProductOut>().not_found("Товар не найден");
    router.del("/api/products/{product_id}", Errors::plain, [&catalog](const ApiRequest& req) {
        found(catalog.delete_product(req.path_id("product_id")), "Товар не найден");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Товар не найден");
    router.get("/api/warehouse/stats", Errors::plain, [&catalog](const ApiRequest&) {
        return ApiResponse::record(catalog.warehouse_stats());
    });
    router.describe_last().answers<WarehouseStats>();
}

}  // namespace

void register_catalog_routes(ApiRouter& router, BackendService& service) {
    register_category_routes(router, service.catalog());
    register_product_routes(router, service.catalog());
}

}  // namespace vendello::backend
