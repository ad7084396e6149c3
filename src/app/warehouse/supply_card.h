#pragma once

// One supply order as a 240 × 330 card: date and status, the product, its figures, and "✓"
// (pending orders only) and "×" at the bottom.

#include <QDateTime>

#include <cstdint>

#include "app/warehouse/info_card.h"
#include "backend/wire/supply_records.h"

class QPushButton;

namespace vendello::app {

class SupplyCard : public InfoCard {
    Q_OBJECT
public:
    SupplyCard(const backend::SupplyOut& order, const QDateTime& now, QWidget* parent = nullptr);

    std::int64_t order_id() const { return m_order_id; }
    // None for an accepted order.
    QPushButton* accept_button() const { return m_accept; }
    QPushButton* delete_button() const { return m_delete; }

signals:
    void accept_clicked();
    void delete_clicked();

private:
    std::int64_t m_order_id;
    QPushButton* m_accept = nullptr;
    QPushButton* m_delete;
};

}  // namespace vendello::app
