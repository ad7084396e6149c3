#pragma once

// The process-wide product and category caches that the selling screens read. Owned by the GUI
// thread. A reload asks the server only for what changed since the list held and applies it, so
// that after every successful reload the cache equals the server's list (order included); a
// failed reload keeps what was there.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/wire/catalog_records.h"

namespace vendello::app {

inline constexpr const char* kAllCategories = "Все категории";

struct Product {
    // Digits for products, "task:{id}" for tasks, "dish:{id}" for dishes.
    QString id;
    QString name;
    QString sku;
    double price = 0;
    QString category;
    QString unit = QStringLiteral("шт");
    double stock = 0;
    bool is_service = false;
    double purchase_price = 0;
    QString barcode;
    // Catalogue products only; the warehouse groups and filters by it.
    std::optional<std::int64_t> category_id;
    bool is_kit = false;
};

// Entries that are not catalogue products: finished service jobs and menu dishes.
inline bool is_task_id(const QString& id) {
    return id.startsWith(QLatin1String("task:"));
}
inline bool is_dish_id(const QString& id) {
    return id.startsWith(QLatin1String("dish:"));
}

struct ProductAnswer;

class ProductCache : public QObject {
    Q_OBJECT
public:
    static ProductCache& instance();

    const std::vector<Product>& products() const { return m_products; }
    // "Все категории" followed by each category name once, in the server's order.
    const QStringList& categories() const { return m_categories; }
    // The same categories as the server lists them, with ids and parents, for the category
    // picker.
    const std::vector<backend::CategoryOut>& category_records() const { return m_category_records; }
    // The server's token for the list held; "" before the first load.
    const std::string& version() const { return m_version; }

    // Off the UI thread (see CallRunner); a newer reload replaces one still out, taking over its
    // category reload. Catalogue changes start one by themselves; so does a sale, without the
    // categories, which no sale changes.
    void reload(bool with_categories = true);
    // The same, handling events until the answer is in (tests and benches). Never throws.
    void reload_now();
    // A reload is out.
    bool reloading() const;
    // The list a workstation kept from its last session, when the main PC does not answer at
    // start-up; the first reload that succeeds asks only for what changed since.
    void restore(std::vector<Product> products, std::vector<backend::CategoryOut> categories,
                 std::string version, QDateTime saved_at);
    // When the list shown was saved, while it is one kept from an earlier session.
    const std::optional<QDateTime>& restored_from() const { return m_restored_from; }
    // A sale kept on this workstation while the main PC is away: its goods lines (the items of
    // a sale request) leave the stock shown here until the next reload brings the main PC's.
    void take_stock(const nlohmann::json& sale_items);

signals:
    // A reload succeeded; the cache holds the server's list.
    void products_reloaded();
    // A reload failed; the cache keeps what it held.
    void reload_failed(const QString& error);

private:
    struct Loaded;

    ProductCache();
    void apply(Loaded loaded);
    void set_categories(std::vector<backend::CategoryOut> records);

    std::vector<Product> m_products;
    QStringList m_categories;
    std::vector<backend::CategoryOut> m_category_records;
    std::string m_version;
    std::optional<QDateTime> m_restored_from;
    // Every reload is numbered when it is sent; an answer older than the one applied last is
    // dropped, whichever road (worker or calling thread) it came by.
    std::uint64_t m_sent = 0;
    std::uint64_t m_applied = 0;
    // A reload that was to bring the categories too is out.
    bool m_categories_due = false;
};

inline ProductCache& product_cache() {
    return ProductCache::instance();
}

// Reads a product answer as read_product_answer does and puts a whole list in the window's
// order: Russian alphabetical order of names, then id. Making each name's collation key is the
// costly part of a large shop's load, so this runs where the answer is read, off the UI thread.
ProductAnswer read_listed_answer(std::string_view text);
// Applies an answer to a list held in that order; a full answer is taken as read_listed_answer
// ordered it.
void apply_product_answer(std::vector<Product>& products, ProductAnswer&& answer);

// The forms used since the first version of the desktop; the reload waits as reload_now does.
const std::vector<Product>& reload_products_from_api();
const std::vector<Product>& cached_products();
const QStringList& cached_categories();

}  // namespace vendello::app
