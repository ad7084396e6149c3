// A file of products written in one operation: the part of CatalogService behind
// POST /api/products/import.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "backend/catalog/catalog_service.h"
#include "backend/catalog/product_rules.h"
#include "backend/catalog/purchase_account.h"
#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

// A product a row's article already names.
struct KnownProduct {
    std::int64_t id = 0;
    bool is_active = true;
    bool is_service = false;
    bool is_kit = false;
    double stock = 0;
    double purchase_price = 0;
    double sale_price = 0;
    std::string unit;
};

// Every product by its folded article, the fold sku_in_use compares with. Should two products
// share one, the older is taken.
std::unordered_map<std::string, KnownProduct> products_by_article(Operation& op) {
    std::unordered_map<std::string, KnownProduct> out;
    auto rows = op.db().query(
        "SELECT id, sku, is_active, is_service, is_kit, stock, purchase_price, sale_price, unit "
        "FROM products ORDER BY id");
    while (rows.step()) {
        out.try_emplace(fold_case(rows.text_view(1)),
                        KnownProduct{rows.int64(0), stored_flag(rows, 2), stored_flag(rows, 3),
                                     stored_flag(rows, 4), rows.opt_real(5).value_or(0),
                                     rows.opt_real(6).value_or(0), rows.opt_real(7).value_or(0),
                                     rows.opt_text(8).value_or("")});
    }
    return out;
}

// "A / B / C" as its levels, trimmed, empty ones dropped.
std::vector<std::string> path_levels(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        std::string level = trim(std::string_view(path).substr(start, end - start));
        if (!level.empty()) {
            out.push_back(std::move(level));
        }
        start = end + 1;
    }
    return out;
}

// The category tree with the categories the file will add. Names are unique in the whole
// tree, so a level is either found under its parent or must be new to every branch. Planned
// categories carry negative ids until they are created.
class CategoryPlan {
public:
    explicit CategoryPlan(Operation& op) {
        auto rows = op.db().query("SELECT id, name, parent_id FROM categories ORDER BY id");
        while (rows.step()) {
            add(rows.int64(0), rows.text(1), rows.opt_int64(2));
        }
    }

    // The category at the end of the path, planned when missing; nothing for an empty path.
    std::optional<std::int64_t> resolve(const std::vector<std::string>& levels) {
        std::optional<std::int64_t> parent;
        for (const std::string& level : levels) {
            const std::string folded = fold_case(level);
            if (const auto it = m_children.find({parent.value_or(0), folded});
                it != m_children.end()) {
                parent = it->second;
                continue;
            }
            if (m_names.contains(folded)) {
                throw RuleError("Категория «" + level + "» уже есть в другой ветке");
            }
            const std::int64_t planned = -static_cast<std::int64_t>(m_planned.size()) - 1;
            m_planned.push_back({level, parent});
            add(planned, level, parent);
            parent = planned;
        }
        return parent;
    }

    // Creates the planned categories, parents first, through `create`.
    void create_planned(const std::function<std::int64_t(const CategoryCreate&)>& create) {
        for (const auto& [name, parent] : m_planned) {
            CategoryCreate data;
            data.name = name;
            data.parent_id = parent ? std::optional(real_id(*parent)) : std::nullopt;
            m_created.push_back(create(data));
        }
    }

    std::optional<std::int64_t> real_id(std::optional<std::int64_t> id) const {
        if (!id) {
            return std::nullopt;
        }
        return real_id(*id);
    }
    std::int64_t real_id(std::int64_t id) const {
        return id > 0 ? id : m_created.at(static_cast<std::size_t>(-id - 1));
    }

    std::int64_t planned_count() const { return static_cast<std::int64_t>(m_planned.size()); }

private:
    void add(std::int64_t id, const std::string& name, std::optional<std::int64_t> parent) {
        const std::string folded = fold_case(name);
        m_children.try_emplace({parent.value_or(0), folded}, id);
        m_names.try_emplace(folded, id);
    }

    // (parent id, 0 at the top; folded name) → id. Stored ids are above 0.
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> m_children;
    std::map<std::string, std::int64_t> m_names;
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> m_planned;
    std::vector<std::int64_t> m_created;
};

// What one checked row will do.
struct RowPlan {
    enum class Action { create, update, skip } action = Action::skip;
    ProductFields fields;
    // Planned or stored; nothing leaves a found product's category as it is.
    std::optional<std::int64_t> category_id;
    std::int64_t product_id = 0;
    // A found product's stock change.
    double stock_delta = 0;
    // What the row's stock costs the account.
    double cost = 0;
};

// The row as a whole product: what it leaves out comes from the product it names, or from a new
// product's defaults.
ProductCreate as_create(const ProductImportRow& row, const KnownProduct* found) {
    ProductCreate data;
    data.sku = row.sku;
    data.name = row.name;
    data.purchase_price = row.purchase_price.value_or(found ? found->purchase_price : 0);
    data.sale_price = row.sale_price.value_or(found ? found->sale_price : 0);
    data.stock = row.stock.value_or(found ? found->stock : 0);
    data.unit = row.unit.value_or(found ? found->unit : std::string("шт"));
    data.barcode = row.barcode.value;
    return data;
}

}  // namespace

