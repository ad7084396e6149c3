#pragma once

// A stock count held in memory: one line per stocked product with the stock the books had when
// the count began and what was counted since, and the rules over them (which lines a filter
// shows, what a scan finds, the totals, what applying the count sends).

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api/product_cache.h"
#include "backend/wire/catalog_records.h"

namespace vendello::app {

struct InvLine {
    std::int64_t product_id = 0;
    QString name;
    QString sku;
    QString barcode;
    QString unit;
    // The stock when the count began; it stays so even if the stock moves meanwhile.
    double book = 0;
    double counted = 0;
    // Changed by the user during this count.
    bool touched = false;
    double purchase_price = 0;
};

enum class InvStartMode { from_book, from_zero };
enum class InvFilter { all, diff, touched, same };

struct InvStats {
    int lines = 0;
    int touched = 0;
    int differing = 0;
    // Σ counted − book over the lines counted above book.
    double surplus = 0;
    // Σ book − counted over the lines counted below book.
    double shortage = 0;
};

// |counted − book| ≥ 0.0001.
bool line_differs(const InvLine& line);
bool line_shown(const InvLine& line, InvFilter filter);
// Book and counted both whole (within 0.0005): the fact field then takes whole numbers.
bool line_whole(const InvLine& line);
// "0" below 0.0001, else the quantity with "+" before a positive one: "+3", "-1.5".
QString difference_text(double difference);
// "Товаров: 3 · изменено: 1 · расхождений: 2 · излишек: 4 · недостача: 0.5".
QString stats_text(const InvStats& stats);
// The question before applying: how many lines differ and by how much.
QString apply_question(const InvStats& stats);

class InventoryCount {
public:
    // One line per product that is not a service, in the given order; counted = book, or 0 when
    // the count starts from zero.
    void start(const std::vector<Product>& products, InvStartMode mode);
    void clear();

    const std::vector<InvLine>& lines() const { return m_lines; }
    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    bool any_touched() const;

    // The user's value for one line: it is counted and marked touched.
    void set_counted(std::size_t index, double counted);
    // A scan: one more counted.
    void add_one(std::size_t index);
    // Every line counted at its book value and untouched again.
    void fill_from_book();
    // Every line counted as 0 and touched.
    void zero_all();

    // The line a scanned or typed text names: the first whose barcode or SKU equals it without
    // regard to case, else the first whose name, SKU or barcode contains it.
    std::optional<std::size_t> find(const QString& text) const;

    InvStats stats() const;
    // What the surpluses cost at purchase prices: Σ (counted − book) × purchase price over the
    // lines counted above book.
    double surplus_cost() const;
    // The apply request. Only the lines the user touched or that differ from the books go out:
    // the server leaves every product it is not sent alone, so a large count stays a small
    // request and untouched stock moved by sales meanwhile is not set back.
    nlohmann::json apply_payload(std::optional<std::int64_t> account_id, const QString& note) const;

private:
    // Case-folded name, SKU and barcode of each line, made once so that a scan over a large
    // count compares without folding every line again.
    struct Keys {
        QString name;
        QString sku;
        QString barcode;
    };

    std::vector<InvLine> m_lines;
    std::vector<Keys> m_keys;
};

}  // namespace vendello::app
