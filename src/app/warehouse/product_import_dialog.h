#pragma once

// "Импорт из Excel": a product file (.xlsx or .csv) read off the UI thread, its columns mapped
// with a preview of the first rows, every unreadable or refused row listed before anything is
// written, and the whole file written in one go: all of it or, when any row is refused,
// nothing.

#include <QDialog>

#include <optional>
#include <vector>

#include "app/warehouse/import_mapping.h"
#include "app/warehouse/import_sheet.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QStringListModel;
class QTableView;

namespace vendello::app {

// The server's answer to a file: the counts written or planned, or the rows refused (nothing
// written then).
struct ImportOutcome {
    std::optional<backend::ProductImportOut> answer;
    std::vector<ImportProblem> refused;
};

class ProductImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProductImportDialog(const std::vector<backend::AccountOut>& accounts,
                                 QWidget* parent = nullptr);

    // What the server wrote, once the file went through.
    const std::optional<backend::ProductImportOut>& imported() const { return m_imported; }

    // "Выбрать файл…": the file chosen through the prompts, read off the UI thread.
    void choose_file();
    void load_file(const QString& path);
    // "Импортировать": the file is checked whole, the user confirms what it will do, then it is
    // written.
    void start_import();

    const ImportSheet& sheet() const { return m_sheet; }
    ImportMapping mapping() const;
    QComboBox* column_combo(ImportField field) const;
    QStringList problems() const;

private:
    void show_sheet(ImportSheet sheet);
    // The header row's title of the column, or "" without a header row.
    QString header_text(int column) const;
    void fill_columns();
    void fill_preview();
    void show_problems(const std::vector<ImportProblem>& problems);
    void set_progress(const QString& text, int value);
    // The batch to the server, checked only or written.
    void send(bool check_only);
    void after_check(ImportOutcome outcome);
    void after_write(ImportOutcome outcome);

    ImportSheet m_sheet;
    std::optional<backend::ProductImportOut> m_imported;
    // The batch being imported, the file row of each of its rows, and the rows left out of it
    // because a number could not be read.
    nlohmann::json m_payload;
    std::vector<int> m_row_numbers;
    std::vector<ImportProblem> m_unreadable;
    QLabel* m_file;
    QPushButton* m_choose;
    QCheckBox* m_header;
    std::vector<QComboBox*> m_columns;
    QTableView* m_preview;
    QStandardItemModel* m_preview_model;
    QRadioButton* m_update;
    QRadioButton* m_skip;
    QComboBox* m_account;
    QLabel* m_problems_title;
    QListView* m_problems;
    QStringListModel* m_problems_model;
    QProgressBar* m_progress;
    QPushButton* m_start;
};

// "Импорт завершён: добавлено 3, обновлено 1, пропущено 0, новых категорий 2."
QString import_result_text(const backend::ProductImportOut& out);
// "Будет добавлено 3, обновлено 1, пропущено 0, новых категорий 2."
QString import_plan_text(const backend::ProductImportOut& out);

}  // namespace vendello::app
