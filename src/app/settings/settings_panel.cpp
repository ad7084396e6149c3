#include "app/settings/settings_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/settings/data_settings_tab.h"
#include "app/settings/equipment_settings_tab.h"
#include "app/settings/general_settings_tab.h"
#include "app/settings/kiosk_accounts_settings_tab.h"
#include "app/settings/profile_settings_tab.h"
#include "app/settings/staff_settings_tab.h"
#include "app/settings/tab_order_settings_tab.h"
#include "app/settings/tv_settings_tab.h"
#include "app/ui/fonts.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

template <class T>
std::function<void(QWidget*)> refresh_of() {
    return [](QWidget* widget) { static_cast<T*>(widget)->refresh(); };
}

template <class T>
std::function<QWidget*(SettingsPanel*)> plain() {
    return [](SettingsPanel* panel) -> QWidget* { return new T(panel); };
}

}  // namespace

SettingsPanel::SettingsPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("settingsRoot"));
    set_style_class(this, "pageRoot");
    m_tabs = {
        {QStringLiteral("Общие"),
         [](SettingsPanel* panel) -> QWidget* {
             auto* tab = new GeneralSettingsTab(panel);
             connect(tab, &GeneralSettingsTab::logout_requested, panel,
                     &SettingsPanel::logout_requested);
             return tab;
         },
         refresh_of<GeneralSettingsTab>()},
        {QStringLiteral("Данные"),
         [](SettingsPanel* panel) -> QWidget* {
             auto* tab = new DataSettingsTab(panel);
             // Another file is the shop's data now (the tab has announced its products and
             // settings): the money and lists the pages show are read again too.
             connect(tab, &DataSettingsTab::database_imported, panel,
                     [] { emit app_events().sale_completed(); });
             return tab;
         },
         refresh_of<DataSettingsTab>()},
        {QStringLiteral("Профиль"), plain<ProfileSettingsTab>(), refresh_of<ProfileSettingsTab>()},
        {QStringLiteral("Персонал"), plain<StaffSettingsTab>(), refresh_of<StaffSettingsTab>()},
        {QStringLiteral("Учётные записи киоска"), plain<KioskAccountsSettingsTab>(),
         refresh_of<KioskAccountsSettingsTab>()},
        {QStringLiteral("Вкладки сайдбара"),
         [](SettingsPanel* panel) -> QWidget* {
             return new TabOrderSettingsTab(TabOrderSettingsTab::sidebar_form(), panel);
         },
         refresh_of<TabOrderSettingsTab>()},
        {QStringLiteral("Вкладки терминала"),
         [](SettingsPanel* panel) -> QWidget* {
             return new TabOrderSettingsTab(TabOrderSettingsTab::terminal_form(), panel);
         },
         refresh_of<TabOrderSettingsTab>()},
        {QStringLiteral("Склад"), plain<EquipmentSettingsTab>(),
         refresh_of<EquipmentSettingsTab>()},
        {QStringLiteral("Экран уведомлений (ТВ)"), plain<TvSettingsTab>(),
         refresh_of<TvSettingsTab>()},
    };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("settingsBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);
    auto* heading = new QLabel(QStringLiteral("Настройки"), body);
    heading->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28, QFont::Bold));
    layout->addWidget(heading);

    // The nine buttons wrap into two rows on the narrowest window rather than clip.
    m_tab_rows = new QGridLayout();
    m_tab_rows->setHorizontalSpacing(8);
    m_tab_rows->setVerticalSpacing(8);
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        auto* button = styled_button(m_tabs[i].title, "settingsTab", body,
                                     QStringLiteral("settingsTab%1").arg(i));
        button->setProperty("active", "false");
        connect(button, &QPushButton::clicked, this, [this, i] { choose_tab(i); });
        m_tab_buttons.push_back(button);
    }
    layout->addLayout(m_tab_rows);
    place_tab_buttons(1);

    m_area = new QStackedWidget(body);
    m_area->setObjectName(QStringLiteral("settingsArea"));
    layout->addWidget(m_area, 1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    m_viewport = scroll->viewport();
    m_viewport->installEventFilter(this);

    connect(&settings_model(), &SettingsModel::settings_reloaded, this,
            &SettingsPanel::refresh_current);
    choose_tab(0);
}

void SettingsPanel::place_tab_buttons(int rows) {
    while (m_tab_rows->count() > 0) {
        delete m_tab_rows->takeAt(0);
    }
    const int count = static_cast<int>(m_tab_buttons.size());
    const int per_row = (count + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
        m_tab_rows->addWidget(m_tab_buttons[i], i / per_row, i % per_row);
    }
    // The buttons keep their own widths; what is left stays empty at the right.
    for (int column = 0; column <= count; ++column) {
        m_tab_rows->setColumnStretch(column, column == per_row ? 1 : 0);
    }
    m_tab_row_count = rows;
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        int needed = 24 + 24;
        for (const QPushButton* button : m_tab_buttons) {
            needed += button->sizeHint().width() + 8;
        }
        const int rows = needed > m_viewport->width() ? 2 : 1;
        if (rows != m_tab_row_count) {
            place_tab_buttons(rows);
        }
    }
    return Page::eventFilter(watched, event);
}

QWidget* SettingsPanel::tab(int index) {
    Tab& entry = m_tabs.at(index);
    if (!entry.widget) {
        entry.widget = entry.make(this);
        m_area->addWidget(entry.widget);
    }
    return entry.widget;
}

void SettingsPanel::choose_tab(int index) {
    if (index < 0 || index >= tab_count()) {
        return;
    }
    m_current = index;
    for (int i = 0; i < tab_count(); ++i) {
        set_state_property(m_tab_buttons[i], "active", i == index);
    }
    QWidget* widget = tab(index);
    m_area->setCurrentWidget(widget);
    // Only the tab on screen takes room: the stack is as tall as it.
    for (int i = 0; i < m_area->count(); ++i) {
        m_area->widget(i)->setSizePolicy(QSizePolicy::Preferred, m_area->widget(i) == widget
                                                                     ? QSizePolicy::Preferred
                                                                     : QSizePolicy::Ignored);
    }
    m_tabs[index].refresh(widget);
}

void SettingsPanel::refresh() {
    settings_model().reload();
    refresh_current();
}

void SettingsPanel::refresh_current() {
    if (m_current >= 0) {
        m_tabs[m_current].refresh(tab(m_current));
    }
}

}  // namespace vendello::app
