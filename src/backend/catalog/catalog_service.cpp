#include "backend/catalog/catalog_service.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "backend/catalog/product_rules.h"
#include "backend/catalog/purchase_account.h"
#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

bool has_column(const Statement& row, std::string_view name) {
    for (int i = 0; i < row.column_count(); ++i) {
        if (row.column_name(i) == name) {
            return true;
        }
    }
    return false;
}

// A value that the update may not clear: the column is NOT NULL and has no sensible empty form.
template <class T>
T required_value(const Patch<T>& patch, const char* message) {
    if (!patch.value) {
        throw RuleError(message);
    }
    return *patch.value;
}

}  // namespace

namespace {

// Where each field of a product sits in a statement's rows, looked up once per statement
// rather than by name for every field of every row.
struct ProductColumns {
    explicit ProductColumns(const Statement& row)
        : id(row.column_index("id")),
          sku(row.column_index("sku")),
          name(row.column_index("name")),
          category_id(row.column_index("category_id")),
          category(has_column(row, "category") ? row.column_index("category") : -1),
          purchase_price(row.column_index("purchase_price")),
          sale_price(row.column_index("sale_price")),
          stock(row.column_index("stock")),
          unit(row.column_index("unit")),
          barcode(row.column_index("barcode")),
          is_service(row.column_index("is_service")),
          is_kit(row.column_index("is_kit")),
          is_active(row.column_index("is_active")) {}

    int id, sku, name, category_id, category, purchase_price, sale_price, stock, unit, barcode,
        is_service, is_kit, is_active;
};

// A nullable text column into an optional, reusing the string it already holds.
void read_opt_text(const Statement& row, int index, std::optional<std::string>& out) {
    if (row.is_null(index)) {
        out.reset();
    } else if (out) {
        out->assign(row.text_view(index));
    } else {
        out.emplace(row.text_view(index));
    }
}

// Fills `out` in place, so a long list read into one record allocates nothing per row.
void read_product(const Statement& row, const ProductColumns& at, ProductOut& out) {
    out.id = row.int64(at.id);
    out.sku.assign(row.text_view(at.sku));
    out.name.assign(row.text_view(at.name));
    out.category_id = row.opt_int64(at.category_id);
    if (at.category >= 0) {
        read_opt_text(row, at.category, out.category);
    }
    out.purchase_price = row.opt_real(at.purchase_price).value_or(0);
    out.sale_price = row.opt_real(at.sale_price).value_or(0);
    out.stock = row.opt_real(at.stock).value_or(0);
    if (row.is_null(at.unit)) {
        out.unit = "шт";
    } else {
        out.unit.assign(row.text_view(at.unit));
    }
    read_opt_text(row, at.barcode, out.barcode);
    out.is_service = stored_flag(row, at.is_service);
    out.is_kit = stored_flag(row, at.is_kit);
    out.is_active = stored_flag(row, at.is_active);
}

ProductOut product_out(const Statement& row, const ProductColumns& at) {
    ProductOut out;
    read_product(row, at, out);
    return out;
}

}  // namespace

ProductOut product_out(const Statement& row) {
    return product_out(row, ProductColumns(row));
}

void visit_product_rows(Statement& rows, const std::function<void(const ProductOut&)>& visit) {
    const ProductColumns columns(rows);
    ProductOut product;
    while (rows.step()) {
        read_product(rows, columns, product);
        visit(product);
    }
}

namespace {

void visit_product_rows_in_list_order(Statement& rows,
                                      const std::function<void(const ProductOut&)>& visit) {
    // Sorted here rather than by SQLite: its sorter carries every whole row through and spills
    // to temporary files; a hundred thousand products took 400 ms of the server's time that
    // way and take 230 ms this way.
    // Each row is read straight into its place, not copied out of a refilled record: at start-up
    // every allocation saved is memory the server need not fault in.
    const ProductColumns columns(rows);
    std::vector<ProductOut> products;
    while (rows.step()) {
        read_product(rows, columns, products.emplace_back());
    }
    // The records stay in place; only pointers to them move while sorting, each with its name
    // folded once into a key of the russian collation's order.
    struct Entry {
        std::string key;
        const ProductOut* product;
    };
    std::vector<Entry> order;
    order.reserve(products.size());
    for (const ProductOut& product : products) {
        order.push_back({name_sort_key(product.name), &product});
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        const int by_name = a.key.compare(b.key);
        return by_name != 0 ? by_name < 0 : a.product->id < b.product->id;
    });
    for (const Entry& entry : order) {
        visit(*entry.product);
    }
}

}  // namespace

