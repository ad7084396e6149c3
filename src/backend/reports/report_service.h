#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/report_records.h"

namespace vendello::backend {

class ReportService {
public:
    explicit ReportService(ServiceCore& core);

    // The report for the period (dates as YYYY-MM-DD; anything after the tenth character is
    // ignored). RuleError: "Неизвестный отчёт" (checked first), then the period's messages.
    ReportOut build_report(const std::string& key,
                           const std::optional<std::string>& date_from = std::nullopt,
                           const std::optional<std::string>& date_to = std::nullopt);

    // The report keys in the order the reports screen lists them (without the alias).
    static std::vector<std::string> report_keys();

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
