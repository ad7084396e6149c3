#pragma once

// The "Отчеты" page: report sections at the left, the chooser and the date range, the chosen
// report as a table, and "Скачать Excel" that saves it as a workbook.

#include <QDate>
#include <QVector>

#include <atomic>
#include <memory>

#include "app/pages/page.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace vendello::app {

class IntervalDateEdit;
class ReportTableModel;
struct ReportTable;

class ReportsPanel : public Page {
    Q_OBJECT
public:
    ReportsPanel(const QString& key, const QString& title, QWidget* parent = nullptr);
    ~ReportsPanel() override;

    // Reloads the chosen report; a load still out is replaced.
    void refresh() override;
    // The first visit loads; later visits keep the report on screen until "Обновить".
    void on_shown() override;

    void choose_section(const QString& section);
    bool loading() const { return m_loading; }
    const ReportTableModel* model() const { return m_model; }

signals:
    void report_loaded(const QString& key);
    void report_saved(const QString& path);

private:
    QWidget* build_side();
    QWidget* build_main();
    void dates_changed();
    void loaded(std::shared_ptr<const ReportTable> report);
    void load_failed(const QString& error);
    void download();
    void save_loaded();
    void show_progress();

    QString m_section;
    QVector<QPushButton*> m_section_buttons;
    QComboBox* m_combo = nullptr;
    IntervalDateEdit* m_from = nullptr;
    IntervalDateEdit* m_to = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_download = nullptr;
    QLabel* m_title = nullptr;
    QTableView* m_table = nullptr;
    QProgressBar* m_progress = nullptr;
    ReportTableModel* m_model = nullptr;
    QTimer* m_date_timer = nullptr;
    QTimer* m_progress_timer = nullptr;
    bool m_loading = false;
    bool m_loaded_once = false;
    // "Скачать Excel" pressed before any report was in: saving follows the load.
    bool m_save_after_load = false;
    // Rows written so far of the workbook being saved, counted by the writing thread.
    std::shared_ptr<std::atomic<int>> m_written;
    int m_to_write = 0;
};

}  // namespace vendello::app
