#pragma once

// "Вкладки сайдбара" and "Вкладки терминала": one row per tab of the merged list, a title field
// and a switch, stored as the tab list's setting.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/settings/tab_list.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

class SettingsToggle;

struct TabOrderForm {
    QString title;
    QString hint;
    std::string key;
    // The merged list as stored now.
    std::function<std::vector<TabEntry>()> load;
    // The title of the boxes that answer a save.
    QString message_title;
    QString saved_text;
    // Refuses a list with every tab off.
    bool needs_one_enabled = false;
};

class TabOrderSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit TabOrderSettingsTab(TabOrderForm form, QWidget* parent = nullptr);

    static TabOrderForm sidebar_form();
    static TabOrderForm terminal_form();

    // Rows from the stored list.
    void refresh();
    void save();

    QLineEdit* title_field(const QString& key) const;
    SettingsToggle* toggle(const QString& key) const;

signals:
    // Stored: whoever shows the tabs re-reads them.
    void tabs_saved();

private:
    struct Row {
        QString key;
        QLineEdit* title;
        SettingsToggle* toggle;
    };

    TabOrderForm m_form;
    QVBoxLayout* m_rows_layout;
    std::vector<Row> m_rows;
    QPushButton* m_save;
};

}  // namespace vendello::app
