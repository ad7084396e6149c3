#pragma once

// The "Статистика" page: period buttons, six figure cards and the turnover chart.

#include <QVector>

#include "app/analytics/stats_texts.h"
#include "app/pages/page.h"

class QLabel;
class QPushButton;
class QWidget;

namespace vendello::app {

class IntervalDateEdit;
class SalesChart;
class StatCard;

class StatsPanel : public Page {
    Q_OBJECT
public:
    StatsPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Fetches the figures of the chosen period; a fetch still out is replaced.
    void refresh() override;
    void choose_period(int index);

    const QVector<StatCard*>& cards() const { return m_cards; }
    SalesChart* chart() const { return m_chart; }

signals:
    void period_changed(const QString& label);
    void stats_loaded();

private:
    void build_header(QWidget* content, class QVBoxLayout* layout);
    QWidget* build_chart_card(QWidget* content);
    void update_caption();
    void show_stats(const backend::StatsDashboard& stats);
    QString caption() const;

    int m_period = 0;
    QVector<QPushButton*> m_period_buttons;
    QWidget* m_interval_row = nullptr;
    IntervalDateEdit* m_from = nullptr;
    IntervalDateEdit* m_to = nullptr;
    QLabel* m_caption = nullptr;
    QVector<StatCard*> m_cards;
    QLabel* m_total = nullptr;
    QLabel* m_badge = nullptr;
    SalesChart* m_chart = nullptr;
};

}  // namespace vendello::app
