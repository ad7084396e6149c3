#pragma once

// What the supply page computes from the orders it loaded, apart from any widget: when an order
// was placed, what it costs, how its texts read, how many cards fit a row and what ordering sends.

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "backend/wire/supply_records.h"

namespace vendello::app {

// Orders asked for at a time; "Показать ещё" asks for the next ones, older by id. A card is a
// dozen styled widgets: a page this size fills the screen and is drawn without holding it.
inline constexpr int kSupplyPageSize = 30;
inline constexpr int kSupplyCardWidth = 240;
inline constexpr int kSupplyCardHeight = 330;
inline constexpr int kSupplyCardSpacing = 12;

// The stored text read as "YYYY-MM-DD HH:MM:SS" ("T" taken as a blank; fractions of a second
// and a bare date accepted) from its first 26 characters; anything else counts as `now`.
QDateTime supply_moment(const std::string& stored, const QDateTime& now);

// `total`, or quantity × purchase price when the server left it at 0.
double supply_sum(const backend::SupplyOut& order);

// "3 шт", "0.5 шт".
QString supply_qty(double qty);

bool supply_pending(const backend::SupplyOut& order);
// "Ожидает" / "Принят" on cards and in details.
QString supply_status_short(const backend::SupplyOut& order);
// The product name, or `fallback` when it is blank.
QString supply_product(const backend::SupplyOut& order, const QString& fallback);

// Cards per row: the viewport's width, or the page's less its margins when the viewport is
// narrower than one card; 4 while neither width is known.
int supply_card_columns(int viewport_width, int page_width);

// The details dialog's rows, top to bottom.
std::vector<std::pair<QString, QString>> supply_details(const backend::SupplyOut& order,
                                                        const QDateTime& now);

// What the page says once an order went into stock.
QString supply_accepted_text(const backend::SupplyOut& accepted);

// What the order form holds.
struct SupplyDraft {
    QString product_name;
    std::optional<std::int64_t> supplier_id;
    std::optional<std::int64_t> category_id;
    std::optional<std::int64_t> account_id;
    double qty = 1;
    double purchase_price = 0;
    double sale_price = 0;
};

// The first thing the form still lacks, or nothing when it can be sent.
std::optional<QString> supply_draft_problem(const SupplyDraft& draft);
// The order as sent: a sale price of 0 goes as the purchase price; the supplier and the account
// only when chosen.
nlohmann::json supply_payload(const SupplyDraft& draft);

}  // namespace vendello::app
