#pragma once

// Booking a product's stock in (bought from an account) or writing it off.

#include <QDialog>

#include <optional>
#include <vector>

#include "app/warehouse/stock_change_form.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vendello::app {

class StockChangeDialog : public QDialog {
    Q_OBJECT
public:
    // `accounts` are offered only when booking in.
    StockChangeDialog(const backend::ProductOut& product, StockChangeKind kind,
                      const std::vector<backend::AccountOut>& accounts, QWidget* parent = nullptr);

    StockChangeKind kind() const { return m_kind; }
    // The product as the server answered the change; set when the dialog was accepted.
    const std::optional<backend::ProductOut>& saved() const { return m_saved; }

    QSpinBox* quantity_field() const { return m_quantity; }
    // Both none when writing off.
    QComboBox* account_field() const { return m_account; }
    QLabel* cost_hint() const { return m_hint; }
    QPushButton* save_button() const { return m_save; }

    // "Пополнить" / "Списать": warns about what is missing, else sends the change and closes
    // accepted once the server has made it; a refusal is shown and the dialog stays open.
    void save();

private:
    double cost() const;
    std::optional<std::int64_t> account_id() const;
    void update_hint();

    backend::ProductOut m_product;
    StockChangeKind m_kind;
    std::optional<backend::ProductOut> m_saved;
    QSpinBox* m_quantity;
    QComboBox* m_account = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_save;
};

}  // namespace vendello::app
