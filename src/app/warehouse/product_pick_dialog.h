#pragma once

// A modal table of products to pick one from, with a quantity: a category filter and a search
// over the whole catalogue. The kit editor picks its components with it, the orders screen its
// lines.

#include <QAbstractTableModel>
#include <QDialog>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/api/product_cache.h"
#include "backend/wire/catalog_records.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace vendello::app {

class CategoryTreeCombo;

// The positions of the products the picker lists: services, and goods in stock, whose lower-cased
// name or SKU contains `search` (already trimmed and lower-cased) and whose category name is in
// `names` (no filter when none).
std::vector<int> pickable_products(const std::vector<Product>& products,
                                   const std::vector<QString>& folded, const QString& search,
                                   const std::optional<QSet<QString>>& names);

class ProductPickModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ProductPickModel(const std::vector<Product>& products, QObject* parent = nullptr);

    void set_rows(std::vector<int> rows);
    const Product& product(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<Product>& m_products;
    std::vector<int> m_rows;
};

// The picker's list with the lower-cased "name\nsku" of each product, folded once on the first
// search. A search runs off the UI thread and holds the index while it does, so the list never
// goes before a search that reads it.
class ProductPickIndex {
public:
    explicit ProductPickIndex(std::vector<Product> products) : m_products(std::move(products)) {}

    const std::vector<Product>& products() const { return m_products; }
    const std::vector<QString>& folded();

private:
    std::vector<Product> m_products;
    std::once_flag m_fold_once;
    std::vector<QString> m_folded;
};

class ProductPickDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultTitle = QStringLiteral("Выбор компонента");
    static inline const QString kDefaultHint = QStringLiteral(
        "Выберите товар со склада. Можно отфильтровать по категории и найти по "
        "названию.");

    ProductPickDialog(QWidget* parent, std::vector<Product> products,
                      const std::vector<backend::CategoryOut>& categories,
                      const QString& title = kDefaultTitle, const QString& hint = kDefaultHint);

    std::optional<std::int64_t> picked_product_id() const { return m_picked; }
    // The picked product of the list given; none until a pick.
    const Product* picked_product() const;
    int picked_quantity() const { return m_picked_quantity; }

    CategoryTreeCombo* category_picker() const { return m_category; }
    QLineEdit* search() const { return m_search; }
    QTableView* table() const { return m_table; }
    ProductPickModel* model() const { return m_model; }
    QSpinBox* quantity() const { return m_quantity; }
    // For a pick whose amount is given elsewhere (a dish's grams): the quantity row goes.
    void hide_quantity();
    // Takes the selected row and the quantity, as "Добавить" does.
    void pick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply_filter();
    void show_rows(std::vector<int> rows);
    void enter_in_search();

    std::shared_ptr<ProductPickIndex> m_index;
    // Each filter is numbered; a search's answer that comes after a newer filter is dropped.
    std::uint64_t m_filters = 0;
    QString m_title;
    CategoryTreeCombo* m_category;
    QLineEdit* m_search;
    QTableView* m_table;
    ProductPickModel* m_model;
    QLabel* m_empty;
    QLabel* m_quantity_label;
    QSpinBox* m_quantity;
    std::optional<std::int64_t> m_picked;
    int m_picked_quantity = 1;
};

}  // namespace vendello::app
