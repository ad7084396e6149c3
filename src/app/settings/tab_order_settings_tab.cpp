#include "app/settings/tab_order_settings_tab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/settings/settings_card.h"
#include "app/settings/settings_toggle.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

TabOrderForm TabOrderSettingsTab::sidebar_form() {
    return {QStringLiteral("Вкладки сайдбара"),
            QStringLiteral("Включите или отключите вкладки и задайте им свои названия. Только "
                           "администратор может менять вкладки."),
            "sidebar_tabs",
            &load_sidebar_tabs,
            QStringLiteral("Сайдбар"),
            QStringLiteral("Настройки вкладок сохранены."),
            false};
}

TabOrderForm TabOrderSettingsTab::terminal_form() {
    return {QStringLiteral("Вкладки терминала"),
            QStringLiteral("Включите или отключите вкладки в окне продажи (Терминал) и задайте им "
                           "названия: товары, услуги, блюда, задачи, предзаказы."),
            "terminal_tabs",
            &load_terminal_tabs,
            QStringLiteral("Терминал"),
            QStringLiteral("Вкладки терминала сохранены."),
            true};
}

TabOrderSettingsTab::TabOrderSettingsTab(TabOrderForm form, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)) {
    setObjectName(QString::fromStdString(m_form.key) + QStringLiteral("SettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(outer, this);
    add_section_title(card, m_form.title, this);
    add_hint(card, m_form.hint, this);
    m_rows_layout = new QVBoxLayout();
    m_rows_layout->setSpacing(8);
    card->addLayout(m_rows_layout);
    m_save = styled_button(QStringLiteral("Сохранить"), "primaryBtn", this,
                           QStringLiteral("tabOrderSaveBtn"));
    card->addWidget(m_save, 0, Qt::AlignLeft);
    outer->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &TabOrderSettingsTab::save);

    // The keys are fixed: the rows are built once and refreshed in place.
    for (const TabEntry& entry : m_form.load()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        auto* title = new QLineEdit(this);
        limit_to_name(title);
        title->setPlaceholderText(entry.key);
        title->setAccessibleName(QStringLiteral("Название вкладки ") + entry.key);
        auto* toggle = new SettingsToggle(entry.enabled, this);
        toggle->setAccessibleName(QStringLiteral("Вкладка ") + entry.key);
        row->addWidget(title, 1);
        row->addWidget(toggle);
        m_rows_layout->addLayout(row);
        m_rows.push_back({entry.key, title, toggle});
    }
    refresh();
}

void TabOrderSettingsTab::refresh() {
    for (const TabEntry& entry : m_form.load()) {
        for (Row& row : m_rows) {
            if (row.key == entry.key) {
                row.title->setText(entry.title);
                row.toggle->set_on(entry.enabled);
            }
        }
    }
}

void TabOrderSettingsTab::save() {
    std::vector<TabEntry> entries;
    for (const Row& row : m_rows) {
        const QString title = row.title->text().trimmed();
        entries.push_back({row.key, title.isEmpty() ? row.key : title, row.toggle->is_on()});
    }
    if (m_form.needs_one_enabled &&
        std::none_of(entries.begin(), entries.end(), [](const TabEntry& e) { return e.enabled; })) {
        AppMessageBox::warning(this, m_form.message_title,
                               QStringLiteral("Оставьте хотя бы одну вкладку включённой."));
        return;
    }
    save_settings(this, {{m_form.key, tab_list_text(entries)}}, {m_save}, [this] {
        emit tabs_saved();
        AppMessageBox::information(this, m_form.message_title, m_form.saved_text);
    });
}

QLineEdit* TabOrderSettingsTab::title_field(const QString& key) const {
    for (const Row& row : m_rows) {
        if (row.key == key) {
            return row.title;
        }
    }
    return nullptr;
}

SettingsToggle* TabOrderSettingsTab::toggle(const QString& key) const {
    for (const Row& row : m_rows) {
        if (row.key == key) {
            return row.toggle;
        }
    }
    return nullptr;
}

}  // namespace vendello::app
