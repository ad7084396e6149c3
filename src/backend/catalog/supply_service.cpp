#include "backend/catalog/supply_service.h"

#include <algorithm>
#include <cstdio>

#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

constexpr const char* kSupplierSelect =
    "SELECT s.id, s.name, s.contact_name, s.phone, s.email, s.note, s.created_at, "
    "(SELECT COUNT(*) FROM supply_orders o WHERE o.supplier_id = s.id) AS supplies_count "
    "FROM suppliers s ";

constexpr const char* kSupplySelect =
    "SELECT o.id, o.product_name, o.supplier_id, s.name AS supplier, o.category_id, "
    "c.name AS category, o.product_id, o.qty, o.purchase_price, o.sale_price, o.account_id, "
    "o.status, o.created_at, o.accepted_at "
    "FROM supply_orders o "
    "LEFT JOIN suppliers s ON s.id = o.supplier_id "
    "LEFT JOIN categories c ON c.id = o.category_id ";

SupplierOut supplier_from_row(const Statement& row) {
    SupplierOut out;
    out.id = row.int64("id");
    out.name = row.text("name");
    out.contact_name = row.opt_text("contact_name");
    out.phone = row.opt_text("phone");
    out.email = row.opt_text("email");
    out.note = row.opt_text("note");
    out.supplies_count = row.int64("supplies_count");
    out.created_at = row.opt_text("created_at");
    return out;
}

SupplyOut supply_from_row(const Statement& row) {
    SupplyOut out;
    out.id = row.int64("id");
    out.product_name = row.text("product_name");
    out.supplier = row.opt_text("supplier");
    out.supplier_id = row.opt_int64("supplier_id");
    out.category = row.opt_text("category");
    out.category_id = row.opt_int64("category_id");
    out.product_id = row.opt_int64("product_id");
    out.qty = row.real("qty");
    out.purchase_price = row.real("purchase_price");
    out.sale_price = row.real("sale_price");
    out.account_id = row.opt_int64("account_id");
    out.total = out.qty * out.purchase_price;
    out.status = row.text("status");
    out.created_at = row.text("created_at");
    out.accepted_at = row.opt_text("accepted_at");
    return out;
}

