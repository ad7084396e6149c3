#include "backend/reports/report_service.h"

#include <array>

#include "backend/reports/report_builders.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

struct ReportKind {
    const char* key;
    const char* title;
    const char* description;
    ReportBuilder build;
};

// In the order the reports screen lists them.
const std::array<ReportKind, 13> kReports = {{
    {"company", "Сводный отчёт по компании", "Ключевые показатели за период", company_report},
    {"finance_articles", "Отчёт по статьям приходов и расходов", "Сводка по статьям за период",
     finance_articles_report},
    {"finance_order_profit", "Прибыль по заказам", "Выручка и прибыль по заказам киоска",
     finance_order_profit_report},
    {"finance_sales_profit", "Прибыль от продаж", "Выручка и прибыль по продажам",
     finance_sales_profit_report},
    {"finance_payments", "Сводка платежей", "Все операции по счетам за период",
     finance_payments_report},
    {"finance_returns", "Возвраты", "Операции и расходы со словом «возврат»",
     finance_returns_report},
    {"goods", "Отчёт по товарам", "Продажи товаров за период", goods_report},
    {"services", "Отчёт по услугам", "Продажи услуг за период", services_report},
    {"staff", "Зарплата", "Начисления и выплаты сотрудникам (из расходов)", staff_report},
    {"orders", "Отчёт по заказам", "Заказы киоска за период", orders_report},
    {"clients", "Клиенты по полю", "Клиенты и активность за период", clients_report},
    {"warehouse", "Остатки на складе", "Текущие остатки; в summary — движение за период",
     warehouse_report},
    {"kiz", "Проданные коды маркировки", "Журнал КИЗ (модуль Честного знака пока не подключён)",
     kiz_report},
}};

const ReportKind* find_report(std::string_view key) {
    if (key == "finance") {
        key = "finance_articles";
    }
    for (const auto& kind : kReports) {
        if (key == kind.key) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace

ReportService::ReportService(ServiceCore& core) : m_core(core) {}

std::vector<std::string> ReportService::report_keys() {
    std::vector<std::string> keys;
    for (const auto& kind : kReports) {
        keys.emplace_back(kind.key);
    }
    return keys;
}

ReportOut ReportService::build_report(const std::string& key,
                                      const std::optional<std::string>& date_from,
                                      const std::optional<std::string>& date_to) {
    const ReportKind* kind = find_report(key);
    if (!kind) {
        throw RuleError("Неизвестный отчёт");
    }
    Operation op(m_core, Operation::Kind::read);
    const ReportPeriod period =
        parse_report_period(date_from, date_to, day_from_clock_text(op.clock().local_today()));
    ReportOut out = kind->build(op, period);
    out.key = kind->key;
    out.title = kind->title;
    out.description = kind->description;
    out.period = period.text;
    return out;
}

}  // namespace vendello::backend
