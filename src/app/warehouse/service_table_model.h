#pragma once

// The services page's table: name, SKU, category and price of each shown service; the
// last column is left to the painted "✎" and "×".

#include <QAbstractTableModel>

#include <vector>

#include "app/api/product_cache.h"

namespace vendello::app {

class ServiceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, sku, category, price, actions, column_count };

    explicit ServiceTableModel(QObject* parent = nullptr);

    void set_services(std::vector<Product> services);
    const Product& service(int row) const { return m_services[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Product> m_services;
};

// "—" for a service without a category.
QString service_category(const Product& service);

}  // namespace vendello::app
