#pragma once

// The configurable tab lists (`sidebar_tabs`, `terminal_tabs`): stored as a JSON array of
// {key, title, enabled}, always read merged over the built-in defaults.

#include <QString>

#include <string>
#include <vector>

namespace vendello::app {

struct TabEntry {
    QString key;
    QString title;
    bool enabled = true;
};

// One entry per default, in the default order: a stored object with the same key gives its
// title (the default one when empty) and its enabled flag (true when absent). Unknown stored
// keys are dropped; empty, unreadable or non-array text gives the defaults.
std::vector<TabEntry> merge_tab_list(const std::string& stored,
                                     const std::vector<TabEntry>& defaults);

// The sidebar's entries in navigation order. "Меню" and "Сделки" start hidden (a café menu is
// not every shop's, and deals have no screen yet); "Заказы" is on, since the kiosk sends its
// customers' orders there.
const std::vector<TabEntry>& sidebar_tab_defaults();
// The merged `sidebar_tabs` setting, read from the settings model.
std::vector<TabEntry> load_sidebar_tabs();
// The list as it is stored: a JSON array of {key, title, enabled}, letters unescaped.
std::string tab_list_text(const std::vector<TabEntry>& entries);

// The terminal's tabs: products, services, dishes, tasks, preorders.
const std::vector<TabEntry>& terminal_tab_defaults();
// The merged `terminal_tabs` setting, read from the settings model.
std::vector<TabEntry> load_terminal_tabs();

}  // namespace vendello::app
