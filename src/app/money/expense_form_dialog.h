#pragma once

// The form of a new expense of one category: its name, for purchases the article and the
// quantity, the amount and the account it is paid from, for rent the date of the next rent.
// After acceptance `payload()` is the request body.

#include <QDialog>

#include <vector>

#include "app/api/api_client.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QLineEdit;

namespace vendello::app {

class IntervalDateEdit;
class NumberField;

struct ExpenseForm {
    QString title;
    QString category;
    QString name_label;
    QString name_placeholder;
    bool show_sku = false;
    bool show_qty = false;
    double default_amount = 0;
    QString default_name;
    QString ok_text;
    bool require_account = true;
    // Empty: no comment field.
    QString note_label;
};

class ExpenseFormDialog : public QDialog {
    Q_OBJECT
public:
    ExpenseFormDialog(ExpenseForm form, const std::vector<backend::AccountOut>& accounts,
                      QWidget* parent = nullptr);

    QLineEdit* name_field() const { return m_name; }
    QLineEdit* sku_field() const { return m_sku; }
    NumberField* amount_field() const { return m_amount; }
    NumberField* qty_field() const { return m_qty; }
    QComboBox* account_field() const { return m_account; }
    IntervalDateEdit* next_rent_field() const { return m_next_rent; }

    void try_accept();
    Json payload() const;

private:
    ExpenseForm m_form;
    QLineEdit* m_name;
    QLineEdit* m_sku = nullptr;
    NumberField* m_amount;
    NumberField* m_qty = nullptr;
    QComboBox* m_account;
    QLineEdit* m_note = nullptr;
    IntervalDateEdit* m_next_rent = nullptr;
};

// The category whose form asks for the next rent date.
inline const QString kRentCategory = QStringLiteral("Аренда");

}  // namespace vendello::app
