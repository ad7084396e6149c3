#include "backend/catalog/kit_service.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "backend/catalog/catalog_service.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

namespace {

// Quantity per kit by component id, ordered by id.
using Composition = std::map<std::int64_t, double>;

// A component as the composition uses it.
struct Component {
    ProductOut product;
    double quantity = 0;
};

// Merges items naming the same product; ordered by product id.
Composition normalize_kit_items(const std::vector<KitItemIn>& items) {
    if (items.empty()) {
        throw RuleError("Добавьте хотя бы один товар в комплект");
    }
    Composition out;
    for (const KitItemIn& item : items) {
        if (item.product_id <= 0) {
            throw RuleError("Некорректный товар в комплекте");
        }
        if (item.quantity <= 0) {
            throw RuleError("Количество в комплекте должно быть больше нуля");
        }
        out[item.product_id] += item.quantity;
    }
    return out;
}

// Components are active goods that are not kits themselves: kits do not nest.
std::vector<Component> load_kit_components(Operation& op, CatalogService& catalog,
                                           const Composition& composition) {
    std::vector<Component> out;
    for (const auto& [product_id, quantity] : composition) {
        auto product = catalog.get_product_in(op, product_id);
        if (!product || !product->is_active) {
            throw RuleError("Товар #" + std::to_string(product_id) + " не найден");
        }
        if (product->is_service) {
            throw RuleError("«" + product->name + "» — услуга, её нельзя добавить в комплект");
        }
        if (product->is_kit) {
            throw RuleError("«" + product->name +
                            "» — уже комплект, вложенные комплекты запрещены");
        }
        out.push_back({std::move(*product), quantity});
    }
    return out;
}

double per_kit_purchase_price(const std::vector<Component>& components) {
    double sum = 0;
    for (const Component& c : components) {
        sum += c.product.purchase_price * c.quantity;
    }
    return round2(sum);
}

Composition stored_composition(Operation& op, std::int64_t kit_id) {
    Composition out;
    auto rows = op.db().query(
        "SELECT component_product_id, quantity FROM product_kit_items WHERE product_id = ?",
        kit_id);
    while (rows.step()) {
        out[rows.int64(0)] += rows.real(1);
    }
    return out;
}

void insert_composition(Operation& op, std::int64_t kit_id, const Composition& composition) {
    for (const auto& [component_id, quantity] : composition) {
        op.db().run(
            "INSERT INTO product_kit_items (product_id, component_product_id, quantity, "
            "created_at) VALUES (?, ?, ?, ?)",
            kit_id, component_id, quantity, op.clock().local_now());
    }
}

std::vector<KitItemOut> kit_items_out(Operation& op, std::int64_t kit_id) {
    auto rows = op.db().query(
        "SELECT k.component_product_id, p.name, p.sku, k.quantity, p.purchase_price, "
        "p.sale_price, p.stock, p.unit FROM product_kit_items k "
        "JOIN products p ON p.id = k.component_product_id WHERE k.product_id = ? "
        "ORDER BY p.name COLLATE russian, p.id",
        kit_id);
    std::vector<KitItemOut> out;
    while (rows.step()) {
        KitItemOut item;
        item.product_id = rows.int64(0);
        item.product_name = rows.text(1);
        item.product_sku = rows.text(2);
        item.quantity = rows.real(3);
        item.purchase_price = rows.opt_real(4).value_or(0);
        item.sale_price = rows.opt_real(5).value_or(0);
        item.stock = rows.opt_real(6).value_or(0);
        item.unit = rows.opt_text(7).value_or("шт");
        out.push_back(std::move(item));
    }
    return out;
}

std::string require_kit_name(const std::optional<std::string>& raw) {
    std::string name = trim(raw.value_or(""));
    if (name.empty()) {
        throw RuleError("Укажите название комплекта");
    }
    return name;
}

std::string require_kit_sku(Operation& op, const std::optional<std::string>& raw,
                            std::optional<std::int64_t> except_id) {
    std::string sku = trim(raw.value_or(""));
    if (sku.empty()) {
        throw RuleError("Укажите артикул");
    }
    if (sku_in_use(op, sku, except_id)) {
        throw RuleError("Артикул «" + sku + "» уже используется");
    }
    return sku;
}

void check_sale_price(double price) {
    if (price < 0) {
        throw RuleError("Цена продажи не может быть отрицательной");
    }
}

std::string kit_unit(const std::optional<std::string>& raw) {
    std::string unit = trim(raw.value_or(""));
    return unit.empty() ? std::string("компл") : unit;
}

std::optional<std::string> kit_barcode(const std::optional<std::string>& raw) {
    std::string barcode = trim(raw.value_or(""));
    if (barcode.empty()) {
        return std::nullopt;
    }
    return barcode;
}

}  // namespace

KitService::KitService(ServiceCore& core, CatalogService& catalog)
    : m_core(core), m_catalog(catalog) {}

std::optional<KitOut> KitService::get_kit_in(Operation& op, std::int64_t product_id) {
    auto product = m_catalog.get_product_in(op, product_id);
    if (!product || !product->is_kit) {
        return std::nullopt;
    }
    KitOut out;
    static_cast<ProductOut&>(out) = std::move(*product);
    out.items = kit_items_out(op, product_id);
    return out;
}

std::optional<KitOut> KitService::get_kit(std::int64_t product_id) {
    Operation op(m_core, Operation::Kind::read);
    return get_kit_in(op, product_id);
}

