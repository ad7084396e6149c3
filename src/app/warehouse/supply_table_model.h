#pragma once

// The supply page's rows view: the loaded orders, newest first, one row each.

#include <QAbstractTableModel>
#include <QDateTime>

#include <vector>

#include "app/warehouse/cell_buttons_delegate.h"
#include "backend/wire/supply_records.h"

namespace vendello::app {

class SupplyTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        date,
        product,
        category,
        supplier,
        qty,
        price,
        sum,
        status,
        actions,
        column_count
    };
    // The date cell's second line (the time) and the status cell's badge look.
    static constexpr int kTimeRole = Qt::UserRole + 1;
    static constexpr int kBadgeRole = Qt::UserRole + 2;

    explicit SupplyTableModel(QObject* parent = nullptr);

    // `now` stands in for dates that do not read.
    void set_orders(const std::vector<backend::SupplyOut>& orders, const QDateTime& now);
    const backend::SupplyOut& order(int row) const;
    // "Товар принят" for a pending order, then "Удалить".
    std::vector<CellButton> row_buttons(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<backend::SupplyOut> m_orders;
    QDateTime m_now;
};

}  // namespace vendello::app
