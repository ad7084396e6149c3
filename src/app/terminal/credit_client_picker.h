#pragma once

// Choosing who owes for a sale on credit: an existing client from the list, or a new one
// created on the spot.

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/wire/money_records.h"

class QWidget;

namespace vendello::app {

// "{name}" or "{name} · {phone}" per client in the given order, then "+ Новый клиент…".
QStringList credit_client_entries(const std::vector<backend::ClientOut>& clients);

// The chosen client's id, or none when cancelled. With no clients the new-client form opens at
// once. The choice goes by position: only the last entry creates a client, so a name that
// begins with "+" is chosen like any other. `create` sends the new client; its errors propagate.
std::optional<std::int64_t> pick_credit_client(
    QWidget* parent, const std::vector<backend::ClientOut>& clients,
    const std::function<backend::ClientOut(const nlohmann::json&)>& create);

}  // namespace vendello::app
