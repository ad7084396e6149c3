#pragma once

// The rent tab's summary: the last payment and the date of the next rent, with the button that
// pays it.

#include <QFrame>

#include "backend/wire/expense_records.h"

class QLabel;
class QPushButton;

namespace vendello::app {

class RentSummaryFrame : public QFrame {
    Q_OBJECT
public:
    explicit RentSummaryFrame(QWidget* parent = nullptr);

    void show_summary(const backend::RentSummaryOut& summary);
    QPushButton* pay_button() const { return m_pay; }
    QString last_payment() const;
    QString next_rent() const;

private:
    QLabel* m_last;
    QLabel* m_next;
    QPushButton* m_pay;
};

}  // namespace vendello::app
