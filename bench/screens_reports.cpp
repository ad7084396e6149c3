#include "screens_reports.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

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
};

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
        const Row animation = timed(watchdog, stats_animation, [&page] {
            while (page->chart()->animating()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        });
        targets.check(
            animation.stall <= 20,
            format("statistics chart animation without stalls over 20 ms: %.0f ms", animation.ms) +
                stall_text(animation));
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