bool sku_in_use(Operation& op, const std::string& sku, std::optional<std::int64_t> except_id) {
    return op.db()
        .scalar_int(
            "SELECT 1 FROM products WHERE casefold(sku) = casefold(?) AND id IS NOT ? "
            "LIMIT 1",
            sku, except_id)
        .has_value();
}

std::optional<StockMode> parse_stock_mode(std::string_view text) {
    if (text == "all") {
        return StockMode::all;
    }
    if (text == "in_stock") {
        return StockMode::in_stock;
    }
    if (text == "low") {
        return StockMode::low;
    }
    if (text == "out") {
        return StockMode::out;
    }
    return std::nullopt;
}

CatalogService::CatalogService(ServiceCore& core) : m_core(core) {}

std::optional<ProductOut> CatalogService::get_product_in(Operation& op, std::int64_t product_id) {
    auto row = op.db().query(std::string(kProductSelect) + " WHERE p.id = ?", product_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return product_out(row);
}

std::optional<ProductOut> CatalogService::get_product(std::int64_t product_id) {
    Operation op(m_core, Operation::Kind::read);
    return get_product_in(op, product_id);
}

std::vector<ProductOut> CatalogService::list_products(const std::string& q,
                                                      std::optional<std::int64_t> category_id,
                                                      std::optional<bool> services_only,
                                                      StockMode stock_mode) {
    std::vector<ProductOut> out;
    visit_products(q, category_id, services_only, stock_mode,
                   [&out](const ProductOut& product) { out.push_back(product); });
    return out;
}

void CatalogService::visit_products(const std::string& q, std::optional<std::int64_t> category_id,
                                    std::optional<bool> services_only, StockMode stock_mode,
                                    const std::function<void(const ProductOut&)>& visit) {
    // Taken before the read's snapshot begins, so that texts older than the snapshot are
    // never taken for current.
    const auto version = m_core.catalog_version();
    Operation op(m_core, Operation::Kind::read);
    visit_products_in(op, version, q, category_id, services_only, stock_mode, visit);
}

void CatalogService::visit_products_in(Operation& op, std::optional<std::uint64_t> version,
                                       const std::string& q,
                                       std::optional<std::int64_t> category_id,
                                       std::optional<bool> services_only, StockMode stock_mode,
                                       const std::function<void(const ProductOut&)>& visit) {
    // Only fixed fragments go into the text; every value is bound.
    std::string sql = std::string(kProductSelect) + " WHERE p.is_active = 1";
    std::string matching_ids;
    // A pattern with "%" or "_" goes to LIKE, which gives those their meaning; plain text,
    // nearly every search, is found in memory.
    const bool plain = q.find_first_of("%_") == std::string::npos;
    if (!q.empty() && version && plain) {
        matching_ids = "[";
        for (const std::int64_t id : m_search.find(op.db(), *version, q)) {
            if (matching_ids.size() > 1) {
                matching_ids += ',';
            }
            matching_ids += std::to_string(id);
        }
        matching_ids += ']';
        sql += " AND p.id IN (SELECT value FROM json_each(?1))";
    } else if (!q.empty()) {
        sql +=
            " AND (casefold(p.name) LIKE '%' || casefold(?1) || '%'"
            " OR casefold(p.sku) LIKE '%' || casefold(?1) || '%'"
            " OR casefold(COALESCE(p.barcode, '')) LIKE '%' || casefold(?1) || '%')";
    }
    if (category_id) {
        sql += " AND p.category_id = ?2";
    }
    if (services_only) {
        sql += *services_only ? " AND p.is_service <> 0" : " AND p.is_service = 0";
    }
    switch (stock_mode) {
        case StockMode::all:
            break;
        case StockMode::in_stock:
            sql += " AND p.stock > 0";
            break;
        case StockMode::low:
            sql += " AND p.stock > 0 AND p.stock <= " + std::to_string(kLowStockLimit);
            break;
        case StockMode::out:
            sql += " AND p.stock <= 0";
            break;
    }
    auto rows = op.db().prepare(sql);
    if (!matching_ids.empty()) {
        rows.bind(1, matching_ids);
    } else if (!q.empty()) {
        rows.bind(1, q);
    }
    if (category_id) {
        rows.bind(2, *category_id);
    }
    visit_product_rows_in_list_order(rows, visit);
}

ProductOut CatalogService::create_product(const ProductCreate& data) {
    Operation op(m_core);
    const ProductFields fields = checked_product_fields(data);
    if (data.category_id && !category_exists(op, *data.category_id)) {
        throw RuleError("Категория не найдена");
    }
    if (sku_in_use(op, fields.sku)) {
        throw RuleError(sku_taken_message(fields.sku));
    }
    const std::int64_t id =
        add_product(op, fields, data.category_id, data.is_service, data.account_id);
    ProductOut out = *get_product_in(op, id);
    op.commit();
    return out;
}

std::optional<ProductOut> CatalogService::update_product(std::int64_t product_id,
                                                         const ProductUpdate& data) {
    Operation op(m_core);
    auto out = update_product_in(op, product_id, data);
    if (out) {
        op.commit();
    }
    return out;
}

std::optional<ProductOut> CatalogService::update_product_in(Operation& op, std::int64_t product_id,
                                                            const ProductUpdate& data) {
    const auto current = get_product_in(op, product_id);
    if (!current || !current->is_active) {
        return std::nullopt;
    }
    // Column names are fixed here; only the values come from the request.
    std::vector<std::pair<const char*, SqlValue>> sets;
    if (data.name) {
        const std::string name = trim(data.name.value.value_or(""));
        if (name.empty()) {
            throw RuleError("Укажите название товара");
        }
        sets.emplace_back("name", name);
    }
    if (data.sku) {
        const std::string sku = trim(data.sku.value.value_or(""));
        if (sku.empty()) {
            throw RuleError("Укажите артикул");
        }
        if (sku_in_use(op, sku, product_id)) {
            throw RuleError(sku_taken_message(sku));
        }
        sets.emplace_back("sku", sku);
    }
    if (data.purchase_price) {
        const double price = required_value(data.purchase_price, "Укажите цену закупки");
        if (price < 0) {
            throw RuleError("Цены не могут быть отрицательными");
        }
        sets.emplace_back("purchase_price", price);
    }
    if (data.sale_price) {
        const double price = required_value(data.sale_price, "Укажите цену продажи");
        if (price < 0) {
            throw RuleError("Цены не могут быть отрицательными");
        }
        sets.emplace_back("sale_price", price);
    }
    if (data.stock) {
        const double stock = required_value(data.stock, "Укажите остаток");
        if (stock < 0) {
            throw RuleError("Остаток не может быть отрицательным");
        }
        sets.emplace_back("stock", stock);
    }
    if (data.barcode) {
        const auto barcode = barcode_or_none(data.barcode.value);
        sets.emplace_back("barcode", barcode ? SqlValue(*barcode) : SqlValue(nullptr));
    }
    if (data.unit) {
        sets.emplace_back("unit", unit_or_default(data.unit.value));
    }
    if (data.category_id) {
        // Answered as a rule rather than left to the foreign key, which would surface as an
        // internal error.
        if (data.category_id.value && !category_exists(op, *data.category_id.value)) {
            throw RuleError("Категория не найдена");
        }
        sets.emplace_back("category_id", data.category_id.value ? SqlValue(*data.category_id.value)
                                                                : SqlValue(nullptr));
    }
    if (data.is_service) {
        const bool flag = required_value(data.is_service, "Укажите, товар это или услуга");
        sets.emplace_back("is_service", std::int64_t{flag ? 1 : 0});
    }
    if (data.is_active) {
        const bool flag = required_value(data.is_active, "Укажите, активен ли товар");
        sets.emplace_back("is_active", std::int64_t{flag ? 1 : 0});
    }
    if (sets.empty()) {
        return current;
    }
    std::string sql = "UPDATE products SET ";
    for (const auto& [column, value] : sets) {
        sql += std::string(column) + " = ?, ";
    }
    sql += "updated_at = ? WHERE id = ?";
    auto statement = op.db().prepare(sql);
    int index = 0;
    for (const auto& [column, value] : sets) {
        statement.bind(++index, value);
    }
    statement.bind(++index, op.clock().local_now());
    statement.bind(++index, product_id);
    statement.run();
    return get_product_in(op, product_id);
}

std::optional<ProductOut> CatalogService::adjust_stock(std::int64_t product_id,
                                                       const StockAdjust& data) {
    Operation op(m_core);
    auto out = adjust_stock_in(op, product_id, data);
    if (out) {
        op.commit();
    }
    return out;
}

std::optional<ProductOut> CatalogService::adjust_stock_in(Operation& op, std::int64_t product_id,
                                                          const StockAdjust& data) {
    const auto product = get_product_in(op, product_id);
    if (!product || !product->is_active) {
        return std::nullopt;
    }
    if (product->is_service) {
        throw RuleError("У услуги нет складского остатка");
    }
    if (product->is_kit) {
        throw RuleError("Остаток комплекта меняется через редактирование состава");
    }
    const double delta = data.delta.value_or(0.0);
    if (std::fabs(delta) < kQtyThreshold) {
        throw RuleError("Укажите количество");
    }
    const double new_stock = product->stock + delta;
    check_quantity_figure("Остаток «" + product->name + "»", new_stock);
    if (new_stock < -kMoneyTolerance) {
        throw RuleError("Нельзя списать больше остатка (" + number_short(product->stock) + " " +
                        product->unit + ")");
    }
    const double cost = delta > 0 ? round2(product->purchase_price * delta) : 0.0;
    if (cost > kMoneyTolerance) {
        require_purchase_account(op, data.account_id, cost, kNeedPurchaseAccount);
    }
    op.db().run("UPDATE products SET stock = ?, updated_at = ? WHERE id = ?",
                std::max(0.0, new_stock), op.clock().local_now(), product_id);
    if (cost > kMoneyTolerance) {
        charge_purchase(op, *data.account_id, cost, "Пополнение склада",
                        product->name + " · " + product->sku + " · +" + number_short(delta) + " " +
                            product->unit + " × " + money_plain(product->purchase_price),
                        op.clock().local_now());
    }
    return get_product_in(op, product_id);
}

bool CatalogService::delete_product(std::int64_t product_id) {
    Operation op(m_core);
    const auto product = get_product_in(op, product_id);
    if (!product || !product->is_active) {
        return false;
    }
    const std::string now = op.clock().local_now();
    if (product->is_kit) {
        // The components of the kits still assembled go back to stock.
        const double kits = std::max(0.0, product->stock);
        std::vector<std::pair<std::int64_t, double>> returns;
        auto items = op.db().query(
            "SELECT component_product_id, quantity FROM product_kit_items WHERE product_id = ?",
            product_id);
        while (items.step()) {
            returns.emplace_back(items.int64(0), items.real(1) * kits);
        }
        for (const auto& [component_id, amount] : returns) {
            if (amount > kMoneyTolerance) {
                op.db().run("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ?",
                            amount, now, component_id);
            }
        }
        op.db().run("DELETE FROM product_kit_items WHERE product_id = ?", product_id);
    }
    op.db().run("UPDATE products SET is_active = 0, stock = 0, updated_at = ? WHERE id = ?", now,
                product_id);
    op.commit();
    return true;
}

std::int64_t CatalogService::move_products(const std::vector<std::int64_t>& product_ids,
                                           std::optional<std::int64_t> category_id) {
    Operation op(m_core);
    std::set<std::int64_t> ids;
    for (const std::int64_t id : product_ids) {
        if (id > 0) {
            ids.insert(id);
        }
    }
    if (ids.empty()) {
        throw RuleError("Выберите товары для переноса");
    }
    if (category_id && !category_exists(op, *category_id)) {
        throw RuleError("Категория не найдена");
    }
    const std::string now = op.clock().local_now();
    std::int64_t moved = 0;
    for (const std::int64_t id : ids) {
        op.db().run(
            "UPDATE products SET category_id = ?, updated_at = ? WHERE id = ? AND is_active = 1",
            category_id, now, id);
        moved += op.db().changes();
    }
    op.commit();
    return moved;
}

WarehouseStats CatalogService::warehouse_stats() {
    Operation op(m_core, Operation::Kind::read);
    return read_warehouse_totals(op);
}

}  // namespace vendello::backend
