#pragma once

// The warehouse page's "Поставщики" tab: the shop's suppliers in a table with a search over every
// text of theirs (notes included), each with "✎" to edit and "×" to delete; the page's
// "+ Добавить поставщика" calls create_supplier().

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "backend/wire/supply_records.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace vendello::app {

class CellButtonsDelegate;
class SupplierTableModel;
class SupplyApi;

class WarehouseSuppliersView : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseSuppliersView(QWidget* parent = nullptr);

    // Loads every supplier; the search then filters what was loaded.
    void refresh();
    void create_supplier();
    void edit_supplier(std::int64_t supplier_id);
    void delete_supplier(std::int64_t supplier_id);

    const std::vector<backend::SupplierOut>& suppliers() const { return m_suppliers; }
    SupplierTableModel* model() const { return m_model; }
    CellButtonsDelegate* actions() const { return m_actions; }

signals:
    // A supplier was created, changed or deleted.
    void changed();

private:
    void show_filtered();
    const backend::SupplierOut* find_supplier(std::int64_t supplier_id) const;
    void write(const QString& key, std::function<void(SupplyApi&)> work,
               const QString& failure_line);

    QLineEdit* m_search;
    QTableView* m_table;
    QLabel* m_empty;
    SupplierTableModel* m_model;
    CellButtonsDelegate* m_actions;
    std::vector<backend::SupplierOut> m_suppliers;
};

}  // namespace vendello::app
