#include "app/api/product_cache.h"

#include <QSet>

#include <algorithm>
#include <optional>

#include "app/api/api_client.h"
#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/product_rows.h"
#include "app/ui/name_order.h"

namespace vendello::app {

namespace {

const QString kReload = QStringLiteral("reload");

// The built-in "all" entry is always first. mid(1) leaves it out of the duplicate check, so a real
// category with the same name is still listed. Names " Tea ", "Tea" and "" add a single "Tea".
QStringList category_names(const std::vector<backend::CategoryOut>& rows) {
    QStringList names{QString::fromUtf8(kAllCategories)};
    for (const backend::CategoryOut& row : rows) {
        const QString name = QString::fromStdString(row.name).trimmed();
        if (!name.isEmpty() && !names.mid(1).contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// The window's list order: name in Russian alphabetical order, then id.
bool listed_before(const Product& a, const Product& b) {
    const int by_name = compare_names(a.name, b.name);
    if (by_name != 0) {
        return by_name < 0;
    }
    return a.id.toLongLong() < b.id.toLongLong();
}

// A whole list put in that order; each name's key is made once.
void sort_listed(std::vector<Product>& products) {
    struct Keyed {
        QCollatorSortKey key;
        std::size_t at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        keyed.push_back({name_sort_key(products[i].name), i});
    }
    std::sort(keyed.begin(), keyed.end(), [&products](const Keyed& x, const Keyed& y) {
        const int by_name = x.key.compare(y.key);
        if (by_name != 0) {
            return by_name < 0;
        }
        return products[x.at].id.toLongLong() < products[y.at].id.toLongLong();
    });
    std::vector<Product> sorted;
    sorted.reserve(products.size());
    for (const Keyed& k : keyed) {
        sorted.push_back(std::move(products[k.at]));
    }
    products = std::move(sorted);
}

}  // namespace

ProductAnswer read_listed_answer(std::string_view text) {
    ProductAnswer answer = read_product_answer(text);
    if (answer.full) {
        sort_listed(answer.products);
    }
    return answer;
}

// For a partial answer `products` must already be in `listed_before` order. With A(1) and C(3)
// held, a new price for C(3) is replaced in place; renaming 1 to D finds no match, so the old A(1)
// is erased and the result is C(3), D(1).
void apply_product_answer(std::vector<Product>& products, ProductAnswer&& answer) {
    // A full answer is taken in the order it came, without sorting, so the server's order has to
    // agree with `listed_before`.
    if (answer.full) {
        products = std::move(answer.products);
        return;
    }
    // A row whose name stayed (a sale, a price or stock change) is found where it is and
    // replaced there. Any other leaves its place and comes back where its name now puts it.
    std::vector<Product> placed;
    for (Product& row : answer.products) {
        const auto at = std::lower_bound(products.begin(), products.end(), row, listed_before);
        if (at != products.end() && at->id == row.id) {
            *at = std::move(row);
        } else {
            placed.push_back(std::move(row));
        }
    }
    // When every row was replaced in place the order is unchanged, and the pass over the whole
    // list can be skipped.
    if (placed.empty() && answer.removed_ids.empty()) {
        return;
    }
    QSet<QString> leaving;
    leaving.reserve(static_cast<qsizetype>(placed.size() + answer.removed_ids.size()));
    for (const Product& row : placed) {
        leaving.insert(row.id);
    }
    for (const std::int64_t id : answer.removed_ids) {
        leaving.insert(QString::number(id));
    }
    // Must run before the new rows are appended, since they carry the same ids and would be erased
    // too.
    std::erase_if(products, [&leaving](const Product& p) { return leaving.contains(p.id); });
    std::sort(placed.begin(), placed.end(), listed_before);
    // An index rather than an iterator, because the insert may reallocate the vector.
    const auto middle = static_cast<std::ptrdiff_t>(products.size());
    products.insert(products.end(), std::make_move_iterator(placed.begin()),
                    std::make_move_iterator(placed.end()));
    std::inplace_merge(products.begin(), products.begin() + middle, products.end(), listed_before);
}

// The result of one load on its way to `apply`. `categories` stays empty when they were not
// requested or their request failed.
struct ProductCache::Loaded {
    std::uint64_t number = 0;
    // The version the answer was asked against.
    std::string since;
    ProductAnswer answer;
    std::optional<std::vector<backend::CategoryOut>> categories;
};

ProductCache& ProductCache::instance() {
    static ProductCache cache;
    return cache;
}

ProductCache::ProductCache() : m_categories{QString::fromUtf8(kAllCategories)} {
    connect(&app_events(), &AppEvents::sale_completed, this, [this] { reload(false); });
    connect(&app_events(), &AppEvents::products_changed, this, [this] { reload(); });
}

void ProductCache::reload(bool with_categories) {
    const std::uint64_t number = ++m_sent;
    m_categories_due = m_categories_due || with_categories;
    call_runner().run<Loaded>(
        this, kReload,
        {.work =
             [number, since = m_version, categories = m_categories_due](ApiClient& api) {
                 Loaded loaded{
                     number, since, read_listed_answer(CatalogApi(api).products_since(since)), {}};
                 if (categories) {
                     try {
                         loaded.categories = CatalogApi(api).categories();
                     } catch (const std::exception&) {
                         // The previous category list stays.
                     }
                 }
                 return loaded;
             },
         .done = [this](Loaded loaded) { apply(std::move(loaded)); },
         .failed = [this](const QString& error) { emit reload_failed(error); }});
}

void ProductCache::reload_now() {
    reload();
    // A stale answer sends another reload, which is waited for too.
    call_runner().wait_for(this, kReload);
}

bool ProductCache::reloading() const {
    return call_runner().busy(this, kReload);
}

// The names are built first, because the move leaves `records` without its rows.
void ProductCache::set_categories(std::vector<backend::CategoryOut> records) {
    m_categories = category_names(records);
    m_category_records = std::move(records);
}

void ProductCache::apply(Loaded loaded) {
    if (loaded.number <= m_applied) {
        return;
    }
    if (!loaded.answer.full && loaded.since != m_version) {
        // Changes against a list this cache no longer holds: ask again from the one it holds.
        reload(false);
        return;
    }
    m_applied = loaded.number;
    m_version = loaded.answer.version;
    m_restored_from.reset();
    apply_product_answer(m_products, std::move(loaded.answer));
    if (loaded.categories) {
        set_categories(std::move(*loaded.categories));
        m_categories_due = false;
    }
    emit products_reloaded();
}

void ProductCache::restore(std::vector<Product> products,
                           std::vector<backend::CategoryOut> categories, std::string version,
                           QDateTime saved_at) {
    m_products = std::move(products);
    set_categories(std::move(categories));
    m_version = std::move(version);
    m_restored_from = saved_at;
    emit products_reloaded();
}

void ProductCache::take_stock(const nlohmann::json& sale_items) {
    for (const nlohmann::json& item : sale_items) {
        const auto id = item.find("product_id");
        if (id == item.end() || !id->is_number_integer()) {
            continue;
        }
        const QString key = QString::number(id->get<std::int64_t>());
        const auto product = std::find_if(m_products.begin(), m_products.end(),
                                          [&key](const Product& p) { return p.id == key; });
        if (product != m_products.end() && !product->is_service) {
            product->stock -= item.value("qty", 0.0);
        }
    }
    emit products_reloaded();
}

// A failed request is not reported here; the caller then receives the list held before.
const std::vector<Product>& reload_products_from_api() {
    product_cache().reload_now();
    return product_cache().products();
}

const std::vector<Product>& cached_products() {
    return product_cache().products();
}

const QStringList& cached_categories() {
    return product_cache().categories();
}

}  // namespace vendello::app
