#pragma once

// What the statistics page says: its periods with their captions and its six figure cards.

#include <QColor>
#include <QDate>
#include <QString>

#include <vector>

#include "backend/wire/stats_records.h"

namespace vendello::app {

struct StatsPeriod {
    QString label;
    QString code;
    QString caption;
};

// "День" … "Интервал", in the order of the buttons.
const std::vector<StatsPeriod>& stats_periods();
// The caption of a period; an interval names its days ("С 01.03.2025 по 14.03.2025").
QString stats_caption(const StatsPeriod& period, QDate first, QDate last);

enum class StatIcon { dollar, chart, wallet, report, tasks, box };

struct StatMetric {
    QString key;
    QString value;
    QString title;
    QString caption;
    QColor accent;
    QColor icon_background;
    StatIcon icon = StatIcon::dollar;
};

std::vector<StatMetric> stat_metrics(const backend::StatsDashboard& stats, const QString& caption);

}  // namespace vendello::app
