#pragma once

// The warehouse's "Категории" tab: a card per top-level category in a grid of six columns, with
// its subcategories nested inside, and the actions on each (move products, move up, add a
// subcategory, rename, delete). Every change is written through the API; the view then emits
// `changed` and the warehouse page reloads and hands it the new data.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/catalog/category_tree.h"

class QGridLayout;

namespace vendello::app {

class CatalogApi;

class WarehouseCategoriesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;

    explicit WarehouseCategoriesView(QWidget* parent = nullptr);

    // Rebuilds the tree and the cards. `products` is the caller's whole product list (services
    // included): moving a category's products takes them from it.
    void set_data(std::vector<backend::CategoryOut> categories,
                  std::vector<CategoryProduct> products);
    // Asks for a name and creates a top-level category.
    void create_root_category();

    const std::vector<CategoryNode>& tree() const { return m_tree; }

signals:
    void changed();

private:
    void rebuild();
    void connect_actions(QWidget* card);
    void apply_theme();
    void move_products(std::int64_t id);
    void move_up(std::int64_t id);
    void add_subcategory(std::int64_t id);
    void rename(std::int64_t id);
    void remove(std::int64_t id);
    // Name dialog → create_category; nothing happens when the dialog is cancelled.
    void create_category(const QString& title, std::optional<std::int64_t> parent_id);
    // Runs one write; on success announces the change, on failure shows
    // "{failure_line}\n{error}".
    void write(const QString& key, std::function<void(CatalogApi&)> work,
               const QString& failure_line);

    std::vector<backend::CategoryOut> m_categories;
    std::vector<CategoryProduct> m_products;
    std::vector<CategoryNode> m_tree;
    QWidget* m_host;
    QGridLayout* m_grid;
};

}  // namespace vendello::app
