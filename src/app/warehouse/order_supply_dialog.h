#pragma once

// The order form of the supply page: product, supplier, warehouse category, quantity, prices and
// the account that pays. The lists come from the page, loaded before the form opens.

#include <QDialog>

#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "app/warehouse/supply_rules.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace vendello::app {

class CategoryTreeCombo;

class OrderSupplyDialog : public QDialog {
    Q_OBJECT
public:
    OrderSupplyDialog(const std::vector<backend::SupplierOut>& suppliers,
                      const std::vector<backend::CategoryOut>& categories,
                      const std::vector<backend::AccountOut>& accounts, QWidget* parent = nullptr);

    SupplyDraft draft() const;
    // The SupplyCreate fields (see supply_payload).
    nlohmann::json payload() const;

    QLineEdit* product_field() const { return m_product; }
    QComboBox* supplier_field() const { return m_supplier; }
    CategoryTreeCombo* category_field() const { return m_category; }
    QDoubleSpinBox* qty_field() const { return m_qty; }
    QDoubleSpinBox* purchase_field() const { return m_purchase; }
    QDoubleSpinBox* sale_field() const { return m_sale; }
    QComboBox* account_field() const { return m_account; }

    // "Заказать": refuses a form that lacks something with a warning and stays open.
    void try_accept();

private:
    QLineEdit* m_product;
    QComboBox* m_supplier;
    CategoryTreeCombo* m_category;
    QDoubleSpinBox* m_qty;
    QDoubleSpinBox* m_purchase;
    QDoubleSpinBox* m_sale;
    QComboBox* m_account;
};

}  // namespace vendello::app
