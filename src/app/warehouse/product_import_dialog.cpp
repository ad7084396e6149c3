#include "app/warehouse/product_import_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"
#include "app/ui/styled_button.h"
#include "app/warehouse/warehouse_accounts_combo.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Импорт товаров");
// Rows the preview shows.
constexpr int kPreviewRows = 8;
// A file of many thousand rows is written in one transaction; give it time.
constexpr int kImportTimeoutSeconds = 300;

// Indexed by the numeric value of ImportField, so the order here must follow that enum; a swapped
// pair would put an object name on the wrong list.
constexpr const char* kColumnNames[kImportFieldCount] = {
    "importMapName",     "importMapSku",  "importMapBarcode", "importMapCategory",
    "importMapPurchase", "importMapSale", "importMapStock",   "importMapUnit"};

// "A", "B", ..., "Z", "AA": the column as the spreadsheet names it.
QString column_letters(int column) {
    QString out;
    // Letters come out last first, in a base 26 that has no zero digit, hence the n - 1. Column 27
    // starts with n = 28: 27 % 26 = 1 gives "B", then n = 27 / 26 = 1 gives "A", so the result is
    // "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26) {
        out.prepend(QChar(u'A' + (n - 1) % 26));
    }
    return out;
}

}  // namespace

QString import_plan_text(const backend::ProductImportOut& out) {
    // Each arg() fills the lowest marker still left, so the calls must stay in the order of %1 to
    // %4.
    return QStringLiteral("Будет добавлено %1, обновлено %2, пропущено %3, новых категорий %4.")
        .arg(out.created)
        .arg(out.updated)
        .arg(out.skipped)
        .arg(out.categories_created);
}

QString import_result_text(const backend::ProductImportOut& out) {
    return QStringLiteral(
               "Импорт завершён: добавлено %1, обновлено %2, пропущено %3, новых "
               "категорий %4.")
        .arg(out.created)
        .arg(out.updated)
        .arg(out.skipped)
        .arg(out.categories_created);
}

ProductImportDialog::ProductImportDialog(const std::vector<backend::AccountOut>& accounts,
                                         QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout =
        build_dialog_frame(this, kTitle, QStringLiteral("productImportDialog"), 760);

    auto* file_row = new QHBoxLayout;
    m_file = new QLabel(QStringLiteral("Файл не выбран"), this);
    m_file->setObjectName(QStringLiteral("importFileName"));
    m_choose = styled_button(QStringLiteral("Выбрать файл…"), "outlineBtn", this,
                             QStringLiteral("importChooseFile"));
    file_row->addWidget(m_file, 1);
    file_row->addWidget(m_choose);
    layout->addLayout(file_row);
    connect(m_choose, &QPushButton::clicked, this, &ProductImportDialog::choose_file);

    m_header = new QCheckBox(QStringLiteral("Первая строка — заголовки"), this);
    m_header->setObjectName(QStringLiteral("importHeaderRow"));
    name_by_text(m_header);
    // The first row's texts appear both in the column lists and in the preview's header, so both
    // are rebuilt when the box changes.
    connect(m_header, &QCheckBox::toggled, this, [this] {
        fill_columns();
        fill_preview();
    });
    layout->addWidget(m_header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < kImportFieldCount; ++i) {
        const auto field = static_cast<ImportField>(i);
        auto* label = new QLabel(import_field_title(field), this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(kColumnNames[i]));
        name_by_label(combo, label);
        // Four fields to a column pair, label then list: field 5 goes to row 5 % 4 = 1 and column
        // 5 / 4 * 2 = 2, with its list in column 3.
        const int row = i % 4;
        const int column = (i / 4) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(combo, row, column + 1);
        // Pushed in ImportField order; mapping() and column_combo() find a field's list by its
        // index here.
        m_columns.push_back(combo);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    m_preview_model = new QStandardItemModel(this);
    m_preview = new QTableView(this);
    m_preview->setModel(m_preview_model);
    make_list_table(m_preview, 28);
    m_preview->setMinimumHeight(200);
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_preview->horizontalHeader()->setDefaultSectionSize(130);
    name_table(m_preview, QStringLiteral("Первые строки файла"));
    m_preview->setObjectName(QStringLiteral("importPreview"));
    layout->addWidget(m_preview, 1);

    auto* existing = new QHBoxLayout;
    existing->addWidget(new QLabel(QStringLiteral("Артикул уже есть на складе:"), this));
    m_update = new QRadioButton(QStringLiteral("обновить товар"), this);
    m_update->setObjectName(QStringLiteral("importUpdateExisting"));
    m_skip = new QRadioButton(QStringLiteral("пропустить строку"), this);
    m_skip->setObjectName(QStringLiteral("importSkipExisting"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {m_update, m_skip}) {
        name_by_text(button);
        group->addButton(button);
        existing->addWidget(button);
    }
    m_update->setChecked(true);
    existing->addStretch(1);
    layout->addLayout(existing);

    auto* account_row = new QHBoxLayout;
    auto* account_label = new QLabel(QStringLiteral("Оплата закупки остатка"), this);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("importAccount"));
    fill_warehouse_accounts(m_account, accounts);
    name_by_label(m_account, account_label);
    account_row->addWidget(account_label);
    account_row->addWidget(m_account, 1);
    layout->addLayout(account_row);

    m_problems_title = new QLabel(this);
    m_problems_title->setObjectName(QStringLiteral("importProblemsTitle"));
    m_problems_title->setWordWrap(true);
    m_problems_model = new QStringListModel(this);
    m_problems = new QListView(this);
    m_problems->setObjectName(QStringLiteral("importProblems"));
    m_problems->setAccessibleName(QStringLiteral("Ошибки в файле"));
    m_problems->setModel(m_problems_model);
    m_problems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_problems->setUniformItemSizes(true);
    m_problems->setMaximumHeight(140);
    layout->addWidget(m_problems_title);
    layout->addWidget(m_problems);
    m_problems_title->hide();
    m_problems->hide();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("importProgress"));
    m_progress->setAccessibleName(QStringLiteral("Ход импорта"));
    m_progress->setTextVisible(true);
    set_progress(QStringLiteral("Выберите файл"), 0);
    layout->addWidget(m_progress);

    m_start = add_dialog_buttons(this, layout, QStringLiteral("Импортировать"), {},
                                 QStringLiteral("importStart"));
    // Stays off until show_sheet finds at least one product row.
    m_start->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this, &ProductImportDialog::start_import);
    // No sheet is loaded yet, so each list gets just its "not loaded" entry and mapping() already
    // has valid data to read.
    fill_columns();
}

