#include "app/settings/data_settings_tab.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/settings/data_export_card.h"
#include "app/settings/data_folder_card.h"
#include "app/settings/network_settings_card.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

DataSettingsTab::DataSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dataSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_network = new NetworkSettingsCard(this);
    layout->addWidget(m_network);

    // Follows the stored mode, not the list: a workstation's main PC refuses these routes.
    bool workstation = false;
    try {
        workstation = backend::is_client_mode();
    } catch (const std::exception&) {
    }
    if (workstation) {
        auto* note = new QLabel(
            QStringLiteral("Это рабочее место: данные хранятся на главном ПК. Импорт, экспорт и "
                           "смена папки данных здесь недоступны."),
            this);
        note->setObjectName(QStringLiteral("workstationNote"));
        set_style_class(note, "pageMuted");
        note->setWordWrap(true);
        layout->addWidget(note);
    } else {
        m_folder = new DataFolderCard(this);
        layout->addWidget(m_folder);
        m_export = new DataExportCard(this);
        layout->addWidget(m_export);
        connect(m_folder, &DataFolderCard::folder_loaded, m_export, &DataExportCard::set_folder);
        connect(m_export, &DataExportCard::database_imported, this,
                &DataSettingsTab::database_imported);
    }
    layout->addStretch(1);
    refresh();
}

void DataSettingsTab::refresh() {
    m_network->refresh();
    if (m_folder) {
        m_folder->refresh();
    }
}

}  // namespace vendello::app
