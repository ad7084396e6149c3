#pragma once

// How the clients page words a client's figures and the question before a deletion.

#include <QString>

#include <cstdint>

#include "backend/wire/money_records.h"

namespace vendello::app {

// "1 заказ", "2 заказа", "5 заказов".
QString orders_text(std::int64_t count);
// "Долг 700 ₽"; empty when nothing is owed beyond the money tolerance.
QString debt_text(double debt);
// "Удалить клиента «{name}»?", and for a client who owes, that the debt stays with sales that
// no longer name anyone.
QString delete_client_question(const backend::ClientOut& client);

}  // namespace vendello::app
