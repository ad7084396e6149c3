#pragma once

// The reports the reports page offers and the sections that group them.

#include <QString>

#include <vector>

namespace vendello::app {

struct ReportDef {
    QString key;
    QString title;
    QString section;
};

struct ReportSection {
    QString key;
    QString text;
};

// In the chooser's order.
const std::vector<ReportDef>& report_defs();
// "Все" first; it holds every report.
const std::vector<ReportSection>& report_sections();
std::vector<ReportDef> reports_of_section(const QString& section);

}  // namespace vendello::app
