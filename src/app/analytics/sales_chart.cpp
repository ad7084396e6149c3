#include "app/analytics/sales_chart.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

#include "app/analytics/chart_scale.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr int kAnimationMs = 450;
const QColor kAccent(0x6E, 0x4B, 0xF8);
const QColor kGoal(0x22, 0xA0, 0x6B);
const QColor kTickText(0x8B, 0x93, 0xA7);

double peak(const std::vector<double>& values, double goal) {
    const double highest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return std::max({highest, goal, 1.0});
}

}  // namespace

SalesChart::SalesChart(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("salesChart"));
    setAccessibleName(QStringLiteral("Динамика продаж"));
    setMinimumHeight(300);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { advance(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &SalesChart::finish);
}

void SalesChart::set_data(const QStringList& labels, const std::vector<double>& values,
                          double goal) {
    m_animation->stop();
    m_to_values = values.empty() ? std::vector<double>{0.0} : values;
    m_to_goal = std::max(goal, 0.0);
    m_to_bound = nice_scale(peak(m_to_values, m_to_goal)).bound;
    const int n = static_cast<int>(m_to_values.size());
    if (m_has_data) {
        m_from_values = resample(m_values, n);
        m_from_goal = m_goal;
        m_from_bound = m_bound;
    } else {
        m_from_values = resample({0.0}, n);
        m_from_goal = 0;
        m_from_bound = m_to_bound;
    }
    m_labels = labels;
    m_has_data = true;
    m_nice = false;
    advance(0.0);
    m_animation->start();
}

bool SalesChart::animating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void SalesChart::advance(double progress) {
    m_values.resize(m_to_values.size());
    for (std::size_t i = 0; i < m_to_values.size(); ++i) {
        m_values[i] = m_from_values[i] + (m_to_values[i] - m_from_values[i]) * progress;
    }
    m_goal = m_from_goal + (m_to_goal - m_from_goal) * progress;
    m_bound = std::max(1.0, m_from_bound + (m_to_bound - m_from_bound) * progress);
    update();
}

void SalesChart::finish() {
    m_values = m_to_values;
    m_goal = m_to_goal;
    m_bound = nice_scale(peak(m_values, m_goal)).bound;
    m_nice = true;
    update();
}

std::vector<double> SalesChart::ticks() const {
    return m_nice ? nice_ticks(m_bound) : even_ticks(m_bound);
}

QStringList SalesChart::tick_labels() const {
    const std::vector<double> values = ticks();
    const double step = values.size() > 1 ? values[1] - values[0] : m_bound;
    QStringList out;
    for (double tick : values) {
        out << axis_label(tick, step);
    }
    return out;
}

void SalesChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_has_data) {
        p.setPen(kTickText);
        p.setFont(font_body(13, QFont::Medium));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Нет данных за период"));
        return;
    }
    const QRectF plot(72, 16, std::max(10, width() - 72 - 16), std::max(10, height() - 16 - 48));
    const int n = static_cast<int>(m_values.size());
    const auto x_at = [&](int i) {
        return n == 1 ? plot.left() : plot.left() + plot.width() * i / (n - 1);
    };
    const auto y_at = [&](double value) {
        return plot.bottom() - plot.height() * std::clamp(value, 0.0, m_bound) / m_bound;
    };

    // The ticks and their labels.
    const std::vector<double> tick_values = ticks();
    const QStringList labels = tick_labels();
    p.setFont(font_body(11));
    for (std::size_t i = 0; i < tick_values.size(); ++i) {
        const double y = y_at(tick_values[i]);
        p.setPen(QPen(themed("#E8EAF0", "#2A3042"), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kTickText);
        p.drawText(QRectF(0, y - 10, plot.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                   labels[static_cast<int>(i)]);
    }

    // The area under the curve.
    QPainterPath line;
    for (int i = 0; i < n; ++i) {
        const QPointF point(x_at(i), y_at(m_values[i]));
        i == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    QPainterPath area = line;
    area.lineTo(x_at(n - 1), plot.bottom());
    area.lineTo(x_at(0), plot.bottom());
    area.closeSubpath();
    QLinearGradient fill(0, plot.top(), 0, plot.bottom());
    fill.setColorAt(0, QColor(110, 75, 248, 80));
    fill.setColorAt(1, QColor(110, 75, 248, 10));
    p.fillPath(area, fill);

    // The goal.
    const int every = std::max(1, n / 12);
    const double goal_y = y_at(std::min(m_goal, m_bound));
    p.setPen(QPen(kGoal, 2, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), goal_y), QPointF(plot.right(), goal_y));
    p.setPen(Qt::NoPen);
    p.setBrush(kGoal);
    for (int i = 0; i < n; i += every) {
        p.drawEllipse(QPointF(x_at(i), goal_y), 3.5, 3.5);
    }

    // The series.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(QPen(themed("#FFFFFF", "#171A24"), 2));
    p.setBrush(kAccent);
    for (int i = 0; i < n; ++i) {
        if (n <= 16 || i % every == 0 || i == n - 1) {
            p.drawEllipse(QPointF(x_at(i), y_at(m_values[i])), 5, 5);
        }
    }

    // The x labels.
    p.setPen(QColor(muted()));
    const int label_every = n <= 10 ? 1 : std::max(1, n / 8);
    for (int i = 0; i < n && i < m_labels.size(); ++i) {
        if (i % label_every == 0 || i == n - 1) {
            p.drawText(QRectF(x_at(i) - 28, plot.bottom() + 8, 56, 20), Qt::AlignCenter,
                       m_labels[i]);
        }
    }

    // The legend.
    const QString sales = QStringLiteral("Продажи");
    const QString goal = QStringLiteral("Цель");
    const QFontMetrics metrics(p.font());
    const int gap = 8;
    const int total = 10 + gap + metrics.horizontalAdvance(sales) + 24 + 18 + gap +
                      metrics.horizontalAdvance(goal);
    double x = (width() - total) / 2.0;
    const double y = height() - 18;
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(x, y - 5, 10, 10), 2, 2);
    x += 10 + gap;
    p.setPen(QColor(muted()));
    p.drawText(QRectF(x, y - 10, metrics.horizontalAdvance(sales) + 2, 20), Qt::AlignVCenter,
               sales);
    x += metrics.horizontalAdvance(sales) + 24;
    p.setPen(QPen(kGoal, 2, Qt::DashLine));
    p.drawLine(QPointF(x, y), QPointF(x + 18, y));
    x += 18 + gap;
    p.setPen(QColor(muted()));
    p.drawText(QRectF(x, y - 10, metrics.horizontalAdvance(goal) + 2, 20), Qt::AlignVCenter, goal);
}

}  // namespace vendello::app