std::optional<SupplyOut> find_supply(Operation& op, std::int64_t supply_id) {
    auto row = op.db().query(std::string(kSupplySelect) + "WHERE o.id = ?", supply_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return supply_from_row(row);
}

std::optional<SupplierOut> find_supplier(Operation& op, std::int64_t supplier_id) {
    auto row = op.db().query(std::string(kSupplierSelect) + "WHERE s.id = ?", supplier_id);
    if (!row.step()) {
        return std::nullopt;
    }
    return supplier_from_row(row);
}

// Trimmed text, or null when nothing is left.
std::optional<std::string> optional_text(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    std::string text = trim(*value);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::string required_supplier_name(const std::string& raw) {
    std::string name = trim(raw);
    if (name.empty()) {
        throw RuleError("Укажите название поставщика");
    }
    return name;
}

// Names compare without regard to case in every alphabet, so "Молоко" and "молоко" are one.
void check_supplier_name_free(Operation& op, const std::string& name,
                              std::optional<std::int64_t> except_id) {
    const auto clash = op.db().scalar_int(
        "SELECT id FROM suppliers WHERE casefold(name) = casefold(?) AND id IS NOT ? LIMIT 1", name,
        except_id);
    if (clash) {
        throw RuleError("Поставщик с таким названием уже есть");
    }
}

// The money an order takes off its account: the order total to the kopeck. A refund gives
// back exactly this amount, so placing and deleting a pending order leaves the balance as it was.
double order_charge(double qty, double purchase_price) {
    return round2(qty * purchase_price);
}

// Parses the number after "ART-" when it is all digits and fits; long digit runs are skipped
// because no counter can continue them.
std::optional<long long> generated_sku_number(const std::string& sku) {
    const auto dash = sku.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const std::string tail = sku.substr(dash + 1);
    if (tail.empty() || tail.size() > 18 ||
        !std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(tail);
}

}  // namespace

SupplyService::SupplyService(ServiceCore& core, MoneyService& money)
    : m_core(core), m_money(money) {}

// ---- suppliers ----

std::vector<SupplierOut> SupplyService::list_suppliers(const std::string& q) {
    Operation op(m_core, Operation::Kind::read);
    const std::string needle = trim(q);
    std::vector<SupplierOut> out;
    auto rows =
        needle.empty()
            ? op.db().query(std::string(kSupplierSelect) + "ORDER BY s.name COLLATE russian, s.id")
            : op.db().query(
                  std::string(kSupplierSelect) +
                      "WHERE casefold(COALESCE(s.name, '')) LIKE '%' || casefold(?1) || '%' "
                      "OR casefold(COALESCE(s.contact_name, '')) LIKE '%' || casefold(?1) || '%' "
                      "OR casefold(COALESCE(s.phone, '')) LIKE '%' || casefold(?1) || '%' "
                      "OR casefold(COALESCE(s.email, '')) LIKE '%' || casefold(?1) || '%' "
                      "ORDER BY s.name COLLATE russian, s.id",
                  needle);
    while (rows.step()) {
        out.push_back(supplier_from_row(rows));
    }
    return out;
}

std::optional<SupplierOut> SupplyService::get_supplier(std::int64_t supplier_id) {
    Operation op(m_core, Operation::Kind::read);
    return find_supplier(op, supplier_id);
}

SupplierOut SupplyService::create_supplier(const SupplierCreate& data) {
    Operation op(m_core);
    const std::string name = required_supplier_name(data.name);
    check_supplier_name_free(op, name, std::nullopt);
    op.db().run(
        "INSERT INTO suppliers (name, contact_name, phone, email, note, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        name, optional_text(data.contact_name), optional_text(data.phone),
        optional_text(data.email), optional_text(data.note), op.clock().local_now());
    const std::int64_t id = op.db().last_insert_id();
    auto out = find_supplier(op, id);
    op.commit();
    return *out;
}

SupplierOut SupplyService::update_supplier(std::int64_t supplier_id, const SupplierUpdate& data) {
    Operation op(m_core);
    auto current = find_supplier(op, supplier_id);
    if (!current) {
        throw RuleError("Поставщик не найден");
    }
    std::string name = current->name;
    if (data.name && data.name.value) {
        name = required_supplier_name(*data.name.value);
        check_supplier_name_free(op, name, supplier_id);
    }
    auto apply = [](const Patch<std::string>& patch, const std::optional<std::string>& stored) {
        return patch ? optional_text(patch.value) : stored;
    };
    op.db().run(
        "UPDATE suppliers SET name = ?, contact_name = ?, phone = ?, email = ?, note = ? "
        "WHERE id = ?",
        name, apply(data.contact_name, current->contact_name), apply(data.phone, current->phone),
        apply(data.email, current->email), apply(data.note, current->note), supplier_id);
    auto out = find_supplier(op, supplier_id);
    op.commit();
    return *out;
}

bool SupplyService::delete_supplier(std::int64_t supplier_id) {
    Operation op(m_core);
    if (!op.db().scalar_int("SELECT id FROM suppliers WHERE id = ?", supplier_id)) {
        return false;
    }
    // The orders stay in the history, without their supplier.
    op.db().run("UPDATE supply_orders SET supplier_id = NULL WHERE supplier_id = ?", supplier_id);
    op.db().run("DELETE FROM suppliers WHERE id = ?", supplier_id);
    op.commit();
    return true;
}

// ---- supply orders ----

std::vector<SupplyOut> SupplyService::list_supplies(const std::optional<std::string>& status,
                                                    std::optional<std::int64_t> before_id,
                                                    std::optional<std::int64_t> limit) {
    Operation op(m_core, Operation::Kind::read);
    const bool filtered = status && !status->empty();
    // Only fixed fragments go into the text; every value is bound.
    std::string sql = std::string(kSupplySelect) + "WHERE 1";
    if (filtered) {
        sql += " AND o.status = ?1";
    }
    if (before_id) {
        sql += " AND o.id < ?2";
    }
    // A page walks the ids down from its start (through the status index when filtered) and
    // stops after `limit` rows, however many orders there are.
    sql += limit ? " ORDER BY o.id DESC LIMIT ?3" : " ORDER BY o.created_at DESC, o.id DESC";
    auto rows = op.db().prepare(sql);
    if (filtered) {
        rows.bind(1, *status);
    }
    if (before_id) {
        rows.bind(2, *before_id);
    }
    if (limit) {
        rows.bind(3, *limit);
    }
    std::vector<SupplyOut> out;
    while (rows.step()) {
        out.push_back(supply_from_row(rows));
    }
    return out;
}

std::string SupplyService::next_product_sku(Operation& op) {
    long long next = 10000;
    auto rows = op.db().query("SELECT sku FROM products WHERE upper(substr(sku, 1, 4)) = 'ART-'");
    while (rows.step()) {
        if (const auto number = generated_sku_number(rows.text(0))) {
            next = std::max(next, *number + 1);
        }
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "ART-%05lld", next);
    return buf;
}

SupplyOut SupplyService::create_supply(const SupplyCreate& data) {
    Operation op(m_core);
    const std::string product_name = trim(data.product_name);
    if (product_name.empty()) {
        throw RuleError("Укажите название товара");
    }
    const double qty = data.qty.value_or(0);
    if (qty <= 0) {
        throw RuleError("Количество должно быть больше нуля");
    }
    const double purchase_price = data.purchase_price.value_or(0);
    if (purchase_price < 0) {
        throw RuleError("Цена закупки не может быть отрицательной");
    }
    double sale_price = data.sale_price.value_or(0);
    if (sale_price <= 0) {
        sale_price = purchase_price;
    }
    if (!data.category_id) {
        throw RuleError("Выберите категорию для склада");
    }
    if (!op.db().scalar_int("SELECT id FROM categories WHERE id = ?", *data.category_id)) {
        throw RuleError("Категория не найдена");
    }
    if (data.supplier_id &&
        !op.db().scalar_int("SELECT id FROM suppliers WHERE id = ?", *data.supplier_id)) {
        throw RuleError("Поставщик не найден");
    }
    const double charge = order_charge(qty, purchase_price);
    check_money_figure("Сумма заказа", charge);
    const bool paid = charge > kMoneyTolerance;
    if (paid) {
        if (!data.account_id) {
            throw RuleError("Выберите счёт для списания суммы заказа");
        }
        auto account = op.db().query(
            "SELECT name, balance FROM accounts WHERE id = ? AND is_active = 1", *data.account_id);
        if (!account.step()) {
            throw RuleError("Счёт не найден");
        }
        const double balance = account.real("balance");
        if (balance + kMoneyTolerance < charge) {
            throw RuleError("Недостаточно средств на «" + account.text("name") + "». Нужно " +
                            money_plain(charge) + ", доступно " + money_plain(balance));
        }
    } else if (data.account_id &&
               !op.db().scalar_int("SELECT id FROM accounts WHERE id = ?", *data.account_id)) {
        // A free order keeps the account it names; one that does not exist cannot be stored.
        throw RuleError("Счёт не найден");
    }

    const std::string now = op.clock().local_now();
    op.db().run(
        "INSERT INTO supply_orders (product_name, supplier_id, category_id, qty, purchase_price, "
        "sale_price, account_id, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'pending', ?)",
        product_name, data.supplier_id, data.category_id, qty, purchase_price, sale_price,
        data.account_id, now);
    const std::int64_t id = op.db().last_insert_id();
    if (paid) {
        MoneyService::change_balance(op, *data.account_id, -charge);
        write_journal(op, {.account_id = data.account_id,
                           .kind = "expense",
                           .title = "Заказ поставки",
                           .detail = product_name + " × " + number_short(qty) + " · поставка #" +
                                     std::to_string(id),
                           .amount = charge,
                           .created_at = now});
    }
    auto out = find_supply(op, id);
    op.commit();
    return *out;
}

std::optional<SupplyOut> SupplyService::accept_supply(std::int64_t supply_id) {
    Operation op(m_core);
    auto order = find_supply(op, supply_id);
    if (!order || order->status != "pending") {
        return std::nullopt;
    }
    const double sale_price = order->sale_price > 0 ? order->sale_price : order->purchase_price;
    if (!order->category_id) {
        throw RuleError("У поставки не указана категория. Создайте заказ заново с категорией.");
    }
    const std::string now = op.clock().local_now();
    const auto existing = op.db().scalar_int(
        "SELECT id FROM products WHERE is_active = 1 AND is_service = 0 "
        "AND casefold(name) = casefold(?) ORDER BY id LIMIT 1",
        trim(order->product_name));
    std::int64_t product_id = 0;
    if (existing) {
        product_id = *existing;
        check_quantity_figure(
            "Остаток «" + order->product_name + "»",
            op.db().scalar_real("SELECT stock FROM products WHERE id = ?", product_id).value_or(0) +
                order->qty);
        op.db().run(
            "UPDATE products SET stock = stock + ?, purchase_price = ?, "
            "sale_price = CASE WHEN ? > 0 THEN ? ELSE sale_price END, category_id = ?, "
            "updated_at = ? WHERE id = ?",
            order->qty, order->purchase_price, sale_price, sale_price, *order->category_id, now,
            product_id);
    } else {
        op.db().run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "unit, is_service, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'шт', 0, ?, ?)",
            next_product_sku(op), order->product_name, *order->category_id, order->purchase_price,
            sale_price, order->qty, now, now);
        product_id = op.db().last_insert_id();
    }
    op.db().run(
        "UPDATE supply_orders SET status = 'accepted', accepted_at = ?, product_id = ?, "
        "category_id = ? WHERE id = ?",
        now, product_id, *order->category_id, supply_id);
    auto out = find_supply(op, supply_id);
    op.commit();
    return out;
}

bool SupplyService::delete_supply(std::int64_t supply_id) {
    Operation op(m_core);
    auto order = find_supply(op, supply_id);
    if (!order) {
        return false;
    }
    const double refund = order_charge(order->qty, order->purchase_price);
    if (order->status == "pending" && order->account_id && refund > kMoneyTolerance) {
        MoneyService::change_balance(op, *order->account_id, refund);
        write_journal(op, {.account_id = order->account_id,
                           .kind = "income",
                           .title = "Отмена поставки",
                           .detail = "Возврат · поставка #" + std::to_string(supply_id),
                           .amount = refund,
                           .created_at = op.clock().local_now()});
    }
    op.db().run("DELETE FROM supply_orders WHERE id = ?", supply_id);
    op.commit();
    return true;
}

}  // namespace vendello::backend
