/*
 * Decides what may go into a kit, what it costs and what is sent to save it, with no widgets or
 * server calls of its own. Lines come either from products picked out of the filtered catalogue,
 * merged one per product, or from a stored kit. Those lines then feed the cost sums, the cost
 * text, the save check and the payload. The functions keep no state between calls, so the caller
 * owns the line list and asks again after it changes.
 */
#include "app/warehouse/kit_rules.h"

#include <cmath>

#include "app/ui/money_text.h"

namespace vendello::app {

std::vector<Product> kit_catalogue(const std::vector<Product>& products,
                                   std::optional<std::int64_t> editing_kit_id) {
    std::vector<Product> out;
    for (const Product& product : products) {
        // Zero and negative stock both drop a product. Entries with a task or dish id are skipped
        // here, so the code below never compares or copies them.
        if (product.is_service || product.is_kit || product.stock <= 0 || is_task_id(product.id) ||
            is_dish_id(product.id)) {
            continue;
        }
        // A kit must not list itself as a component; without an editing id the test is skipped.
        if (editing_kit_id && product.id.toLongLong() == *editing_kit_id) {
            continue;
        }
        out.push_back(product);
    }
    return out;
}

// Picking the same product twice raises its quantity instead of adding a second line: 2 and then 3
// give one line of 5. The prices, stock and unit of the existing line stay as first taken.
void add_kit_line(std::vector<KitLine>& lines, const Product& product, double quantity) {
    const std::int64_t id = product.id.toLongLong();
    for (KitLine& line : lines) {
        if (line.product_id == id) {
            line.quantity += quantity;
            return;
        }
    }
    lines.push_back({.product_id = id,
                     .sku = product.sku,
                     .name = product.name,
                     .quantity = quantity,
                     .purchase = product.purchase_price,
                     .sale = product.price,
                     .stock = product.stock,
                     .unit = product.unit.isEmpty() ? QStringLiteral("шт") : product.unit});
}

std::vector<KitLine> kit_lines(const backend::KitOut& kit, const std::vector<Product>& catalogue) {
    std::vector<KitLine> out;
    for (const backend::KitItemOut& item : kit.items) {
        double sale = item.sale_price;
        // Zero counts as "no sale price stored". If the catalogue passed in lacks the product, the
        // price stays 0 and the component adds nothing to the sale total.
        if (sale == 0) {
            for (const Product& product : catalogue) {
                if (product.id.toLongLong() == item.product_id) {
                    sale = product.price;
                    break;
                }
            }
        }
        out.push_back(
            {.product_id = item.product_id,
             .sku = QString::fromStdString(item.product_sku),
             .name = QString::fromStdString(item.product_name),
             .quantity = item.quantity,
             .purchase = item.purchase_price,
             .sale = sale,
             .stock = item.stock,
             .unit = item.unit.empty() ? QStringLiteral("шт") : QString::fromStdString(item.unit)});
    }
    return out;
}

KitCost kit_cost(const std::vector<KitLine>& lines) {
    KitCost cost;
    double total = 0;
    for (const KitLine& line : lines) {
        cost.purchase_per_kit += line.purchase * line.quantity;
        total += line.sale * line.quantity;
    }
    // Rounded once, after summing, so errors of single lines don't pile up: 3 pieces at 0.333 sum
    // to 0.999 and become 1.00. The purchase sum is left unrounded.
    cost.components_total = std::round(total * 100) / 100;
    return cost;
}

QString kit_cost_text(const std::vector<KitLine>& lines, double sale_price, int kits,
                      bool create_mode) {
    const KitCost cost = kit_cost(lines);
    if (create_mode) {
        // The three-argument call fills %1 to %3, then each later call fills the lowest marker
        // left, so the order of the calls must match the text. With a purchase of 150 per kit and
        // 4 kits, %5 shows 600.
        return QStringLiteral(
                   "Закупка 1 комплекта: %1 · продажа компонентов: %2 · цена "
                   "комплекта: %3 · списание закупки на %4 шт: %5 · позиций: %6")
            .arg(signed_money_text(cost.purchase_per_kit), signed_money_text(cost.components_total),
                 signed_money_text(sale_price))
            .arg(kits)
            .arg(signed_money_text(cost.purchase_per_kit * kits))
            .arg(lines.size());
    }
    return QStringLiteral(
               "Закупка состава: %1 · продажа компонентов: %2 · цена комплекта: %3 · "
               "позиций: %4")
        .arg(signed_money_text(cost.purchase_per_kit), signed_money_text(cost.components_total),
             signed_money_text(sale_price))
        .arg(lines.size());
}

// Only the first problem is reported, in the order name, article, lines, price. Text made of
// spaces alone counts as missing.
std::optional<QString> kit_save_problem(const QString& name, const QString& sku,
                                        const std::vector<KitLine>& lines, double sale_price) {
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("Укажите название.");
    }
    if (sku.trimmed().isEmpty()) {
        return QStringLiteral("Укажите артикул.");
    }
    if (lines.empty()) {
        return QStringLiteral("Добавьте товары в комплект.");
    }
    if (sale_price <= 0) {
        return QStringLiteral("Укажите цену продажи больше нуля.");
    }
    return std::nullopt;
}

// A missing category or a blank barcode is sent as an explicit null, so the key is present either
// way.
Json kit_payload(const QString& name, const QString& sku, std::optional<std::int64_t> category_id,
                 double sale_price, const QString& barcode, const std::vector<KitLine>& lines,
                 std::optional<int> kits) {
    Json items = Json::array();
    for (const KitLine& line : lines) {
        // Only the id and the per-kit quantity are sent; the prices and stock of a line serve the
        // display and the cost sums.
        items.push_back({{"product_id", line.product_id}, {"quantity", line.quantity}});
    }
    Json payload{{"name", name.trimmed().toStdString()},
                 {"sku", sku.trimmed().toStdString()},
                 {"category_id", category_id ? Json(*category_id) : Json(nullptr)},
                 {"sale_price", sale_price},
                 {"barcode", barcode.trimmed().isEmpty() ? Json(nullptr)
                                                         : Json(barcode.trimmed().toStdString())},
                 {"items", items}};
    if (kits) {
        payload["qty"] = *kits;
    }
    return payload;
}

}  // namespace vendello::app
