#pragma once

// One queued order as a 240 × 330 card: number and status badge, time, items, note, total, and
// the next step, print and cancel (or delete) buttons at the bottom.

#include <QFrame>

#include <cstdint>

#include "backend/wire/kiosk_records.h"

class QLabel;
class QPushButton;

namespace vendello::app {

// A label with the look of a style class. Cards repeat, so their parts carry no object name.
QLabel* order_label(const QString& text, const char* style, QWidget* parent);

class OrderCard : public QFrame {
    Q_OBJECT
public:
    explicit OrderCard(const backend::KioskOrderOut& order, QWidget* parent = nullptr);

    std::int64_t order_id() const { return m_order_id; }
    // None once the order is handed out or cancelled.
    QPushButton* step_button() const { return m_step; }
    QPushButton* print_button() const { return m_print; }
    // Cancels an active order, deletes a finished one.
    QPushButton* remove_button() const { return m_remove; }
    QLabel* badge() const { return m_badge; }

signals:
    void step_clicked();
    void print_clicked();
    void remove_clicked();

private:
    std::int64_t m_order_id;
    QLabel* m_badge;
    QPushButton* m_step = nullptr;
    QPushButton* m_print;
    QPushButton* m_remove;
};

}  // namespace vendello::app
