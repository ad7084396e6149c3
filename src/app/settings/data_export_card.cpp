#include "app/settings/data_export_card.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/settings_api.h"
#include "app/settings/data_job.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

DataExportCard::DataExportCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("dataExportCard"));
    set_style_class(this, "settingsCard");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Импорт и экспорт"), this);
    title->setFont(font_head(16, QFont::Bold));
    layout->addWidget(title);
    auto* hint = new QLabel(
        QStringLiteral("Экспорт сохраняет полную копию базы (.sqlite3) — её можно перенести на "
                       "другое устройство и загрузить через импорт. Импорт заменяет текущие "
                       "данные; перед заменой создаётся резервная копия."),
        this);
    set_style_class(hint, "pageMuted");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    m_export = styled_button(QStringLiteral("Экспорт базы…"), "primaryBtn", this,
                             QStringLiteral("exportBtn"));
    row->addWidget(m_export);
    m_import = styled_button(QStringLiteral("Импорт базы…"), "outlineBtn", this,
                             QStringLiteral("importBtn"));
    row->addWidget(m_import);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_export, &QPushButton::clicked, this, &DataExportCard::export_database);
    connect(m_import, &QPushButton::clicked, this, &DataExportCard::import_database);
}

void DataExportCard::export_database() {
    const auto chosen =
        prompts().save_file(this, {.title = QStringLiteral("Экспорт базы данных"),
                                   .filter = database_file_filters(),
                                   .start = default_export_path(m_folder, QDate::currentDate())});
    if (!chosen) {
        return;
    }
    const QString path = *chosen;
    run_data_job<backend::ExportOut>(
        this, QStringLiteral("export"), QStringLiteral("Экспорт базы…"), database_bytes(m_folder),
        {.work = [file = path.toStdString()](
                     ApiClient& client) { return SettingsApi(client).export_database(file); },
         .done =
             [this, path](const backend::ExportOut& out) {
                 const QString written = out.path.empty() ? path : QString::fromStdString(out.path);
                 AppMessageBox::information(this, QStringLiteral("Экспорт"),
                                            QStringLiteral("База сохранена:\n%1\n\nРазмер: %2")
                                                .arg(written, export_size_text(out.size)));
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, QStringLiteral("Экспорт"),
                     QStringLiteral("Не удалось сохранить базу:\n%1").arg(error));
             },
         .busy = {m_export, m_import}});
}

void DataExportCard::import_database() {
    const auto chosen = prompts().open_file(this, {.title = QStringLiteral("Импорт базы данных"),
                                                   .filter = database_file_filters(),
                                                   .start = m_folder});
    if (!chosen) {
        return;
    }
    const auto answer = AppMessageBox::question(
        this, QStringLiteral("Импорт базы"),
        QStringLiteral("Текущие данные будут заменены содержимым выбранного файла.\nПеред заменой "
                       "автоматически сохранится резервная копия.\n\nПродолжить?"));
    if (answer != AppMessageBox::Yes) {
        return;
    }
    const QString path = *chosen;
    // The server reads the file and writes a safety copy of the working one.
    const qint64 bytes = QFileInfo(path).size() + database_bytes(m_folder);
    run_data_job<backend::ImportOut>(
        this, QStringLiteral("import"), QStringLiteral("Импорт базы…"), bytes,
        {.work = [file = path.toStdString()](
                     ApiClient& client) { return SettingsApi(client).import_database(file); },
         .done =
             [this](const backend::ImportOut& out) {
                 emit app_events().products_changed();
                 emit app_events().settings_changed(QString());
                 QString text = QStringLiteral(
                     "База загружена. Рекомендуется перезапустить приложение, чтобы обновить все "
                     "экраны.");
                 if (!out.safety_backup.empty()) {
                     text += QStringLiteral("\n\nРезервная копия:\n%1")
                                 .arg(QString::fromStdString(out.safety_backup));
                 }
                 AppMessageBox::information(this, QStringLiteral("Импорт"), text);
                 emit database_imported();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, QStringLiteral("Импорт"),
                     QStringLiteral("Не удалось загрузить базу:\n%1").arg(error));
             },
         .busy = {m_export, m_import}});
}

}  // namespace vendello::app
