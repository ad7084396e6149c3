#pragma once

// The clients who owe, and one client's debts: each dialog shows what the page loaded and says
// what the user chose; the balance page loads, pays and opens the next one.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/money_period_records.h"
#include "backend/wire/money_records.h"
#include "backend/wire/sales_records.h"

class QListWidget;

namespace vendello::app {

class DebtorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DebtorsDialog(const std::vector<backend::DebtorOut>& debtors,
                           QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    // Accepts with the client of the row.
    void choose(int row);
    std::optional<std::int64_t> chosen_client() const { return m_chosen; }

private:
    std::vector<std::int64_t> m_clients;
    QListWidget* m_list;
    std::optional<std::int64_t> m_chosen;
};

// A repayment row as the debt dialogs write it: "{DD.MM.YYYY HH:MM} · продажа #{id}",
// then "{title} · {amount} · {account}".
QString repayment_text(const backend::OperationOut& op, const QString& who = {});

class ClientDebtDialog : public QDialog {
    Q_OBJECT
public:
    ClientDebtDialog(const backend::ClientOut& client, std::vector<backend::SaleOut> sales,
                     const std::vector<backend::OperationOut>& repayments,
                     QWidget* parent = nullptr);
    // "Погасить" of one sale, or "Погасить всё": accepts with those sales.
    void pay_sale(std::int64_t sale_id);
    void pay_all();
    const std::vector<backend::SaleOut>& chosen_sales() const { return m_chosen; }

private:
    std::vector<backend::SaleOut> m_sales;
    std::vector<backend::SaleOut> m_chosen;
};

}  // namespace vendello::app
