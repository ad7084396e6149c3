#pragma once

// The suppliers list's rules apart from its widgets: which suppliers a search shows, how their
// cells read and what the supplier form sends.

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "backend/wire/supply_records.h"

namespace vendello::app {

// The trimmed, lower-cased query occurs in the name, contact, phone, e-mail and note joined by
// blanks and lower-cased (every alphabet folded). The server's own search skips notes, so the
// list filters what it loaded.
bool supplier_matches(const backend::SupplierOut& supplier, const QString& query);

// A stored text, or "—" when it is missing or blank.
QString supplier_cell(const std::optional<std::string>& value);

// "Удалить «{name}»?\n…", or "#{id}" in place of a blank name.
QString supplier_delete_question(const backend::SupplierOut& supplier);

struct SupplierDraft {
    QString name;
    QString contact_name;
    QString phone;
    QString email;
    QString note;
};

// Every field trimmed and sent, empty ones too, so that an edit can clear a field.
nlohmann::json supplier_payload(const SupplierDraft& draft);

}  // namespace vendello::app
