#include "app/analytics/reports_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/analytics/report_catalog.h"
#include "app/analytics/report_export.h"
#include "app/analytics/report_table_model.h"
#include "app/analytics/report_workbook.h"
#include "app/api/call_runner.h"
#include "app/api/stats_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// Typing a date changes it a digit at a time: the report follows once the typing pauses.
constexpr int kDateDelayMs = 400;
constexpr int kProgressPollMs = 100;
const QString kTitle = QStringLiteral("Отчёты");
const QString kLoadKey = QStringLiteral("report");
const QString kSaveKey = QStringLiteral("excel");

using ReportPtr = std::shared_ptr<const ReportTable>;

QLabel* field_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "reportFieldLabel");
    return label;
}

QVBoxLayout* field(const QString& label, QWidget* widget, QWidget* parent) {
    auto* box = new QVBoxLayout();
    box->setSpacing(4);
    box->addWidget(field_label(label, parent));
    box->addWidget(widget);
    return box;
}

}  // namespace

ReportsPanel::ReportsPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent), m_model(new ReportTableModel(this)) {
    setObjectName(QStringLiteral("reportsRoot"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(build_side());
    row->addWidget(build_main(), 1);

    m_date_timer = new QTimer(this);
    m_date_timer->setSingleShot(true);
    m_date_timer->setInterval(kDateDelayMs);
    connect(m_date_timer, &QTimer::timeout, this, &ReportsPanel::refresh);
    connect(m_from, &IntervalDateEdit::dateChanged, this, &ReportsPanel::dates_changed);
    connect(m_to, &IntervalDateEdit::dateChanged, this, &ReportsPanel::dates_changed);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &ReportsPanel::refresh);

    m_progress_timer = new QTimer(this);
    m_progress_timer->setInterval(kProgressPollMs);
    connect(m_progress_timer, &QTimer::timeout, this, &ReportsPanel::show_progress);

    choose_section(QStringLiteral("finance"));
}

ReportsPanel::~ReportsPanel() = default;

QWidget* ReportsPanel::build_side() {
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("reportsSide"));
    set_style_class(side, "reportsSide");
    side->setFixedWidth(220);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(12, 18, 12, 18);
    layout->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("РАЗДЕЛЫ ОТЧЁТОВ"), side);
    label->setObjectName(QStringLiteral("sectionLabel"));
    set_style_class(label, "sectionLabel");
    layout->addWidget(label);
    for (const ReportSection& section : report_sections()) {
        QPushButton* button = styled_button(section.text, "reportSecBtn", side,
                                            QStringLiteral("reportSec_%1").arg(section.key));
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("section", section.key);
        set_state_property(button, "active", false);
        connect(button, &QPushButton::clicked, this,
                [this, key = section.key] { choose_section(key); });
        m_section_buttons.push_back(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return side;
}

QWidget* ReportsPanel::build_main() {
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("reportsMain"));
    set_style_class(main, "pageRoot");
    main->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Отчеты"), main);
    title->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(title, "pageTitle");
    title->setFont(font_head(28, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    m_refresh = styled_button(QStringLiteral("Обновить"), "outlineBtn", main,
                              QStringLiteral("reportsRefreshBtn"));
    connect(m_refresh, &QPushButton::clicked, this, &ReportsPanel::refresh);
    header->addWidget(m_refresh);
    layout->addLayout(header);

    auto* filters = new QWidget(main);
    filters->setObjectName(QStringLiteral("reportFilters"));
    set_style_class(filters, "reportFilters");
    auto* filter_row = new QHBoxLayout(filters);
    filter_row->setContentsMargins(0, 0, 0, 0);
    filter_row->setSpacing(12);
    m_combo = new QComboBox(filters);
    m_combo->setObjectName(QStringLiteral("reportCombo"));
    m_combo->setAccessibleName(QStringLiteral("Отчёт"));
    m_combo->setMinimumWidth(320);
    filter_row->addLayout(field(QStringLiteral("Отчёт"), m_combo, filters), 2);
    const QDate today = QDate::currentDate();
    m_from = new IntervalDateEdit(filters);
    m_from->setObjectName(QStringLiteral("reportDateFrom"));
    m_from->date_edit()->setObjectName(QStringLiteral("reportDateFromEdit"));
    m_from->calendar_button()->setObjectName(QStringLiteral("reportDateFromCalendar"));
    m_from->date_edit()->setAccessibleName(QStringLiteral("С даты"));
    m_from->setDate(today.addMonths(-1));
    // The whole date shows, four digits of the year included.
    m_from->setMinimumWidth(150);
    filter_row->addLayout(field(QStringLiteral("С даты"), m_from, filters));
    m_to = new IntervalDateEdit(filters);
    m_to->setObjectName(QStringLiteral("reportDateTo"));
    m_to->date_edit()->setObjectName(QStringLiteral("reportDateToEdit"));
    m_to->calendar_button()->setObjectName(QStringLiteral("reportDateToCalendar"));
    m_to->date_edit()->setAccessibleName(QStringLiteral("По дату"));
    m_to->setDate(today);
    m_to->setMinimumWidth(150);
    filter_row->addLayout(field(QStringLiteral("По дату"), m_to, filters));
    filter_row->addStretch(1);
    m_download = styled_button(QStringLiteral("Скачать Excel"), "primaryBtn", filters,
                               QStringLiteral("reportDownloadBtn"));
    m_download->setMinimumHeight(40);
    connect(m_download, &QPushButton::clicked, this, &ReportsPanel::download);
    filter_row->addLayout(field(QString(), m_download, filters));
    layout->addWidget(filters);

    auto* body = new QFrame(main);
    body->setObjectName(QStringLiteral("reportBody"));
    set_style_class(body, "reportBody");
    auto* body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(18, 16, 18, 16);
    body_layout->setSpacing(12);
    auto* title_row = new QHBoxLayout();
    m_title = new QLabel(body);
    m_title->setObjectName(QStringLiteral("reportTitle"));
    m_title->setFont(font_head(16, QFont::Bold));
    title_row->addWidget(m_title, 1);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("reportExportProgress"));
    m_progress->setAccessibleName(QStringLiteral("Сохранение в Excel"));
    m_progress->setMaximumWidth(220);
    m_progress->setFormat(QStringLiteral("Сохранение… %p%"));
    m_progress->hide();
    title_row->addWidget(m_progress);
    body_layout->addLayout(title_row);

    m_table = new QTableView(body);
    m_table->setObjectName(QStringLiteral("reportTable"));
    name_table(m_table, QStringLiteral("Отчёт"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setMinimumSectionSize(72);
    // One line per row (no wrapping), so every row has the same height and a report of any
    // length lays out at once.
    m_table->verticalHeader()->setMinimumSectionSize(40);
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    body_layout->addWidget(m_table, 1);
    layout->addWidget(body, 1);
    return main;
}

void ReportsPanel::choose_section(const QString& section) {
    m_section = section;
    for (QPushButton* button : m_section_buttons) {
        set_state_property(button, "active", button->property("section").toString() == section);
    }
    {
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
        for (const ReportDef& def : reports_of_section(section)) {
            m_combo->addItem(def.title, def.key);
        }
    }
    if (m_combo->count() == 0) {
        m_title->setText(QStringLiteral("Нет отчётов в разделе"));
        m_model->set_report(nullptr);
        return;
    }
    refresh();
}

void ReportsPanel::on_shown() {
    if (!m_loaded_once && !m_loading) {
        schedule_refresh();
    }
}

void ReportsPanel::dates_changed() {
    m_date_timer->start();
}

void ReportsPanel::refresh() {
    m_date_timer->stop();
    if (m_combo->count() == 0) {
        return;
    }
    QDate first = m_from->date();
    QDate last = m_to->date();
    if (last < first) {
        std::swap(first, last);
        m_from->blockSignals(true);
        m_to->blockSignals(true);
        m_from->setDate(first);
        m_to->setDate(last);
        m_from->blockSignals(false);
        m_to->blockSignals(false);
    }
    const std::string key = m_combo->currentData().toString().toStdString();
    const std::string from = first.toString(Qt::ISODate).toStdString();
    const std::string to = last.toString(Qt::ISODate).toStdString();
    m_loading = true;
    // A newer call under the same key replaces this one: its answer is dropped if it comes.
    call_runner().run<ReportPtr>(
        this, kLoadKey,
        {.work = [key, from, to](ApiClient& client) -> ReportPtr {
             return std::make_shared<const ReportTable>(StatsApi(client).report(key, from, to));
         },
         .done = [this](ReportPtr report) { loaded(std::move(report)); },
         .failed = [this](const QString& error) { load_failed(error); },
         .busy = {m_download}});
}

void ReportsPanel::loaded(ReportPtr report) {
    m_loading = false;
    m_loaded_once = true;
    const QString key = QString::fromStdString(report->key);
    m_title->setText(QString::fromStdString(report->title));
    m_model->set_report(std::move(report));
    m_table->scrollToTop();
    emit report_loaded(key);
    if (std::exchange(m_save_after_load, false)) {
        save_loaded();
    }
}

void ReportsPanel::load_failed(const QString& error) {
    m_loading = false;
    AppMessageBox::warning(this, kTitle,
                           QStringLiteral("Не удалось загрузить отчёт:\n%1").arg(error));
    if (std::exchange(m_save_after_load, false)) {
        save_loaded();
    }
}

void ReportsPanel::download() {
    if (!m_model->report()) {
        m_save_after_load = true;
        if (!m_loading) {
            refresh();
        }
        return;
    }
    save_loaded();
}

void ReportsPanel::save_loaded() {
    const ReportPtr report = m_model->report();
    if (!report) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Сначала выберите отчёт."));
        return;
    }
    const auto chosen = prompts().save_file(
        this,
        {.title = QStringLiteral("Сохранить отчёт в Excel"),
         .filter = QStringLiteral("Excel (*.xlsx)"),
         .start = default_report_path(QString::fromStdString(report->key), QDate::currentDate()),
         .default_suffix = QStringLiteral("xlsx")});
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const QString path = with_xlsx_suffix(*chosen);
    m_written = std::make_shared<std::atomic<int>>(0);
    m_to_write = static_cast<int>(report->rows.size());
    m_progress->setRange(0, std::max(1, m_to_write));
    m_progress->setValue(0);
    m_progress->show();
    m_progress_timer->start();
    call_runner().run<QString>(
        this, kSaveKey,
        {.work =
             [report, path, written = m_written](ApiClient&) {
                 const std::string title = report->title.empty() ? "Отчёт" : report->title;
                 return export_report_to_excel(
                     path, title, report->period, report->columns, report->rows, report->summary,
                     {}, [written](std::size_t done, std::size_t) {
                         written->store(static_cast<int>(done), std::memory_order_relaxed);
                     });
             },
         .done =
             [this](const QString& saved) {
                 m_progress_timer->stop();
                 m_progress->hide();
                 AppMessageBox::information(this, kTitle,
                                            QStringLiteral("Файл сохранён:\n%1").arg(saved));
                 emit report_saved(saved);
             },
         .failed =
             [this](const QString& error) {
                 m_progress_timer->stop();
                 m_progress->hide();
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось сохранить Excel:\n%1").arg(error));
             },
         .busy = {m_download}});
}

void ReportsPanel::show_progress() {
    if (m_written) {
        m_progress->setValue(std::min(m_written->load(std::memory_order_relaxed), m_to_write));
    }
}

}  // namespace vendello::app
