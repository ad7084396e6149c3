#include "app/analytics/stats_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/analytics/sales_chart.h"
#include "app/analytics/stat_card.h"
#include "app/api/call_runner.h"
#include "app/api/stats_api.h"
#include "app/ui/fonts.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/scrolling_content.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kLoadKey = QStringLiteral("stats");

QLabel* caption_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "statCaption");
    return label;
}

bool is_interval(int period) {
    return stats_periods()[period].code == QLatin1String("interval");
}

}  // namespace

StatsPanel::StatsPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("statsRoot"));
    set_style_class(this, "statsRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    const auto [content, layout] = add_scrolling_content(this, QStringLiteral("statsContent"), 18);
    build_header(content, layout);

    m_caption = caption_label(QString(), content);
    m_caption->setObjectName(QStringLiteral("statsPeriodCaption"));
    layout->addWidget(m_caption);

    auto* grid = new QGridLayout();
    grid->setSpacing(12);
    for (const StatMetric& metric : stat_metrics({}, QString())) {
        auto* card = new StatCard(metric, content);
        grid->addWidget(card, m_cards.size() / 3, m_cards.size() % 3);
        m_cards.push_back(card);
    }
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(build_chart_card(content));
    layout->addStretch(1);
    set_state_property(m_period_buttons[0], "active", true);
    m_interval_row->hide();
    update_caption();
}

void StatsPanel::build_header(QWidget* content, QVBoxLayout* layout) {
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Статистика"), content);
    title->setObjectName(QStringLiteral("statsPageTitle"));
    set_style_class(title, "pageTitle");
    title->setFont(font_head(28, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    QPushButton* refresh = styled_button(QStringLiteral("Обновить"), "linkBtn", content,
                                         QStringLiteral("statsRefreshBtn"));
    connect(refresh, &QPushButton::clicked, this, &StatsPanel::refresh);
    header->addWidget(refresh);
    layout->addLayout(header);

    auto* periods = new QHBoxLayout();
    periods->setSpacing(8);
    const auto& all = stats_periods();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        QPushButton* button = styled_button(all[i].label, "periodBtn", content,
                                            QStringLiteral("periodBtn_%1").arg(all[i].code));
        button->setFont(font_body(13, QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
        set_state_property(button, "active", false);
        connect(button, &QPushButton::clicked, this, [this, i] { choose_period(i); });
        m_period_buttons.push_back(button);
        periods->addWidget(button);
    }
    periods->addStretch(1);
    layout->addLayout(periods);

    m_interval_row = new QWidget(content);
    m_interval_row->setObjectName(QStringLiteral("statsIntervalRow"));
    auto* row = new QHBoxLayout(m_interval_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const QDate today = QDate::currentDate();
    row->addWidget(caption_label(QStringLiteral("С"), m_interval_row));
    m_from = new IntervalDateEdit(m_interval_row);
    m_from->setObjectName(QStringLiteral("statsDateFrom"));
    m_from->date_edit()->setObjectName(QStringLiteral("statsDateFromEdit"));
    m_from->calendar_button()->setObjectName(QStringLiteral("statsDateFromCalendar"));
    m_from->date_edit()->setAccessibleName(QStringLiteral("С даты"));
    m_from->setDate(today.addDays(-13));
    row->addWidget(m_from);
    row->addWidget(caption_label(QStringLiteral("по"), m_interval_row));
    m_to = new IntervalDateEdit(m_interval_row);
    m_to->setObjectName(QStringLiteral("statsDateTo"));
    m_to->date_edit()->setObjectName(QStringLiteral("statsDateToEdit"));
    m_to->calendar_button()->setObjectName(QStringLiteral("statsDateToCalendar"));
    m_to->date_edit()->setAccessibleName(QStringLiteral("По дату"));
    m_to->setDate(today);
    row->addWidget(m_to);
    QPushButton* show = styled_button(QStringLiteral("Показать"), "primaryBtn", m_interval_row,
                                      QStringLiteral("statsShowBtn"));
    show->setFixedHeight(40);
    connect(show, &QPushButton::clicked, this, &StatsPanel::refresh);
    row->addWidget(show);
    row->addStretch(1);
    connect(m_from, &IntervalDateEdit::dateChanged, this, &StatsPanel::update_caption);
    connect(m_to, &IntervalDateEdit::dateChanged, this, &StatsPanel::update_caption);
    layout->addWidget(m_interval_row);
}

QWidget* StatsPanel::build_chart_card(QWidget* content) {
    auto* card = new QFrame(content);
    card->setObjectName(QStringLiteral("chartCard"));
    set_style_class(card, "chartCard");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 16, 18, 16);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Динамика продаж"), card);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setFont(font_head(18, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    m_total = caption_label(QString(), card);
    m_total->setObjectName(QStringLiteral("chartTotal"));
    header->addWidget(m_total);
    m_badge = new QLabel(stats_periods()[0].label, card);
    m_badge->setObjectName(QStringLiteral("chartBadge"));
    set_style_class(m_badge, "chartBadge");
    header->addWidget(m_badge);
    layout->addLayout(header);
    m_chart = new SalesChart(card);
    layout->addWidget(m_chart);
    return card;
}

QString StatsPanel::caption() const {
    return stats_caption(stats_periods()[m_period], m_from->date(), m_to->date());
}

void StatsPanel::update_caption() {
    m_caption->setText(caption());
}

void StatsPanel::choose_period(int index) {
    m_period = index;
    for (int i = 0; i < m_period_buttons.size(); ++i) {
        set_state_property(m_period_buttons[i], "active", i == index);
    }
    m_interval_row->setVisible(is_interval(index));
    m_badge->setText(stats_periods()[index].label);
    update_caption();
    emit period_changed(stats_periods()[index].label);
    refresh();
}

void StatsPanel::refresh() {
    const std::string code = stats_periods()[m_period].code.toStdString();
    std::optional<std::string> from;
    std::optional<std::string> to;
    if (is_interval(m_period)) {
        if (m_to->date() < m_from->date()) {
            const QDate first = m_to->date();
            const QDate last = m_from->date();
            m_from->blockSignals(true);
            m_to->blockSignals(true);
            m_from->setDate(first);
            m_to->setDate(last);
            m_from->blockSignals(false);
            m_to->blockSignals(false);
            update_caption();
        }
        from = m_from->date().toString(Qt::ISODate).toStdString();
        to = m_to->date().toString(Qt::ISODate).toStdString();
    }
    // A newer fetch (another period, "Обновить") replaces this one: its answer is dropped.
    call_runner().run<backend::StatsDashboard>(
        this, kLoadKey,
        {.work =
             [code, from, to](ApiClient& client) {
                 return StatsApi(client).stats_dashboard(code, from, to);
             },
         .done = [this](const backend::StatsDashboard& stats) { show_stats(stats); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Статистика"),
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
                 show_stats({});
             }});
}

void StatsPanel::show_stats(const backend::StatsDashboard& stats) {
    const std::vector<StatMetric> metrics = stat_metrics(stats, caption());
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->set_metric(metrics[i]);
    }
    QStringList labels;
    std::vector<double> values;
    for (const backend::StatsSeriesPoint& point : stats.series) {
        labels << QString::fromStdString(point.label);
        values.push_back(point.value);
    }
    m_total->setText(stats.series.empty()
                         ? QString()
                         : QStringLiteral("Оборот: %1").arg(whole_money_text(stats.turnover)));
    m_chart->set_data(labels, values, stats.goal);
    emit stats_loaded();
}

}  // namespace vendello::app
