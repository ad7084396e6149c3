#pragma once

// Price tags, 58 × 40 mm: the shop's name, the product name, the price in large type and, when
// the product has a barcode or SKU, the code as a scannable barcode with the code under it.

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace vendello::backend {
struct ProductOut;
}

namespace vendello::app {

inline constexpr double kPriceTagWidthMm = 58;
inline constexpr double kPriceTagHeightMm = 40;

struct PriceTagProduct {
    QString name{};
    double price = 0;
    QString sku{};
    QString barcode{};
};

PriceTagProduct price_tag_product(const backend::ProductOut& product);

// One tag as an HTML page; an empty shop name prints "Vendello".
QString build_price_tag_html(const QString& name, double price, const QString& sku = {},
                             const QString& barcode = {}, const QString& store_name = {});

// Prints one tag on the price-tag printer (or through the print dialog); `price` overrides the
// product's. Refuses a price of 0 or less with a warning. True when the tag was sent.
bool print_price_tag(const PriceTagProduct& product, QWidget* parent = nullptr,
                     bool force_dialog = false, std::optional<double> price = std::nullopt);

struct PriceTagCopies {
    PriceTagProduct product;
    int count = 1;
};

// One print job, one tag per page, each product `count` times (a count of 0 or less prints
// none). Refuses the whole job when a printed product has a price of 0 or less or when nothing
// is to print. True when the job was sent.
bool print_price_tags(const std::vector<PriceTagCopies>& tags, QWidget* parent = nullptr,
                      bool force_dialog = false);

// A tag of a made-up product, to try the printer.
bool print_test_label(QWidget* parent = nullptr);

}  // namespace vendello::app
