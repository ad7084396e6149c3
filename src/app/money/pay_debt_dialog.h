#pragma once

// Paying off one sale's debt or all of one client's: the account the money goes to, for one sale
// the amount, and a comment. The dialog gives the payment; the balance page sends it.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/money_records.h"
#include "backend/wire/sales_records.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace vendello::app {

struct DebtPayment {
    std::vector<backend::SaleOut> sales;
    std::int64_t account_id = 0;
    // One sale: the amount; several: each pays its whole rest.
    std::optional<double> amount;
    QString comment;
};

// What a client owes for a sale: its remaining debt, nothing once 0.009 or less is left.
double owed(const backend::SaleOut& sale);

class PayDebtDialog : public QDialog {
    Q_OBJECT
public:
    PayDebtDialog(std::vector<backend::SaleOut> sales, std::vector<backend::AccountOut> accounts,
                  QWidget* parent = nullptr);
    QComboBox* account_field() const { return m_account; }
    // Only for one sale.
    QDoubleSpinBox* amount_field() const { return m_amount; }
    QLineEdit* comment_field() const { return m_comment; }
    void try_accept();
    DebtPayment payment() const;

private:
    std::vector<backend::SaleOut> m_sales;
    QComboBox* m_account;
    QDoubleSpinBox* m_amount = nullptr;
    QLineEdit* m_comment;
};

}  // namespace vendello::app
