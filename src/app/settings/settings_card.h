#pragma once

// The pieces every settings tab is built from: the card, its section title, a switch row, and
// the one way a tab stores settings and reports a refusal.

#include <QString>

#include <functional>
#include <string>

#include "app/api/settings_model.h"

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace vendello::app {

class SettingsToggle;

// A card (style `settingsCard`, margins 20/18/20/18, spacing 14) and its layout.
QVBoxLayout* add_settings_card(QVBoxLayout* into, QWidget* parent, QFrame** card = nullptr);
// A section title: heading 16 bold.
QLabel* add_section_title(QVBoxLayout* into, const QString& text, QWidget* parent);
// A muted, wrapped hint (style `pageMuted`).
QLabel* add_hint(QVBoxLayout* into, const QString& text, QWidget* parent);
// A row of a title (weight 600), an optional description under it and a switch at the right.
SettingsToggle* add_switch_row(QVBoxLayout* into, const QString& title, const QString& description,
                               QWidget* parent);

// A setting as the settings model holds it, or `fallback`.
QString setting_text(const std::string& key, const QString& fallback = {});

// Stores the settings in their order through the settings model; the buttons in `busy` stay
// disabled until the answer. On success `done` runs; on a refusal the box "Не удалось
// сохранить:\n{error}" (title "Настройки") shows, then `refused` runs instead.
void save_settings(QWidget* owner, SettingsModel::Values values, QList<QWidget*> busy,
                   std::function<void()> done = {}, std::function<void()> refused = {});

}  // namespace vendello::app
