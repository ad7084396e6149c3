#pragma once

// The balance page's cards: a figure of the period or of the accounts, and one account with
// its top-up, write-off and hide buttons.

#include <QFrame>

#include <cstdint>

#include "backend/wire/money_records.h"

class QLabel;

namespace vendello::app {

class MetricCard : public QFrame {
    Q_OBJECT
public:
    // `icon` is the glyph in the 40 × 40 square; the colours are #RRGGBB, empty for the theme's.
    MetricCard(const QString& label, const QString& icon, const QString& icon_colour,
               QWidget* parent = nullptr);
    void set_value(const QString& text, const QString& colour, const QString& icon_background);
    QString value() const;
    QString label() const;

private:
    QLabel* m_icon;
    QLabel* m_value;
    QLabel* m_label;
};

class AccountCard : public QFrame {
    Q_OBJECT
public:
    explicit AccountCard(const backend::AccountOut& account, bool selected,
                         QWidget* parent = nullptr);
    std::int64_t account_id() const { return m_id; }

signals:
    void selected(std::int64_t account_id);
    // "+" to top up, "-" to write off.
    void adjust_requested(std::int64_t account_id, const QString& sign);
    void hide_requested(std::int64_t account_id);

private:
    std::int64_t m_id;
};

}  // namespace vendello::app
