#pragma once

// The kit editor's rules: which products may go into a kit, how lines add up, what the kit
// costs and sells for, when it may be saved and what is sent.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/api/api_client.h"
#include "app/api/product_cache.h"
#include "backend/wire/kit_records.h"

namespace vendello::app {

struct KitLine {
    std::int64_t product_id = 0;
    QString sku;
    QString name;
    // Per kit.
    double quantity = 1;
    double purchase = 0;
    double sale = 0;
    double stock = 0;
    QString unit = QStringLiteral("шт");
};

// The goods a kit may take: in stock, neither services nor kits, and not the kit itself.
std::vector<Product> kit_catalogue(const std::vector<Product>& products,
                                   std::optional<std::int64_t> editing_kit_id);

// Adds `quantity` to the line of this product, or appends a line for it.
void add_kit_line(std::vector<KitLine>& lines, const Product& product, double quantity);

// The lines of a stored kit; a component stored without a sale price takes the catalogue's.
std::vector<KitLine> kit_lines(const backend::KitOut& kit, const std::vector<Product>& catalogue);

struct KitCost {
    double purchase_per_kit = 0;
    // Rounded to kopecks.
    double components_total = 0;
};
KitCost kit_cost(const std::vector<KitLine>& lines);

// The line under the composition: purchase, components, price, and in create mode what the
// assembly of `kits` writes off.
QString kit_cost_text(const std::vector<KitLine>& lines, double sale_price, int kits,
                      bool create_mode);

// What keeps the kit from being saved, as the message to show; none when it may be saved.
std::optional<QString> kit_save_problem(const QString& name, const QString& sku,
                                        const std::vector<KitLine>& lines, double sale_price);

// The create_kit payload (with `qty`) or, without `kits`, the update_kit one.
Json kit_payload(const QString& name, const QString& sku, std::optional<std::int64_t> category_id,
                 double sale_price, const QString& barcode, const std::vector<KitLine>& lines,
                 std::optional<int> kits);

}  // namespace vendello::app
