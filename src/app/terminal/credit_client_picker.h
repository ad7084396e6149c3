#pragma once

// Choosing who owes for a sale on credit: an existing client from the list, or a new one
// created on the spot.

#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/wire/money_records.h"

class QWidget;

namespace vendello::app {

// "{name}" or "{name} · {phone}" per client in the given order, then "+ Новый клиент…".
QStringList credit_client_entries(const std::vector<backend::ClientOut>& clients);

// An existing client's id, or the filled form of a new client, which the caller sends.
using CreditClientChoice = std::variant<std::int64_t, nlohmann::json>;

// The cashier's choice, or none when cancelled. With no clients the new-client form opens at
// once. The choice goes by position: only the last entry asks for a new client, so a name that
// begins with "+" is chosen like any other.
std::optional<CreditClientChoice> pick_credit_client(
    QWidget* parent, const std::vector<backend::ClientOut>& clients);

}  // namespace vendello::app