ImportMapping ProductImportDialog::mapping() const {
    ImportMapping out;
    for (int i = 0; i < kImportFieldCount; ++i) {
        const QVariant column = m_columns[static_cast<std::size_t>(i)]->currentData();
        // A list with no current entry gives an invalid QVariant, whose toInt() would be 0 and
        // would pass for the first column.
        out[static_cast<std::size_t>(i)] = column.isValid() ? column.toInt() : kNotLoaded;
    }
    return out;
}

QComboBox* ProductImportDialog::column_combo(ImportField field) const {
    return m_columns[static_cast<std::size_t>(field)];
}

QStringList ProductImportDialog::problems() const {
    // isHidden() tells whether the list itself was hidden; isVisible() would also be false while
    // the dialog has not been shown, and would lose the problems.
    return m_problems->isHidden() ? QStringList() : m_problems_model->stringList();
}

void ProductImportDialog::choose_file() {
    const auto path = prompts().open_file(
        this,
        {.title = kTitle, .filter = QStringLiteral("Таблицы (*.xlsx *.csv *.txt);;Все файлы (*)")});
    if (path) {
        load_file(*path);
    }
}

void ProductImportDialog::load_file(const QString& path) {
    m_file->setText(QFileInfo(path).fileName());
    show_problems({});
    set_progress(QStringLiteral("Чтение файла…"), -1);
    // The reader needs no server; the runner only takes it off the UI thread.
    call_runner().run<ImportSheet>(
        this, QStringLiteral("read"),
        {.work = [path](ApiClient&) { return read_import_sheet(path); },
         .done = [this](ImportSheet sheet) { show_sheet(std::move(sheet)); },
         .failed =
             [this](const QString& error) {
                 // The label already shows the new file's name, so the previous sheet is dropped;
                 // otherwise its rows would stay on screen, and open to import, under that name.
                 m_sheet = {};
                 fill_columns();
                 fill_preview();
                 m_start->setEnabled(false);
                 set_progress(QStringLiteral("Файл не прочитан"), 0);
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось прочитать файл:\n%1").arg(error));
             },
         .busy = {m_choose, m_start}});
}

void ProductImportDialog::show_sheet(ImportSheet sheet) {
    m_sheet = std::move(sheet);
    const bool header = !m_sheet.rows.empty() && looks_like_header(m_sheet.rows.front().cells);
    {
        // The toggled handler would rebuild the lists and the preview here, before the columns are
        // guessed. The box still has to be set first, because header_text() reads it while
        // fill_columns() runs.
        const QSignalBlocker blocker(m_header);
        m_header->setChecked(header);
    }
    fill_columns();
    if (header) {
        // Guessing must come after fill_columns(), since findData() needs the new entries. A guess
        // that is not in the list gives -1, which max() turns into entry 0, "not loaded". Without
        // a header row nothing is guessed and the choices kept by fill_columns() stand.
        const ImportMapping guessed = guess_import_mapping(m_sheet.rows.front().cells);
        for (int i = 0; i < kImportFieldCount; ++i) {
            QComboBox* combo = m_columns[static_cast<std::size_t>(i)];
            combo->setCurrentIndex(
                std::max(0, combo->findData(guessed[static_cast<std::size_t>(i)])));
        }
    }
    fill_preview();
    // The header row is not a product: a file of 1 header and 20 rows counts 20, and one with just
    // a header counts 0 and leaves the import button off.
    const int products = static_cast<int>(m_sheet.rows.size()) - (header ? 1 : 0);
    m_start->setEnabled(products > 0);
    set_progress(QStringLiteral("Строк с товарами: %1").arg(std::max(0, products)), 0);
}

