#pragma once

// "Импорт и экспорт": a full copy of the database to a file, and the database replaced by
// such a copy (the server keeps a safety copy first).

#include <QFrame>

class QPushButton;

namespace vendello::app {

class DataExportCard : public QFrame {
    Q_OBJECT
public:
    explicit DataExportCard(QWidget* parent = nullptr);

    // The data folder the dialogs open in and the export is proposed in.
    void set_folder(const QString& folder) { m_folder = folder; }
    void export_database();
    void import_database();

signals:
    // Everything on screen may be out of date: the database was replaced.
    void database_imported();

private:
    QString m_folder;
    QPushButton* m_export;
    QPushButton* m_import;
};

}  // namespace vendello::app
