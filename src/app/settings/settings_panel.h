#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "app/pages/page.h"

class QGridLayout;
class QPushButton;
class QStackedWidget;

namespace vendello::app {

// "Настройки": a row of tab buttons over the chosen tab. Each tab is built the first time it
// is chosen and kept; showing the page or choosing a tab refreshes it from the settings model.
class SettingsPanel : public Page {
    Q_OBJECT
public:
    SettingsPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Reads the settings again and redraws the tab on screen.
    void refresh() override;
    void choose_tab(int index);
    int current_tab() const { return m_current; }
    // The tab's widget, built when it is first asked for.
    QWidget* tab(int index);
    QPushButton* tab_button(int index) const { return m_tab_buttons.at(index); }
    int tab_count() const { return static_cast<int>(m_tabs.size()); }

signals:
    void logout_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        QString title;
        std::function<QWidget*(SettingsPanel*)> make;
        std::function<void(QWidget*)> refresh;
        QWidget* widget = nullptr;
    };

    void refresh_current();
    // The tab buttons in one row, or in two when one would be wider than the page.
    void place_tab_buttons(int rows);

    std::vector<Tab> m_tabs;
    std::vector<QPushButton*> m_tab_buttons;
    QStackedWidget* m_area;
    QGridLayout* m_tab_rows;
    QWidget* m_viewport;
    int m_tab_row_count = 0;
    int m_current = -1;
};

}  // namespace vendello::app
