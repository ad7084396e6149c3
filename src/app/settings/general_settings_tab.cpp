#include "app/settings/general_settings_tab.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/settings_card.h"
#include "app/settings/settings_toggle.h"
#include "app/terminal/shift_block.h"
#include "app/ui/styled_button.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

const char* const kHonestSign = "honest_sign";

// A switch stores its state at once; a refused write puts the switch back.
void store_on_switch(SettingsToggle* toggle, const char* key, QWidget* owner) {
    QObject::connect(toggle, &SettingsToggle::toggled, owner, [toggle, key, owner](bool on) {
        save_settings(owner, {{key, on ? "1" : "0"}}, {toggle}, {},
                      [toggle, on] { toggle->set_on(!on); });
    });
}

}  // namespace

GeneralSettingsTab::GeneralSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("generalSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(outer, this);
    add_section_title(card, QStringLiteral("Общие"), this);
    m_dark = add_switch_row(card, QStringLiteral("Тёмная тема"), QString(), this);
    m_honest_sign = add_switch_row(
        card, QStringLiteral("Честный знак (маркировка)"),
        QStringLiteral("Пока только запоминается: коды маркировки (Data Matrix) при продаже не "
                       "сканируются и не проверяются."),
        this);
    m_block_staff = add_switch_row(
        card, QStringLiteral("Блокировать персонал при закрытой смене"),
        QStringLiteral("Пока смена не открыта, терминал не проводит продажи: смену открывают "
                       "кнопкой «Открыть смену» на терминале. Выключено — продажи проходят и без "
                       "открытой смены."),
        this);
    auto* logout = styled_button(QStringLiteral("→ Выйти из аккаунта"), "outlineBtn", this,
                                 QStringLiteral("settingsLogoutBtn"));
    card->addWidget(logout, 0, Qt::AlignLeft);
    outer->addStretch(1);

    connect(m_dark, &SettingsToggle::toggled, this, [](bool on) { set_dark(on); });
    subscribe(this, [this](bool dark) { m_dark->set_on(dark); });
    store_on_switch(m_honest_sign, kHonestSign, this);
    store_on_switch(m_block_staff, kBlockStaffKey, this);
    connect(logout, &QPushButton::clicked, this, &GeneralSettingsTab::logout_requested);
    refresh();
}

void GeneralSettingsTab::refresh() {
    m_dark->set_on(is_dark());
    m_honest_sign->set_on(setting_text(kHonestSign) == QLatin1String("1"));
    m_block_staff->set_on(shift_block_on());
}

}  // namespace vendello::app
