#pragma once

// One figure card of the statistics page: an icon square, the value, the title, the caption.

#include <QFrame>

#include "app/analytics/stats_texts.h"

class QLabel;

namespace vendello::app {

class StatCard : public QFrame {
    Q_OBJECT
public:
    explicit StatCard(const StatMetric& metric, QWidget* parent = nullptr);

    void set_metric(const StatMetric& metric);
    QString value_text() const;
    QString caption_text() const;

private:
    void paint_icon();

    StatMetric m_metric;
    QLabel* m_icon;
    QLabel* m_value;
    QLabel* m_title;
    QLabel* m_caption;
};

}  // namespace vendello::app
