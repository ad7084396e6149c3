#pragma once

// The suppliers table's rows: the suppliers that pass the search, in the server's order.

#include <QAbstractTableModel>

#include <vector>

#include "backend/wire/supply_records.h"

namespace vendello::app {

class SupplierTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // column_count comes last so that its value is the number of columns; the heads follow this
    // order.
    enum Column { name, contact, phone, email, supplies, actions, column_count };

    explicit SupplierTableModel(QObject* parent = nullptr);

    void set_suppliers(std::vector<backend::SupplierOut> suppliers);
    // The reference points into m_suppliers, so it must not be kept across set_suppliers().
    const backend::SupplierOut& supplier(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<backend::SupplierOut> m_suppliers;
};

}  // namespace vendello::app
