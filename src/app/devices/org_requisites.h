#pragma once

// The organisation's requisites that head a receipt, from the `org_` settings and the profile
// name.

#include <QString>

#include <utility>
#include <vector>

namespace vendello::app {

struct OrgRequisites {
    QString legal_name = QStringLiteral("Vendello");
    QString inn{};
    QString tax_system{};  // a code such as "usn_income"
    QString settlement_address{};
    QString cashier = QStringLiteral("Кассир");
};

// From the settings model, which follows their changes; before it has read the current server's
// map they count as empty.
OrgRequisites load_org_settings();
// The tax systems as (code, label), in the order the profile lists them.
const std::vector<std::pair<QString, QString>>& tax_systems();
// "УСН (доходы)" for "usn_income"; an unknown code unchanged, an empty one as "—".
QString tax_system_label(const QString& code);

}  // namespace vendello::app
