#pragma once

// Taking goods back: the cashier finds the sale among the recent ones or by its receipt number,
// lowers the quantities of what stays with the customer, picks the account the money is paid
// from and sends the return. The server books the real amount; the dialog keeps its answer.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/terminal/return_estimate.h"
#include "backend/wire/return_records.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

class ReturnGoodsDialog : public QDialog {
    Q_OBJECT
public:
    // Rows of the sales list made at a time; "Показать ещё" adds as many again.
    static constexpr int kRowsPerPage = 50;

    explicit ReturnGoodsDialog(QWidget* parent = nullptr);

    // The server's answer once a return went through.
    const std::optional<backend::ReturnOut>& result_record() const { return m_result; }
    std::optional<std::int64_t> selected_sale_id() const;
    double estimate() const;

    QLineEdit* search_field() const { return m_search; }
    QComboBox* account_box() const { return m_account; }
    QLineEdit* note_field() const { return m_note; }
    QLabel* estimate_label() const { return m_estimate; }
    QLabel* selected_line() const { return m_selected_line; }
    QPushButton* return_all_button() const { return m_return_all; }
    QPushButton* submit_button() const { return m_submit; }
    // The sale rows now on screen, in order, and the quantity fields of the chosen sale.
    std::vector<QFrame*> sale_rows() const;
    std::vector<QDoubleSpinBox*> quantity_fields() const;

    void select_sale(std::int64_t sale_id);
    void return_all();
    void submit();

private:
    // A number lookup: the sale read by its id, or nothing when there is none.
    struct NumberLookup {
        std::int64_t id = 0;
        std::optional<backend::SaleOut> sale;
    };

    void build();
    void load();
    void show_accounts(const std::vector<backend::AccountOut>& accounts);
    void rebuild_sales();
    void look_up_number(std::int64_t id);
    void add_sale_row(const backend::SaleOut& sale);
    void add_list_note(const QString& text);
    void mark_selected();
    void show_sale(backend::SaleOut sale);
    void rebuild_lines();
    void update_estimate();
    std::vector<ReturnChoice> choices() const;

    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_sales_layout = nullptr;
    QPushButton* m_more_sales = nullptr;
    QLabel* m_selected_line = nullptr;
    QPushButton* m_return_all = nullptr;
    QVBoxLayout* m_lines_layout = nullptr;
    QComboBox* m_account = nullptr;
    QLineEdit* m_note = nullptr;
    QLabel* m_estimate = nullptr;
    QPushButton* m_submit = nullptr;

    std::vector<backend::SaleOut> m_candidates;
    std::vector<backend::AccountOut> m_accounts;
    std::optional<NumberLookup> m_number;
    std::optional<std::int64_t> m_selected_id;
    std::optional<backend::SaleOut> m_sale;
    std::vector<std::pair<std::int64_t, QDoubleSpinBox*>> m_fields;
    std::vector<std::pair<std::int64_t, QFrame*>> m_rows;
    int m_rows_limit = kRowsPerPage;
    std::optional<backend::ReturnOut> m_result;
};

}  // namespace vendello::app