QString ProductImportDialog::header_text(int column) const {
    // The first row may be shorter than the widest one, so the column is checked against its own
    // cells. An empty result makes the callers fall back to the column letters.
    if (!m_header->isChecked() || m_sheet.rows.empty() ||
        column >= m_sheet.rows.front().cells.size()) {
        return {};
    }
    return m_sheet.rows.front().cells[column].trimmed();
}

void ProductImportDialog::fill_columns() {
    const int columns = m_sheet.columns();
    for (QComboBox* combo : m_columns) {
        // Read before clear(), which would lose it. The choice is kept by column number rather
        // than by text, so it survives the header box being toggled, when the texts change.
        const QVariant chosen = combo->currentData();
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(QStringLiteral("— не загружать —"), kNotLoaded);
        for (int column = 0; column < columns; ++column) {
            const QString text = header_text(column);
            combo->addItem(column_letters(column) +
                               (text.isEmpty() ? QString() : QStringLiteral(" · ") + text),
                           column);
        }
        // A column the new sheet no longer has falls back to entry 0, "not loaded"; so does the
        // first fill, when nothing was chosen.
        combo->setCurrentIndex(chosen.isValid() ? std::max(0, combo->findData(chosen)) : 0);
    }
}

void ProductImportDialog::fill_preview() {
    const bool header = m_header->isChecked() && !m_sheet.rows.empty();
    const int columns = m_sheet.columns();
    // clear() also drops the header items and the column count, so both are set again before the
    // rows are added.
    m_preview_model->clear();
    m_preview_model->setColumnCount(columns);
    for (int column = 0; column < columns; ++column) {
        const QString text = header_text(column);
        m_preview_model->setHorizontalHeaderItem(
            column, new QStandardItem(text.isEmpty() ? column_letters(column) : text));
    }
    // The header row is skipped, not counted against the limit: with a header rows 1 to 8 are
    // shown, without one rows 0 to 7.
    const std::size_t first = header ? 1 : 0;
    for (std::size_t i = first; i < m_sheet.rows.size() && i < first + kPreviewRows; ++i) {
        const SheetRow& row = m_sheet.rows[i];
        QList<QStandardItem*> items;
        for (int column = 0; column < columns; ++column) {
            // Short rows are padded with empty cells, which keeps the index within row.cells.
            auto* item =
                new QStandardItem(column < row.cells.size() ? row.cells[column] : QString());
            item->setEditable(false);
            items.append(item);
        }
        m_preview_model->appendRow(items);
        // The side header shows the number the row carries from the sheet, not its place in the
        // preview.
        m_preview_model->setVerticalHeaderItem(m_preview_model->rowCount() - 1,
                                               new QStandardItem(QString::number(row.number)));
    }
}

void ProductImportDialog::show_problems(const std::vector<ImportProblem>& problems) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(problems.size()));
    for (const ImportProblem& problem : problems) {
        lines.append(problem_line(problem));
    }
    // An empty list clears the old lines and hides both widgets, which is how the callers reset
    // the view before a new step.
    m_problems_model->setStringList(lines);
    m_problems_title->setText(
        QStringLiteral("Ошибок в файле: %1. Ничего не записано: исправьте эти строки и "
                       "загрузите файл снова.")
            .arg(lines.size()));
    m_problems_title->setVisible(!lines.isEmpty());
    m_problems->setVisible(!lines.isEmpty());
}

void ProductImportDialog::set_progress(const QString& text, int value) {
    // -1: the step runs with no count to show.
    m_progress->setRange(0, value < 0 ? 0 : 100);
    m_progress->setValue(std::max(0, value));
    m_progress->setFormat(text);
}

