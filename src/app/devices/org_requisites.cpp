#include "app/devices/org_requisites.h"

#include <map>
#include <string>

#include "app/api/settings_model.h"

namespace vendello::app {

OrgRequisites load_org_settings() {
    const std::map<std::string, std::string>& map = settings_model().values();
    const auto value = [&map](const char* key) {
        const auto it = map.find(key);
        return it == map.end() ? QString() : QString::fromStdString(it->second).trimmed();
    };
    OrgRequisites out;
    if (const QString name = value("org_legal_name"); !name.isEmpty()) {
        out.legal_name = name;
    }
    out.inn = value("org_inn");
    out.tax_system = value("org_tax_system");
    out.settlement_address = value("org_settlement_address");
    if (const QString cashier = value("profile_name"); !cashier.isEmpty()) {
        out.cashier = cashier;
    }
    return out;
}

const std::vector<std::pair<QString, QString>>& tax_systems() {
    static const std::vector<std::pair<QString, QString>> systems{
        {QStringLiteral("usn_income"), QStringLiteral("УСН (доходы)")},
        {QStringLiteral("usn_income_expense"), QStringLiteral("УСН (доходы минус расходы)")},
        {QStringLiteral("osn"), QStringLiteral("ОСН (общая)")},
        {QStringLiteral("patent"), QStringLiteral("Патент (ПСН)")},
        {QStringLiteral("eshn"), QStringLiteral("ЕСХН")},
        {QStringLiteral("npd"), QStringLiteral("НПД (самозанятый)")}};
    return systems;
}

QString tax_system_label(const QString& code) {
    if (code.isEmpty()) {
        return QStringLiteral("—");
    }
    for (const auto& [known, label] : tax_systems()) {
        if (known == code) {
            return label;
        }
    }
    return code;
}

}  // namespace vendello::app