std::optional<ExistingProducts> parse_existing_products(std::string_view text) {
    if (text == "update") {
        return ExistingProducts::update;
    }
    if (text == "skip") {
        return ExistingProducts::skip;
    }
    return std::nullopt;
}

ProductImportOut CatalogService::import_products(const std::vector<ProductImportRow>& rows,
                                                 ExistingProducts existing,
                                                 std::optional<std::int64_t> account_id,
                                                 bool check_only) {
    Operation op(m_core);
    const auto known = products_by_article(op);
    CategoryPlan categories(op);
    // Folded article → the row (counted from 1) that named it first.
    std::unordered_map<std::string, std::int64_t> articles;
    std::vector<RowPlan> plans(rows.size());
    std::vector<RowProblem> problems;
    double total_cost = 0;

    // Every row is checked before anything is written: its own fields first, as the product
    // form's are, then its article against the file and the catalog, then its category path.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t number = static_cast<std::int64_t>(i) + 1;
        RowPlan& plan = plans[i];
        try {
            // The article as the product's checks trim it.
            const std::string folded = fold_case(trim(rows[i].sku));
            const auto found = known.find(folded);
            plan.fields = checked_product_fields(
                as_create(rows[i], found == known.end() ? nullptr : &found->second));
            if (const auto [first, added] = articles.try_emplace(folded, number); !added) {
                throw RuleError("Артикул «" + plan.fields.sku + "» уже есть в строке " +
                                std::to_string(first->second));
            }
            if (found != known.end() && existing == ExistingProducts::skip) {
                // Left as it is, its categories included.
                plan.action = RowPlan::Action::skip;
                continue;
            }
            plan.category_id = categories.resolve(path_levels(rows[i].category_path.value_or("")));
            if (found == known.end()) {
                plan.action = RowPlan::Action::create;
                plan.cost = round2(plan.fields.purchase_price * plan.fields.stock);
            } else {
                const KnownProduct& product = found->second;
                // A retired product is neither updated nor can its article be used again.
                if (!product.is_active) {
                    throw RuleError(sku_taken_message(plan.fields.sku));
                }
                plan.action = RowPlan::Action::update;
                plan.product_id = product.id;
                plan.stock_delta = plan.fields.stock - product.stock;
                if (std::abs(plan.stock_delta) < kQtyThreshold) {
                    plan.stock_delta = 0;
                } else if (product.is_service) {
                    throw RuleError("У услуги нет складского остатка");
                } else if (product.is_kit) {
                    throw RuleError("Остаток комплекта меняется через редактирование состава");
                }
                if (plan.stock_delta > 0) {
                    plan.cost = round2(plan.fields.purchase_price * plan.stock_delta);
                }
            }
        } catch (const RuleError& e) {
            problems.push_back({number, e.what()});
            continue;
        }
        if (plan.cost > kMoneyTolerance) {
            total_cost += plan.cost;
        }
    }
    if (!problems.empty()) {
        throw RowRuleError(std::move(problems));
    }
    // The whole file's cost at once, so a shortage is told before anything is written.
    if (total_cost > kMoneyTolerance) {
        require_purchase_account(op, account_id, round2(total_cost), kNeedPurchaseAccount);
    }

    ProductImportOut out;
    if (check_only) {
        for (const RowPlan& plan : plans) {
            ++(plan.action == RowPlan::Action::create   ? out.created
               : plan.action == RowPlan::Action::update ? out.updated
                                                        : out.skipped);
        }
        out.categories_created = categories.planned_count();
        return out;
    }
    categories.create_planned(
        [&](const CategoryCreate& data) { return create_category_in(op, data).id; });
    out.categories_created = categories.planned_count();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const RowPlan& plan = plans[i];
        switch (plan.action) {
            case RowPlan::Action::skip:
                ++out.skipped;
                break;
            case RowPlan::Action::create:
                add_product(op, plan.fields, categories.real_id(plan.category_id), false,
                            account_id);
                ++out.created;
                break;
            case RowPlan::Action::update: {
                ProductUpdate update;
                update.name = {true, plan.fields.name};
                update.purchase_price = {true, plan.fields.purchase_price};
                update.sale_price = {true, plan.fields.sale_price};
                update.unit = {true, plan.fields.unit};
                if (rows[i].barcode) {
                    update.barcode = {true, plan.fields.barcode};
                }
                if (plan.category_id) {
                    update.category_id = {true, categories.real_id(*plan.category_id)};
                }
                update_product_in(op, plan.product_id, update);
                if (plan.stock_delta != 0) {
                    adjust_stock_in(op, plan.product_id, StockAdjust{plan.stock_delta, account_id});
                }
                ++out.updated;
                break;
            }
        }
    }
    op.commit();
    return out;
}

}  // namespace vendello::backend
