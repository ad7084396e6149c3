#pragma once

// One client on the clients page: name over phone at the left; turnover over the order count
// (and the debt, when there is one) at the right, then "Изменить" and "Удалить".

#include <QFrame>

#include <cstdint>

#include "backend/wire/money_records.h"

namespace vendello::app {

class ClientRow : public QFrame {
    Q_OBJECT
public:
    explicit ClientRow(const backend::ClientOut& client, QWidget* parent = nullptr);

    std::int64_t client_id() const { return m_client_id; }

signals:
    void edit_clicked();
    void delete_clicked();

private:
    std::int64_t m_client_id;
};

}  // namespace vendello::app
