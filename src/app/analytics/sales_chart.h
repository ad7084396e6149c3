#pragma once

// The statistics page's turnover chart: the series as a filled curve with dots, the dashed
// goal line and the y ticks, painted by hand. New data animates from the curve shown now.

#include <QStringList>
#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace vendello::app {

class SalesChart : public QWidget {
    Q_OBJECT
public:
    explicit SalesChart(QWidget* parent = nullptr);

    // Starts the 450 ms animation towards the new data.
    void set_data(const QStringList& labels, const std::vector<double>& values, double goal);

    bool has_data() const { return m_has_data; }
    bool animating() const;
    // The bound of the y axis and the ticks as painted now.
    double bound() const { return m_bound; }
    std::vector<double> ticks() const;
    QStringList tick_labels() const;
    const std::vector<double>& shown_values() const { return m_values; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance(double progress);
    void finish();

    QStringList m_labels;
    std::vector<double> m_values;
    std::vector<double> m_from_values;
    std::vector<double> m_to_values;
    double m_goal = 0;
    double m_from_goal = 0;
    double m_to_goal = 0;
    double m_bound = 1;
    double m_from_bound = 1;
    double m_to_bound = 1;
    bool m_nice = true;
    bool m_has_data = false;
    QVariantAnimation* m_animation;
};

}  // namespace vendello::app
