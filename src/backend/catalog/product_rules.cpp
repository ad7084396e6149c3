#include "backend/catalog/product_rules.h"

#include "backend/catalog/purchase_account.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

ProductFields checked_product_fields(const ProductCreate& data) {
    ProductFields out;
    out.sku = trim(data.sku);
    out.name = trim(data.name);
    if (out.name.empty()) {
        throw RuleError("Укажите название товара");
    }
    if (out.sku.empty()) {
        throw RuleError("Укажите артикул");
    }
    if (data.purchase_price < 0 || data.sale_price < 0) {
        throw RuleError("Цены не могут быть отрицательными");
    }
    if (data.stock < 0) {
        throw RuleError("Остаток не может быть отрицательным");
    }
    out.purchase_price = data.purchase_price;
    out.sale_price = data.sale_price;
    out.stock = data.stock;
    out.unit = unit_or_default(data.unit);
    out.barcode = barcode_or_none(data.barcode);
    return out;
}

std::int64_t add_product(Operation& op, const ProductFields& fields,
                         std::optional<std::int64_t> category_id, bool is_service,
                         std::optional<std::int64_t> account_id) {
    // A service has no stock and so nothing to pay for.
    const double stock = is_service ? 0.0 : fields.stock;
    const double cost = is_service ? 0.0 : round2(fields.purchase_price * stock);
    if (cost > kMoneyTolerance) {
        require_purchase_account(op, account_id, cost, kNeedPurchaseAccount);
    }
    std::int64_t id = 0;
    try {
        op.db().run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "unit, barcode, is_service, is_kit, is_active, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, ?, ?)",
            fields.sku, fields.name, category_id, fields.purchase_price, fields.sale_price, stock,
            fields.unit, fields.barcode, is_service, op.clock().local_now(),
            op.clock().local_now());
        id = op.db().last_insert_id();
    } catch (const SqliteError& e) {
        throw RuleError(std::string("Не удалось сохранить товар: ") + e.what());
    }
    if (cost > kMoneyTolerance) {
        charge_purchase(op, *account_id, cost, "Закупка товара",
                        fields.name + " · " + fields.sku + " · " + number_short(stock) + " " +
                            fields.unit + " × " + money_plain(fields.purchase_price),
                        op.clock().local_now());
    }
    return id;
}

std::string sku_taken_message(const std::string& sku) {
    return "Артикул «" + sku + "» уже используется";
}

std::string unit_or_default(const std::optional<std::string>& raw) {
    std::string unit = trim(raw.value_or(""));
    return unit.empty() ? std::string("шт") : unit;
}

std::optional<std::string> barcode_or_none(const std::optional<std::string>& raw) {
    std::string barcode = trim(raw.value_or(""));
    if (barcode.empty()) {
        return std::nullopt;
    }
    return barcode;
}

}  // namespace vendello::backend
