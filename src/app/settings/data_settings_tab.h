#pragma once

// The "Данные" tab of the settings: this computer's network mode and, unless it is a
// workstation, the data folder and the export and import of the database.

#include <QWidget>

namespace vendello::app {

class DataExportCard;
class DataFolderCard;
class NetworkSettingsCard;

class DataSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit DataSettingsTab(QWidget* parent = nullptr);

    void refresh();

    NetworkSettingsCard* network_card() const { return m_network; }
    // Both absent on a workstation.
    DataFolderCard* folder_card() const { return m_folder; }
    DataExportCard* export_card() const { return m_export; }

signals:
    // The database was replaced by an import (the settings screen passes it on as a change of
    // the sidebar, whose tabs come from the settings).
    void database_imported();

private:
    NetworkSettingsCard* m_network;
    DataFolderCard* m_folder = nullptr;
    DataExportCard* m_export = nullptr;
};

}  // namespace vendello::app
