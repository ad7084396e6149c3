#include "app/settings/settings_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings/settings_toggle.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QVBoxLayout* add_settings_card(QVBoxLayout* into, QWidget* parent, QFrame** card) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsCard"));
    set_style_class(frame, "settingsCard");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(14);
    if (into) {
        into->addWidget(frame);
    }
    if (card) {
        *card = frame;
    }
    return layout;
}

QLabel* add_section_title(QVBoxLayout* into, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("settingsSectionTitle"));
    label->setFont(font_head(16, QFont::Bold));
    into->addWidget(label);
    return label;
}

QLabel* add_hint(QVBoxLayout* into, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "pageMuted");
    label->setWordWrap(true);
    into->addWidget(label);
    return label;
}

SettingsToggle* add_switch_row(QVBoxLayout* into, const QString& title, const QString& description,
                               QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* name = new QLabel(title, parent);
    QFont font = name->font();
    font.setWeight(QFont::DemiBold);
    name->setFont(font);
    name->setWordWrap(true);
    texts->addWidget(name);
    if (!description.isEmpty()) {
        add_hint(texts, description, parent);
    }
    row->addLayout(texts, 1);
    auto* toggle = new SettingsToggle(false, parent);
    toggle->setAccessibleName(title);
    toggle->setAccessibleDescription(description);
    row->addWidget(toggle, 0, Qt::AlignRight | Qt::AlignVCenter);
    into->addLayout(row);
    return toggle;
}

QString setting_text(const std::string& key, const QString& fallback) {
    const auto& values = settings_model().values();
    const auto it = values.find(key);
    return it == values.end() ? fallback : QString::fromStdString(it->second);
}

void save_settings(QWidget* owner, SettingsModel::Values values, QList<QWidget*> busy,
                   std::function<void()> done, std::function<void()> refused) {
    settings_model().write(std::move(values),
                           {.owner = owner,
                            .busy = std::move(busy),
                            .done = std::move(done),
                            .failed = [owner, refused = std::move(refused)](const QString& error) {
                                AppMessageBox::warning(
                                    owner, QStringLiteral("Настройки"),
                                    QStringLiteral("Не удалось сохранить:\n") + error);
                                if (refused) {
                                    refused();
                                }
                            }});
}

}  // namespace vendello::app