void ProductImportDialog::start_import() {
    const ImportMapping columns = mapping();
    if (const QString problem = mapping_problem(columns); !problem.isEmpty()) {
        AppMessageBox::warning(this, kTitle, problem);
        return;
    }
    ImportBatch batch = build_import_batch(m_sheet, columns, m_header->isChecked());
    show_problems({});
    // With no readable row there is nothing for the server to check, so the problems found here
    // are shown at once. With neither rows nor problems the file simply holds no products.
    if (batch.rows.empty()) {
        if (!batch.problems.empty()) {
            show_problems(batch.problems);
            set_progress(QStringLiteral("В файле есть ошибки"), 0);
            return;
        }
        set_progress(QStringLiteral("Нет строк с товарами"), 0);
        AppMessageBox::warning(this, kTitle, QStringLiteral("В файле нет строк с товарами."));
        return;
    }
    // Kept for both passes, so the write sends the rows and options that were checked, even though
    // the batch itself is gone by then.
    m_payload = {{"rows", std::move(batch.rows)},
                 {"existing", m_update->isChecked() ? "update" : "skip"}};
    // With no account chosen the key is left out rather than sent as null.
    if (const auto account = chosen_account(m_account)) {
        m_payload["account_id"] = *account;
    }
    // Runs parallel to the sent rows: entry i is the file's number for row i, which send() needs
    // to translate the server's answer.
    m_row_numbers = std::move(batch.row_numbers);
    m_unreadable = std::move(batch.problems);
    // The rows that could be read are checked by the server too, so that one pass lists every
    // problem of the file.
    send(true);
}

void ProductImportDialog::send(bool check_only) {
    // A copy, because the write needs the payload again without the check_only key.
    nlohmann::json payload = m_payload;
    if (check_only) {
        payload["check_only"] = true;
    }
    const QString step =
        check_only ? QStringLiteral("Проверка %1 строк…") : QStringLiteral("Запись %1 строк…");
    set_progress(step.arg(m_row_numbers.size()), -1);
    const auto api = get_api();
    // The work lambda holds its own payload and row numbers and does not capture the dialog, so no
    // member is read from the other thread.
    call_runner().run<ImportOutcome>(
        this, QStringLiteral("import"),
        {.work =
             [payload = std::move(payload), numbers = m_row_numbers](ApiClient& client) {
                 ImportOutcome out;
                 // Refused rows are a result to show in the list, so they are caught here and
                 // reach the done handler with no answer set. Other errors are not caught here.
                 try {
                     out.answer = CatalogApi(client).import_products(payload);
                 } catch (const ApiRowsError& e) {
                     // The server counts the rows it was sent; the user, the file's rows.
                     for (const ApiRowsError::Row& row : e.rows()) {
                         // The server counts from 1. If the sent rows came from file rows 2, 4 and
                         // 5, its row 2 is index 1 and is reported as 4. A number outside the
                         // list, including 0, which wraps to a huge index, is shown as it came.
                         const auto index = static_cast<std::size_t>(row.row - 1);
                         out.refused.push_back(
                             {index < numbers.size() ? numbers[index] : static_cast<int>(row.row),
                              QString::fromStdString(row.message)});
                     }
                 }
                 return out;
             },
         .done =
             [this, check_only](ImportOutcome outcome) {
                 if (check_only) {
                     after_check(std::move(outcome));
                 } else {
                     after_write(std::move(outcome));
                 }
             },
         .failed =
             [this](const QString& error) {
                 set_progress(QStringLiteral("Файл не загружен"), 0);
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось импортировать:\n%1").arg(error));
             },
         .busy = {m_start, m_choose},
         .client = ClientTarget{api->base_url(), api->api_token(), kImportTimeoutSeconds}});
}

void ProductImportDialog::after_check(ImportOutcome outcome) {
    std::vector<ImportProblem> problems = m_unreadable;
    problems.insert(problems.end(), outcome.refused.begin(), outcome.refused.end());
    if (!problems.empty() || !outcome.answer) {
        // Brings both lists into file order; being stable, it puts what was found while reading a
        // row before the server's message for the same row.
        std::stable_sort(
            problems.begin(), problems.end(),
            [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
        show_problems(problems);
        set_progress(QStringLiteral("В файле есть ошибки"), 0);
        return;
    }
    // Half way: the check is done and the write is still to come.
    set_progress(QStringLiteral("Файл проверен"), 50);
    if (!ask_confirm(
            this, kTitle,
            import_plan_text(*outcome.answer) + QStringLiteral("\nЗаписать товары на склад?"),
            QStringLiteral("Импортировать"))) {
        // Nothing has been written at this point; starting again builds a new batch and repeats
        // the check.
        set_progress(QStringLiteral("Импорт отменён"), 0);
        return;
    }
    send(false);
}

void ProductImportDialog::after_write(ImportOutcome outcome) {
    if (!outcome.answer) {
        // Refused after all: the catalog changed since the check.
        show_problems(outcome.refused);
        set_progress(QStringLiteral("Файл не загружен"), 0);
        return;
    }
    // Stored before accept(), so the counts are already there when the dialog reports that it was
    // accepted.
    m_imported = outcome.answer;
    set_progress(QStringLiteral("Готово"), 100);
    accept();
}

}  // namespace vendello::app
