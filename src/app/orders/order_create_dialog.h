#pragma once

// "Новый заказ": an order entered by staff, its lines picked from the warehouse with the product
// picker, a note and the account the money goes to.

#include <QDialog>

#include <vector>

#include "app/api/product_cache.h"
#include "app/orders/order_lines.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vendello::app {

class CreateOrderDialog : public QDialog {
    Q_OBJECT
public:
    CreateOrderDialog(std::vector<Product> products, std::vector<backend::CategoryOut> categories,
                      const std::vector<backend::AccountOut>& accounts, QWidget* parent = nullptr);

    // Opens the product picker and adds what is picked.
    void add_product();
    void set_line_quantity(std::size_t line, int qty);
    void remove_line(std::size_t line);
    // Checks the lines and the account, then accepts.
    void try_accept();
    // The request that places the order (see order_payload).
    Json payload() const;

    const std::vector<OrderLine>& lines() const { return m_lines; }
    QTableWidget* table() const { return m_table; }
    QLineEdit* note_field() const { return m_note; }
    QComboBox* account_field() const { return m_account; }
    QLabel* total_label() const { return m_total; }

private:
    void rebuild_rows();
    void refresh_total();

    std::vector<Product> m_products;
    std::vector<backend::CategoryOut> m_categories;
    std::vector<OrderLine> m_lines;
    QTableWidget* m_table;
    QLabel* m_empty;
    QLabel* m_total;
    QLineEdit* m_note;
    QComboBox* m_account;
};

}  // namespace vendello::app
