#pragma once

// The balance page's account forms: a new account, a top-up or write-off, a transfer. Each
// checks what was typed and gives the request; the page sends it.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vendello::app {

class CreateAccountDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateAccountDialog(QWidget* parent = nullptr);
    QLineEdit* name_field() const { return m_name; }
    QRadioButton* bank_choice() const { return m_bank; }
    QLineEdit* balance_field() const { return m_balance; }
    // Refuses an empty name; accepts otherwise.
    void try_accept();
    // `name`, `kind` and `balance` (unreadable or negative counts as 0).
    Json payload() const;

private:
    QLineEdit* m_name;
    QRadioButton* m_bank;
    QLineEdit* m_balance;
};

class AdjustAccountDialog : public QDialog {
    Q_OBJECT
public:
    // `top_up`: "Пополнить счёт", else "Списать со счёта".
    AdjustAccountDialog(const backend::AccountOut& account, bool top_up, QWidget* parent = nullptr);
    QDoubleSpinBox* amount_field() const { return m_amount; }
    QLineEdit* comment_field() const { return m_comment; }
    // Plus or minus the amount.
    double signed_amount() const;
    QString comment() const;

private:
    bool m_top_up;
    QDoubleSpinBox* m_amount;
    QLineEdit* m_comment;
};

class TransferAccountsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferAccountsDialog(std::vector<backend::AccountOut> accounts,
                                    QWidget* parent = nullptr);
    QComboBox* source_field() const { return m_from; }
    QComboBox* target_field() const { return m_to; }
    QDoubleSpinBox* amount_field() const { return m_amount; }
    QLineEdit* comment_field() const { return m_comment; }
    void try_accept();
    Json payload() const;
    std::int64_t source_id() const;
    std::int64_t target_id() const;

private:
    void source_changed();

    std::vector<backend::AccountOut> m_accounts;
    QLabel* m_hint;
    QComboBox* m_from;
    QComboBox* m_to;
    QDoubleSpinBox* m_amount;
    QLineEdit* m_comment;
};

}  // namespace vendello::app
