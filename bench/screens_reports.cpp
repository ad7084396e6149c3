#include "screens_reports.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/analytics/report_table_model.h"
#include "app/analytics/report_workbook.h"
#include "app/analytics/reports_panel.h"
#include "app/analytics/sales_chart.h"
#include "app/analytics/stat_card.h"
#include "app/analytics/stats_panel.h"
#include "app/api/stats_api.h"
#include "app/ui/interval_date_edit.h"
#include "screen_timing.h"

namespace vendello::bench {

namespace {

enum Phase {
    stats_year = 600,
    stats_animation,
    reports_month,
    reports_year,
    reports_excel,
    stats_busiest_year,
    stats_busiest_animation,
};

// The large shop sells at an even pace from 15.12.2024 to 14.12.2026: 2025 is its one full
// calendar year, about half a million sales, while "Год" of the bench's own clock holds few.
const QDate kBusiestYearFirst(2025, 1, 1);
const QDate kBusiestYearLast(2025, 12, 31);

void finish_animation(app::StatsPanel& page) {
    while (page.chart()->animating()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The peak resident size is counted again from now (Linux: /proc/self/clear_refs).
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

void measure_reports_screens(UiWatchdog& watchdog, Targets& targets,
                             const std::filesystem::path& shop_copy) {
    {
        std::unique_ptr<app::StatsPanel> page;
        const Row year = timed(watchdog, stats_year, [&page] {
            page = std::make_unique<app::StatsPanel>(QStringLiteral("stats"),
                                                     QStringLiteral("Статистика"));
            page->resize(1360, 860);
            page->show();
            page->choose_period(3);
            // The chart's first frame is part of the page being shown.
            settle();
            page->chart()->repaint();
        });
        progress("statistics page for the year", year.ms);
        const QString turnover = page->cards()[1]->value_text();
        targets.check(year.ms < 400 && year.stall < 100 && page->chart()->has_data(),
                      format("statistics page for \"Год\" with the chart's first frame < 400 ms: "
                             "%.0f ms",
                             year.ms) +
                          stall_text(year) + ", turnover " + turnover.toStdString());
        const Row animation =
            timed(watchdog, stats_animation, [&page] { finish_animation(*page); });
        targets.check(
            animation.stall <= 20,
            format("statistics chart animation without stalls over 20 ms: %.0f ms", animation.ms) +
                stall_text(animation));

        // As a user asks for a year of their own: "Интервал", the two dates, "Показать".
        page->findChild<QPushButton*>(QStringLiteral("periodBtn_interval"))->click();
        settle();
        finish_animation(*page);
        auto* from = page->findChild<app::IntervalDateEdit*>(QStringLiteral("statsDateFrom"));
        auto* to = page->findChild<app::IntervalDateEdit*>(QStringLiteral("statsDateTo"));
        auto* show = page->findChild<QPushButton*>(QStringLiteral("statsShowBtn"));
        const Row busiest = timed(watchdog, stats_busiest_year, [&] {
            from->setDate(kBusiestYearFirst);
            to->setDate(kBusiestYearLast);
            show->click();
            settle();
            page->chart()->repaint();
        });
        progress("statistics page for the busiest year", busiest.ms);
        const std::string busiest_sales = page->cards()[0]->value_text().toStdString();
        const std::string busiest_turnover = page->cards()[1]->value_text().toStdString();
        targets.check(busiest.ms < 400 && busiest.stall < 100 && page->chart()->has_data() &&
                          page->chart()->shown_values().size() == 12,
                      format("statistics page for the interval 01.01.2025-31.12.2025 with the "
                             "chart's first frame < 400 ms: %.0f ms",
                             busiest.ms) +
                          stall_text(busiest) + ", " + busiest_sales + " sales, turnover " +
                          busiest_turnover);
        const Row busiest_animation =
            timed(watchdog, stats_busiest_animation, [&page] { finish_animation(*page); });
        targets.check(
            busiest_animation.stall <= 20,
            format("its chart animation without stalls over 20 ms: %.0f ms", busiest_animation.ms) +
                stall_text(busiest_animation));
    }
    std::shared_ptr<const app::ReportTable> year_report;
    {
        std::unique_ptr<app::ReportsPanel> page;
        const Row month = timed(watchdog, reports_month, [&page] {
            page = std::make_unique<app::ReportsPanel>(QStringLiteral("reports"),
                                                       QStringLiteral("Отчеты"));
            page->resize(1360, 860);
            page->show();
        });
        progress("reports page for the month", month.ms);
        targets.check(month.ms < 300 && month.stall < 100 && page->model()->report(),
                      format("reports page with the month's \"Отчёт по статьям приходов и "
                             "расходов\" < 300 ms: %.0f ms",
                             month.ms) +
                          stall_text(month) + ", " + std::to_string(page->model()->rowCount()) +
                          " rows");

        auto* combo = page->findChild<QComboBox*>(QStringLiteral("reportCombo"));
        auto* from = page->findChild<app::IntervalDateEdit*>(QStringLiteral("reportDateFrom"));
        const Row year = timed(watchdog, reports_year, [&] {
            from->setDate(QDate::currentDate().addYears(-1));
            combo->setCurrentIndex(combo->findData(QStringLiteral("finance_sales_profit")));
            settle();
            page->repaint();
        });
        progress("year's sales profit report", year.ms);
        const int rows = page->model()->rowCount();
        targets.check(year.ms < 3000 && year.stall < 100 && rows > 0,
                      format("year's \"Прибыль от продаж\" on screen < 3 s: %.0f ms", year.ms) +
                          stall_text(year) + ", " + std::to_string(rows) + " rows");
        year_report = page->model()->report();
    }
    if (!year_report) {
        return;
    }
    const QString path =
        QString::fromStdString((shop_copy.parent_path() / "year_sales_profit.xlsx").string());
    const double before = memory_mib("VmRSS:");
    reset_peak_memory();
    std::string error;
    const Row excel = timed(watchdog, reports_excel, [&] {
        std::atomic<bool> written = false;
        std::thread writer([&] {
            try {
                app::export_report_to_excel(path, year_report->title, year_report->period,
                                            year_report->columns, year_report->rows,
                                            year_report->summary);
            } catch (const std::exception& e) {
                error = e.what();
            }
            written = true;
        });
        // The window keeps answering while the workbook is written, as the page's save does.
        while (!written) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        writer.join();
    });
    const double peak = memory_mib("VmHWM:") - before;
    progress("year's sales profit workbook", excel.ms);
    targets.check(error.empty() && excel.ms < 15000 && peak < 300,
                  format("XLSX of the year's \"Прибыль от продаж\" < 15 s: %.0f ms", excel.ms) +
                      format(", writer's peak memory %.0f MiB over the report held", peak) +
                      format(" (%.0f MiB before)", before) +
                      (error.empty() ? "" : ", failed: " + error));
    QFile::remove(path);
}

}  // namespace vendello::bench
