#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/catalog/product_search.h"
#include "backend/db/service_core.h"
#include "backend/wire/catalog_records.h"

namespace vendello::backend {

// Reads a `products` row, optionally joined with its category's name as `category`.
ProductOut product_out(const Statement& row);
// A products row with its category name, ready for product_out(); add WHERE/ORDER BY behind it.
inline constexpr std::string_view kProductSelect =
    "SELECT p.*, c.name AS category FROM products p "
    "LEFT JOIN categories c ON c.id = p.category_id";
// The order of the product list: by name in Russian order, then by id. Sorted rather than read
// through the name index (which holds another order anyway): walking an index fetches every row
// at random, which costs a hundred thousand page reads where one pass over the table and a sort
// take a third of it.
inline constexpr std::string_view kProductOrder = " ORDER BY p.name COLLATE russian, p.id";

// Hands every row of a statement over kProductSelect to `visit` as one record that is refilled
// for each row.
void visit_product_rows(Statement& rows, const std::function<void(const ProductOut&)>& visit);

// What the holder of the product list at some version must do to hold the current list.
struct ProductChangeSet {
    // The version of the current list, to ask from next time; empty when this database does
    // not keep the change numbers, so that every answer is the whole list.
    std::string version;
    // True when the visited rows are the whole list, to replace what the holder has.
    bool full = true;
    // Otherwise: the ids to drop, in ascending order: products changed since that are not
    // listed (retired ones) and products removed from the table since. Some may be ids the
    // holder never had.
    std::vector<std::int64_t> removed_ids;
};

// True when a category with this id exists.
bool category_exists(Operation& op, std::int64_t category_id);
// True when any product other than `except_id` (retired ones included) has this article,
// letter case ignored in every alphabet.
bool sku_in_use(Operation& op, const std::string& sku,
                std::optional<std::int64_t> except_id = std::nullopt);

// What an import does with a row whose article a product already has.
enum class ExistingProducts { update, skip };
// "update" or "skip"; nothing for any other text.
std::optional<ExistingProducts> parse_existing_products(std::string_view text);

// Which stock levels the product list keeps.
enum class StockMode { all, in_stock, low, out };
// "all", "in_stock", "low" or "out"; nothing for any other text.
std::optional<StockMode> parse_stock_mode(std::string_view text);

// Where a category moves among its siblings.
enum class OrderDirection { up, down };
// "up" or "down"; nothing for any other text.
std::optional<OrderDirection> parse_order_direction(std::string_view text);

// The category tree, products (goods and services), stock changes with their money side,
// moving products between categories and the warehouse totals.
class CatalogService {
public:
    explicit CatalogService(ServiceCore& core);

    std::vector<CategoryOut> list_categories();
    CategoryOut create_category(const CategoryCreate& data);
    CategoryOut update_category(std::int64_t category_id, const CategoryUpdate& data);
    void delete_category(std::int64_t category_id);
    // Exchanges sort_order with the nearest sibling in that direction; nothing without one.
    void swap_category_order(std::int64_t category_id, OrderDirection direction);

    // Active products, each with its category name, ordered by name.
    std::vector<ProductOut> list_products(const std::string& q,
                                          std::optional<std::int64_t> category_id,
                                          std::optional<bool> services_only, StockMode stock_mode);
    // The same list handed over one product at a time, without holding it all: `visit` sees
    // one record that is refilled for every row.
    void visit_products(const std::string& q, std::optional<std::int64_t> category_id,
                        std::optional<bool> services_only, StockMode stock_mode,
                        const std::function<void(const ProductOut&)>& visit);
    // The products listed now that changed since the version `since` names, in list order,
    // with the ids that left the list since then. The whole list when `since` names no
    // version of this content that can be answered from: empty, unreadable, ahead of the
    // present, from an earlier process or from before the content was replaced.
    ProductChangeSet visit_product_changes(std::string_view since,
                                           const std::function<void(const ProductOut&)>& visit);
    // Any product, retired ones included.
    std::optional<ProductOut> get_product(std::int64_t product_id);
    ProductOut create_product(const ProductCreate& data);
    // Nothing when the product is missing or retired.
    std::optional<ProductOut> update_product(std::int64_t product_id, const ProductUpdate& data);
    std::optional<ProductOut> adjust_stock(std::int64_t product_id, const StockAdjust& data);
    // True when an active product was retired (a kit gives its components back first).
    bool delete_product(std::int64_t product_id);
    // Number of active products that got the category.
    std::int64_t move_products(const std::vector<std::int64_t>& product_ids,
                               std::optional<std::int64_t> category_id);
    WarehouseStats warehouse_stats();

    // Finds every row's product by its article, letter case ignored as sku_in_use does, and
    // updates it or leaves it as `existing` says, or creates it; the categories of the rows'
    // paths are found or created level by level. All rows are checked before anything is
    // written: any refused row refuses the whole file with every row's problem (RowRuleError),
    // and nothing is written unless everything is. `check_only` checks the same and answers
    // what the file would do, writing nothing.
    ProductImportOut import_products(const std::vector<ProductImportRow>& rows,
                                     ExistingProducts existing,
                                     std::optional<std::int64_t> account_id,
                                     bool check_only = false);

    // get_product inside another domain's operation.
    std::optional<ProductOut> get_product_in(Operation& op, std::int64_t product_id);

private:
    // The operations above inside a larger one; they never commit.
    CategoryOut create_category_in(Operation& op, const CategoryCreate& data);
    std::optional<ProductOut> update_product_in(Operation& op, std::int64_t product_id,
                                                const ProductUpdate& data);
    std::optional<ProductOut> adjust_stock_in(Operation& op, std::int64_t product_id,
                                              const StockAdjust& data);

    // visit_products inside a read; `version` is the catalog version taken before it began.
    void visit_products_in(Operation& op, std::optional<std::uint64_t> version,
                           const std::string& q, std::optional<std::int64_t> category_id,
                           std::optional<bool> services_only, StockMode stock_mode,
                           const std::function<void(const ProductOut&)>& visit);

    ServiceCore& m_core;
    ProductSearchIndex m_search;
};

}  // namespace vendello::backend
