#pragma once

// Adding or editing one product: name, article, category, prices, unit, barcode and whether it
// is a service. A new product's stock is bought from an account when it is saved; an edited
// product's stock is changed from the table, not here.

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

#include "app/warehouse/product_form.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vendello::app {

class CategoryTreeCombo;

class AddProductDialog : public QDialog {
    Q_OBJECT
public:
    // Creates a product when `edited` is none (its article suggested from `existing_skus`,
    // "Это услуга" ticked in `service_mode`), else edits `edited`.
    AddProductDialog(const std::vector<backend::CategoryOut>& categories,
                     const std::vector<backend::AccountOut>& accounts,
                     const std::vector<QString>& existing_skus,
                     std::optional<backend::ProductOut> edited = std::nullopt,
                     QWidget* parent = nullptr, bool service_mode = false);

    bool editing() const { return m_edited.has_value(); }
    ProductForm form() const;
    // The product as the server answered the save; set when the dialog was accepted.
    const std::optional<backend::ProductOut>& saved() const { return m_saved; }

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* sku_field() const { return m_sku; }
    CategoryTreeCombo* category_field() const { return m_category; }
    QDoubleSpinBox* purchase_field() const { return m_purchase; }
    QDoubleSpinBox* sale_field() const { return m_sale; }
    QDoubleSpinBox* stock_field() const { return m_stock; }
    QComboBox* account_field() const { return m_account; }
    QLabel* stock_hint() const { return m_hint; }
    QLineEdit* unit_field() const { return m_unit; }
    QLineEdit* barcode_field() const { return m_barcode; }
    QCheckBox* service_box() const { return m_service; }
    QPushButton* save_button() const { return m_save; }

    // "Сохранить": warns about what is missing, else sends the product and closes accepted once
    // the server has it; a refusal is shown and the dialog stays open.
    void save();

private:
    void apply_service();
    void update_hint();

    std::optional<backend::ProductOut> m_edited;
    std::optional<backend::ProductOut> m_saved;
    QLineEdit* m_name;
    QLineEdit* m_sku;
    CategoryTreeCombo* m_category;
    QDoubleSpinBox* m_purchase;
    QDoubleSpinBox* m_sale;
    QDoubleSpinBox* m_stock;
    QComboBox* m_account;
    QLabel* m_hint;
    QLineEdit* m_unit;
    QLineEdit* m_barcode;
    QCheckBox* m_service;
    QPushButton* m_save;
};

}  // namespace vendello::app
