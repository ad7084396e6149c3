#include "app/settings/data_folder_card.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/api/settings_api.h"
#include "app/settings/data_job.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Данные");
const QString kFolderTitle = QStringLiteral("Папка для хранения данных");

}  // namespace

QString set_aside_database(const QString& folder) {
    const QString file = database_file_in(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString aside =
        QDir(folder).filePath(QStringLiteral("vendello.replaced_%1.sqlite3").arg(stamp));
    bool moved = false;
    for (const QString suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (!QFileInfo::exists(file + suffix)) {
            continue;
        }
        QFile part(file + suffix);
        if (!part.rename(aside + suffix)) {
            throw std::runtime_error(part.errorString().toStdString());
        }
        moved = moved || suffix.isEmpty();
    }
    return moved ? aside : QString();
}

DataFolderCard::DataFolderCard(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("dataFolderCard"));
    set_style_class(this, "settingsCard");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Хранение данных"), this);
    title->setFont(font_head(16, QFont::Bold));
    layout->addWidget(title);
    auto* hint = new QLabel(
        QStringLiteral("Выберите папку, в которой будут храниться данные магазина (база SQLite и "
                       "связанные файлы). После смены папки перезапустите приложение."),
        this);
    set_style_class(hint, "pageMuted");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* label = new QLabel(kFolderTitle, this);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(label);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("dataDirField"));
    m_field->setReadOnly(true);
    m_field->setAccessibleName(kFolderTitle);
    row->addWidget(m_field, 1);
    m_choose = styled_button(QStringLiteral("Выбрать папку"), "primaryBtn", this,
                             QStringLiteral("chooseFolderBtn"));
    row->addWidget(m_choose);
    layout->addLayout(row);
    connect(m_choose, &QPushButton::clicked, this, &DataFolderCard::choose_folder);
}

QString DataFolderCard::folder() const {
    return m_in_use;
}

void DataFolderCard::refresh() {
    call_runner().run<backend::DataDirOut>(
        this, QStringLiteral("load"),
        {.work = [](ApiClient& client) { return SettingsApi(client).data_dir(); },
         .done =
             [this](const backend::DataDirOut& out) {
                 m_in_use = QString::fromStdString(out.path);
                 m_field->setText(m_in_use);
                 emit folder_loaded(m_in_use);
             },
         .failed =
             [this](const QString&) {
                 m_in_use.clear();
                 m_field->clear();
                 emit folder_loaded(QString());
             },
         .busy = {m_choose}});
}

void DataFolderCard::choose_folder() {
    const auto chosen =
        prompts().choose_folder(this, {.title = kFolderTitle, .start = m_field->text()});
    if (!chosen) {
        return;
    }
    const QString target = QDir::cleanPath(*chosen);
    if (!folder().isEmpty() && target == QDir::cleanPath(folder())) {
        store(target, false);
        return;
    }
    MessageRequest question;
    question.title = kTitle;
    question.kind = QStringLiteral("question");
    question.ok_result = StandardButton::Yes;
    if (QFileInfo::exists(database_file_in(target))) {
        question.text = QStringLiteral(
            "В выбранной папке уже есть база Vendello.\nКакую базу использовать после "
            "перезапуска?\n\n«Перенести текущую» — база в папке будет заменена текущей (старая "
            "останется рядом как vendello.replaced_….sqlite3).\n«Взять из папки» — приложение "
            "откроет базу, которая уже лежит в папке.");
        question.confirm_text = QStringLiteral("Перенести текущую");
        question.cancel_text = QStringLiteral("Взять из папки");
    } else {
        question.text = QStringLiteral(
            "В выбранной папке нет базы данных.\nСкопировать туда текущую базу? Иначе после "
            "перезапуска приложение начнёт с новой демонстрационной базы.");
        question.confirm_text = QStringLiteral("Скопировать базу");
        question.cancel_text = QStringLiteral("Начать с новой");
    }
    switch (prompts().message(this, question)) {
        case StandardButton::Yes:
            copy_then_store(target);
            return;
        case StandardButton::No:
            store(target, false);
            return;
        default:
            return;
    }
}

void DataFolderCard::copy_then_store(const QString& target) {
    try {
        QDir().mkpath(target);
        set_aside_database(target);
    } catch (const std::exception& e) {
        AppMessageBox::warning(
            this, kTitle,
            QStringLiteral("Не удалось сохранить папку:\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    const std::string file = database_file_in(target).toStdString();
    run_data_job<backend::ExportOut>(
        this, QStringLiteral("copy"), QStringLiteral("Копирование базы в новую папку…"),
        database_bytes(folder()),
        {.work = [file](ApiClient& client) { return SettingsApi(client).export_database(file); },
         .done = [this, target](const backend::ExportOut&) { store(target, true); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось скопировать базу:\n%1").arg(error));
             },
         .busy = {m_choose}});
}

void DataFolderCard::store(const QString& target, bool copied) {
    const std::string path = target.toStdString();
    call_runner().run<backend::DataDirSetOut>(
        this, QStringLiteral("store"),
        {.work = [path](ApiClient& client) { return SettingsApi(client).set_data_dir(path); },
         .done =
             [this, target, copied](const backend::DataDirSetOut& out) {
                 m_field->setText(out.path.empty() ? target : QString::fromStdString(out.path));
                 QString text = QStringLiteral(
                     "Папка сохранена. Перезапустите приложение, чтобы начать использовать её.");
                 if (copied) {
                     text += QStringLiteral(
                         "\n\nТекущая база скопирована в эту папку. Перезапустите приложение "
                         "сейчас: изменения, сделанные до перезапуска, в копию не попадут.");
                 }
                 AppMessageBox::information(this, kTitle, text);
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось сохранить папку:\n%1").arg(error));
             },
         .busy = {m_choose}});
}

}  // namespace vendello::app
