#pragma once

// The warehouse product table over the cached catalogue: one row per shown product, a tick per
// row, the texts and colours of each column. It holds positions into the product list, not
// copies, so a catalogue of a hundred thousand products is shown without copying it.

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

class WarehouseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { check, sku, name, category, stock, purchase, sale, actions, column_count };

    explicit WarehouseTableModel(QObject* parent = nullptr);

    // Shows the products at `rows` of `products`, every tick cleared. The list must outlive the
    // rows: the owner sets new rows whenever the list changes.
    void set_rows(const std::vector<Product>* products, std::vector<int> rows);

    const Product& product(int row) const;
    std::int64_t product_id(int row) const;
    bool is_checked(int row) const;
    void set_checked(int row, bool checked);
    void set_all_checked(bool checked);
    // True when there are rows and every one is ticked.
    bool all_checked() const;
    std::vector<std::int64_t> checked_ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A row's tick changed, by the user or by select-all.
    void checks_changed();

private:
    const std::vector<Product>* m_products = nullptr;
    std::vector<int> m_rows;
    std::vector<char> m_checked;
    int m_checked_count = 0;
};

}  // namespace vendello::app
