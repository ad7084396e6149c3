#pragma once

// The column at the right of the cash desk: the current receipt's lines, the receipts put aside,
// the cash calculator with its keypad, the totals, the sale buttons and the account a sale is
// paid into. It holds no cart: it reports what the cashier did and redraws from the receipt the
// window hands it.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/pages/page_roles.h"
#include "app/terminal/receipt.h"
#include "backend/wire/money_records.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vendello::app {

class AccordionHeader;
class ElidedComboBox;
class ReceiptLineRow;

class ReceiptPanel : public ReceiptView {
    Q_OBJECT
public:
    explicit ReceiptPanel(QWidget* parent = nullptr);

    // Re-reads the accounts off the UI thread, as on construction and whenever the panel is
    // shown.
    void refresh_accounts() override;
    void load_accounts();
    // Before a sale: re-reads the accounts with the sale buttons disabled, then calls `sell`,
    // which reads the choice among them. A failed read is shown ("Продажа") and sells nothing;
    // nothing is sent while the panel is busy.
    void load_accounts_for_sale(std::function<void()> sell);
    std::optional<std::int64_t> selected_account_id() const;
    // Empty when no account is selected.
    QString selected_account_name() const;

    // One keypad key ("0"–"9", "C", "⌫", ","): for the quantity of the line being edited if
    // there is one, else for the received field, where a key that would leave no readable
    // amount does nothing.
    void append_key(const QString& key);
    // Writes the received amount without announcing it.
    void set_received_text(double amount);
    // Writes the discount without announcing it ("0" for none).
    void set_discount_text(double amount);
    // While a sale is out nothing that changes or sends the receipt can be pressed.
    void set_busy(bool busy);
    // Discount "0" and received empty, without announcing them.
    void reset_inputs();
    // With `last_change` the change row shows that amount, the change of the sale just made,
    // instead of the receipt's own.
    void update_from_receipt(const Receipt& receipt, int paused_count = 0,
                             std::optional<double> last_change = std::nullopt);

signals:
    void sell_clicked();
    void credit_clicked();
    void print_clicked();
    void return_clicked();
    void pause_clicked();
    void clear_clicked();
    void exact_clicked();
    void paused_clicked();
    void item_removed(const QString& product_id);
    void quantity_changed(const QString& product_id, double qty);
    void discount_changed(double value);
    void received_changed(double value);
    void keypad_digit(const QString& key);
    void customer_display_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build_header(QVBoxLayout* root);
    void build_lines(QVBoxLayout* root);
    void build_cash(QVBoxLayout* root);
    void build_checkout(QVBoxLayout* root);
    QPushButton* add_key(const QString& key, int row, int column, QGridLayout* grid);
    void paint_line_background();
    void show_accounts(std::vector<backend::AccountOut> accounts);
    ReceiptLineRow* make_row();
    void row_clicked(ReceiptLineRow* row);
    void quantity_clicked(ReceiptLineRow* row);
    void start_edit(ReceiptLineRow* row);
    void edit_ended(ReceiptLineRow* row);
    void end_edit();

    AccordionHeader* m_items_header;
    QScrollArea* m_scroll;
    QWidget* m_host;
    QVBoxLayout* m_lines;
    AccordionHeader* m_paused_header;
    QLineEdit* m_received;
    QLabel* m_change;
    std::vector<QPushButton*> m_keys;
    QLabel* m_goods_total;
    QLineEdit* m_discount;
    QLabel* m_pay_total;
    QPushButton* m_sell;
    // Disabled while a sale is out; "Продать" also needs lines.
    std::vector<QWidget*> m_write_buttons;
    bool m_has_lines = false;
    bool m_busy = false;
    ElidedComboBox* m_account;
    std::vector<ReceiptLineRow*> m_rows;
    // The line whose quantity is being typed.
    QPointer<ReceiptLineRow> m_editing;
    std::vector<backend::AccountOut> m_accounts;
    // Each account load takes a number; only the newest one's answer is shown.
    int m_accounts_round = 0;
    bool m_shown_before = false;
};

}  // namespace vendello::app