KitOut KitService::create_kit(const KitCreate& data) {
    Operation op(m_core);
    const std::string name = require_kit_name(data.name);
    if (trim(data.sku).empty()) {
        throw RuleError("Укажите артикул");
    }
    check_sale_price(data.sale_price);
    if (data.qty <= 0) {
        throw RuleError("Количество комплектов должно быть больше нуля");
    }
    if (data.category_id && !category_exists(op, *data.category_id)) {
        throw RuleError("Категория не найдена");
    }
    const std::string sku = require_kit_sku(op, data.sku, std::nullopt);
    const Composition composition = normalize_kit_items(data.items);
    const std::vector<Component> components = load_kit_components(op, m_catalog, composition);
    for (const Component& c : components) {
        const double need = c.quantity * data.qty;
        if (c.product.stock + kMoneyTolerance < need) {
            throw RuleError("Недостаточно «" + c.product.name + "»: нужно " + number_general(need) +
                            ", на складе " + number_general(c.product.stock));
        }
    }

    const std::string now = op.clock().local_now();
    std::int64_t kit_id = 0;
    try {
        op.db().run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "unit, barcode, is_service, is_kit, is_active, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 1, ?, ?)",
            sku, name, data.category_id, per_kit_purchase_price(components), data.sale_price,
            data.qty, kit_unit(data.unit), kit_barcode(data.barcode), now, now);
        kit_id = op.db().last_insert_id();
        for (const Component& c : components) {
            op.db().run("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ?",
                        c.quantity * data.qty, now, c.product.id);
        }
        insert_composition(op, kit_id, composition);
    } catch (const SqliteError& e) {
        throw RuleError(std::string("Не удалось сохранить комплект: ") + e.what());
    }
    auto out = get_kit_in(op, kit_id);
    if (!out) {
        throw RuleError("Комплект не создан");
    }
    op.commit();
    return std::move(*out);
}

std::optional<KitOut> KitService::update_kit(std::int64_t product_id, const KitUpdate& data) {
    Operation op(m_core);
    const auto kit = m_catalog.get_product_in(op, product_id);
    if (!kit || !kit->is_kit) {
        return std::nullopt;
    }
    const bool any_field = data.name || data.sku || data.category_id || data.sale_price ||
                           data.unit || data.barcode || data.items;
    if (!any_field) {
        return get_kit_in(op, product_id);
    }

    ProductOut next = *kit;
    if (data.name) {
        next.name = require_kit_name(data.name.value);
    }
    if (data.sku) {
        next.sku = require_kit_sku(op, data.sku.value, product_id);
    }
    if (data.sale_price) {
        // The column cannot be empty; refuse a cleared price as a rule, not a database failure.
        if (!data.sale_price.value) {
            throw RuleError("Укажите цену продажи");
        }
        check_sale_price(*data.sale_price.value);
        next.sale_price = *data.sale_price.value;
    }
    if (data.category_id) {
        if (data.category_id.value && !category_exists(op, *data.category_id.value)) {
            throw RuleError("Категория не найдена");
        }
        next.category_id = data.category_id.value;
    }
    if (data.unit) {
        next.unit = kit_unit(data.unit.value);
    }
    if (data.barcode) {
        next.barcode = kit_barcode(data.barcode.value);
    }

    // Component stock held by the kits already assembled moves with the composition.
    const double kits = std::max(0.0, kit->stock);
    const bool new_composition = data.items && data.items.value;
    Composition composition;
    std::map<std::int64_t, double> extra_need;
    if (new_composition) {
        composition = normalize_kit_items(*data.items.value);
        if (composition.count(product_id) > 0) {
            throw RuleError("Комплект не может содержать сам себя");
        }
        const std::vector<Component> components = load_kit_components(op, m_catalog, composition);
        const Composition old = stored_composition(op, product_id);
        std::set<std::int64_t> ids;
        for (const auto& [id, quantity] : old) {
            ids.insert(id);
        }
        for (const auto& [id, quantity] : composition) {
            ids.insert(id);
        }
        for (const std::int64_t id : ids) {
            const double before = old.count(id) > 0 ? old.at(id) : 0.0;
            const double after = composition.count(id) > 0 ? composition.at(id) : 0.0;
            const double extra = (after - before) * kits;
            extra_need[id] = extra;
            if (extra <= kMoneyTolerance) {
                continue;
            }
            const auto product = m_catalog.get_product_in(op, id);
            if (!product) {
                throw RuleError("Товар #" + std::to_string(id) + " не найден");
            }
            if (product->stock + kMoneyTolerance < extra) {
                throw RuleError("Недостаточно «" + product->name + "»: нужно ещё " +
                                number_general(extra) + ", на складе " +
                                number_general(product->stock));
            }
        }
        next.purchase_price = per_kit_purchase_price(components);
    }

    const std::string now = op.clock().local_now();
    op.db().run(
        "UPDATE products SET sku = ?, name = ?, category_id = ?, purchase_price = ?, "
        "sale_price = ?, unit = ?, barcode = ?, updated_at = ? WHERE id = ?",
        next.sku, next.name, next.category_id, next.purchase_price, next.sale_price, next.unit,
        next.barcode, now, product_id);
    if (new_composition) {
        for (const auto& [id, extra] : extra_need) {
            // A negative extra need puts stock back.
            if (std::fabs(extra) >= kMoneyTolerance) {
                op.db().run("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ?",
                            extra, now, id);
            }
        }
        op.db().run("DELETE FROM product_kit_items WHERE product_id = ?", product_id);
        insert_composition(op, product_id, composition);
    }
    auto out = get_kit_in(op, product_id);
    op.commit();
    return out;
}

}  // namespace vendello::backend
