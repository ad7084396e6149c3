/*
 * Decides which suppliers match a search and puts their optional fields into text for cells,
 * questions and the server.
 */
#include "app/warehouse/supplier_rules.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace vendello::app {

namespace {

// A missing value and an empty one both come out as an empty string.
QString text_of(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

bool supplier_matches(const backend::SupplierOut& supplier, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return true;
    }
    // Joining the fields lets a query run across neighbours: the name "Альфа" with the contact
    // "Иван" is found by "альфа иван".
    const QString haystack =
        QStringList{QString::fromStdString(supplier.name), text_of(supplier.contact_name),
                    text_of(supplier.phone), text_of(supplier.email), text_of(supplier.note)}
            .join(QLatin1Char(' '))
            .toLower();
    return haystack.contains(needle);
}

QString supplier_cell(const std::optional<std::string>& value) {
    const QString text = text_of(value).trimmed();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

QString supplier_delete_question(const backend::SupplierOut& supplier) {
    const QString name = QString::fromStdString(supplier.name).trimmed();
    // A supplier with id 7 and a blank name is asked about as «#7».
    return QStringLiteral("Удалить «%1»?\nСвязанные поставки останутся без поставщика.")
        .arg(name.isEmpty() ? QStringLiteral("#%1").arg(supplier.id) : name);
}

// Each inner pair starts with a string key, so nlohmann builds an object from the list, not an
// array.
nlohmann::json supplier_payload(const SupplierDraft& draft) {
    return {{"name", draft.name.trimmed().toStdString()},
            {"contact_name", draft.contact_name.trimmed().toStdString()},
            {"phone", draft.phone.trimmed().toStdString()},
            {"email", draft.email.trimmed().toStdString()},
            {"note", draft.note.trimmed().toStdString()}};
}

}  // namespace vendello::app
