#include "app/analytics/report_catalog.h"

namespace vendello::app {

const std::vector<ReportDef>& report_defs() {
    static const std::vector<ReportDef> defs{
        {QStringLiteral("company"), QStringLiteral("Сводный отчёт по компании"),
         QStringLiteral("general")},
        {QStringLiteral("finance_articles"), QStringLiteral("Отчёт по статьям приходов и расходов"),
         QStringLiteral("finance")},
        {QStringLiteral("finance_order_profit"), QStringLiteral("Прибыль по заказам"),
         QStringLiteral("finance")},
        {QStringLiteral("finance_sales_profit"), QStringLiteral("Прибыль от продаж"),
         QStringLiteral("finance")},
        {QStringLiteral("finance_payments"), QStringLiteral("Сводка платежей"),
         QStringLiteral("finance")},
        {QStringLiteral("finance_returns"), QStringLiteral("Возвраты"), QStringLiteral("finance")},
        {QStringLiteral("goods"), QStringLiteral("Отчёт по товарам"), QStringLiteral("goods")},
        {QStringLiteral("services"), QStringLiteral("Отчёт по услугам"),
         QStringLiteral("services")},
        {QStringLiteral("staff"), QStringLiteral("Зарплата"), QStringLiteral("staff")},
        {QStringLiteral("orders"), QStringLiteral("Отчёт по заказам"), QStringLiteral("orders")},
        {QStringLiteral("clients"), QStringLiteral("Клиенты по полю"), QStringLiteral("clients")},
        {QStringLiteral("warehouse"), QStringLiteral("Остатки на складе"),
         QStringLiteral("warehouse")},
        {QStringLiteral("kiz"), QStringLiteral("Проданные коды маркировки"), QStringLiteral("kiz")},
    };
    return defs;
}

const std::vector<ReportSection>& report_sections() {
    static const std::vector<ReportSection> sections{
        {QStringLiteral("all"), QStringLiteral("Все")},
        {QStringLiteral("general"), QStringLiteral("Общие")},
        {QStringLiteral("finance"), QStringLiteral("Финансы")},
        {QStringLiteral("goods"), QStringLiteral("Товары")},
        {QStringLiteral("services"), QStringLiteral("Услуги")},
        {QStringLiteral("staff"), QStringLiteral("Сотрудники")},
        {QStringLiteral("orders"), QStringLiteral("Заказы")},
        {QStringLiteral("clients"), QStringLiteral("Клиенты")},
        {QStringLiteral("warehouse"), QStringLiteral("Склад")},
        {QStringLiteral("kiz"), QStringLiteral("КИЗ / Честный знак")},
    };
    return sections;
}

std::vector<ReportDef> reports_of_section(const QString& section) {
    std::vector<ReportDef> out;
    for (const ReportDef& def : report_defs()) {
        if (section == QLatin1String("all") || def.section == section) {
            out.push_back(def);
        }
    }
    return out;
}

}  // namespace vendello::app
