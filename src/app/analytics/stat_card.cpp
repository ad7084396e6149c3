#include "app/analytics/stat_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QPixmap icon_of(StatIcon icon) {
    switch (icon) {
        case StatIcon::dollar:
            return icon_dollar(true);
        case StatIcon::chart:
            return icon_chart(true);
        case StatIcon::wallet:
            return icon_wallet(true);
        case StatIcon::report:
            return icon_report(true);
        case StatIcon::tasks:
            return icon_tasks(true);
        case StatIcon::box:
            return icon_box(true);
    }
    return {};
}

QLabel* styled_label(const char* style, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    set_style_class(label, style);
    label->setFont(font);
    return label;
}

}  // namespace

StatCard::StatCard(const StatMetric& metric, QWidget* parent) : QFrame(parent) {
    set_style_class(this, "statCard");
    setMinimumHeight(112);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(38, 38);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);
    m_value = styled_label("statValue", font_head(20, QFont::Bold), this);
    layout->addWidget(m_value);
    m_title = styled_label("statTitle", font_body(11, QFont::DemiBold), this);
    layout->addWidget(m_title);
    m_caption = styled_label("statCaption", font_body(11), this);
    m_caption->setWordWrap(true);
    layout->addWidget(m_caption);
    subscribe(this, [this](bool) { paint_icon(); });
    set_metric(metric);
}

void StatCard::set_metric(const StatMetric& metric) {
    m_metric = metric;
    setObjectName(QStringLiteral("statCard_%1").arg(metric.key));
    m_value->setText(metric.value);
    m_title->setText(metric.title);
    m_caption->setText(metric.caption);
    setAccessibleName(metric.title);
    paint_icon();
}

void StatCard::paint_icon() {
    const QColor background = is_dark() ? dark_soft(m_metric.accent) : m_metric.icon_background;
    m_icon->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 5px;").arg(background.name()));
    m_icon->setPixmap(icon_of(m_metric.icon));
}

QString StatCard::value_text() const {
    return m_value->text();
}

QString StatCard::caption_text() const {
    return m_caption->text();
}

}  // namespace vendello::app
