#pragma once

// The preorders page's table: id, status, title, client, goods, total and rest of each loaded
// preorder; the last column is left to the painted action buttons.

#include <QAbstractTableModel>

#include <vector>

#include "app/orders/task_texts.h"

namespace vendello::app {

class PreorderTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { id, status, title, client, product, total, balance, actions, column_count };

    explicit PreorderTableModel(QObject* parent = nullptr);

    void set_preorders(std::vector<PreorderItem> preorders);
    // The next page, after the rows already there.
    void append_preorders(const std::vector<PreorderItem>& preorders);
    const PreorderItem& preorder(int row) const {
        return m_preorders[static_cast<std::size_t>(row)];
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<PreorderItem> m_preorders;
};

}  // namespace vendello::app
