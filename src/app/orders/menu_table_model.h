#pragma once

// The menu page's table: name, price, cost, margin, the first ingredients and the weight of
// each shown dish; the last column is left to the painted "✎" and "×".

#include <QAbstractTableModel>

#include <vector>

#include "backend/wire/menu_records.h"

namespace vendello::app {

class MenuTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, price, cost, margin, ingredients, weight, actions, column_count };

    explicit MenuTableModel(QObject* parent = nullptr);

    void set_dishes(std::vector<backend::MenuDishOut> dishes);
    const backend::MenuDishOut& dish(int row) const {
        return m_dishes[static_cast<std::size_t>(row)];
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<backend::MenuDishOut> m_dishes;
};

}  // namespace vendello::app
