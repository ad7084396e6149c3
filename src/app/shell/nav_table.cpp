/*
 * Holds the fixed navigation table and turns a page key into a page widget. Each entry carries a
 * key, a UTF-8 title and a plain function pointer as factory. A lookup goes from the key through
 * find_nav_entry to the entry, and make_nav_page then hands that entry to its own factory, so one
 * factory can serve many entries.
 */
#include "app/shell/nav_table.h"

#include "app/terminal/clients_panel.h"
#include "app/terminal/sales_history_panel.h"
#include "app/terminal/sales_panel.h"
#include "app/ui/placeholder_panel.h"
#include "app/warehouse/supply_panel.h"
#include "app/warehouse/services_panel.h"
#include "app/warehouse/warehouse_panel.h"

namespace vendello::app {

namespace {

// Sections whose screens are not built yet show their title and a demo notice.
Page* placeholder(const NavEntry& entry, QWidget* parent) {
    // Keys are plain ASCII and read as Latin-1; titles hold Cyrillic and must be decoded as UTF-8.
    return new PlaceholderPanel(QLatin1String(entry.key), QString::fromUtf8(entry.title), parent);
}

Page* sales_panel(const NavEntry& entry, QWidget* parent) {
    return new SalesPanel(QLatin1String(entry.key), QString::fromUtf8(entry.title), parent);
}

// Serves the "sales" key, while sales_panel above serves "terminal".
Page* sales_history(const NavEntry& entry, QWidget* parent) {
    return new SalesHistoryPanel(QLatin1String(entry.key), QString::fromUtf8(entry.title), parent);
}

}  // namespace

const std::vector<NavSection>& nav_sections() {
    // Built on the first call and never changed afterwards, so pointers to its entries stay valid
    // until the program ends.
    static const std::vector<NavSection> sections{
        {"ГЛАВНАЯ",
         {{"terminal", "Терминал", &sales_panel},
          {"kiosk", "Киоск", &placeholder},
          {"stats", "Статистика", &placeholder},
          {"balance", "Баланс", &placeholder}}},
        {"ОПЕРАЦИОННЫЕ",
         {{"warehouse", "Склад", &make_warehouse_panel},
          {"supply", "Поставка товара", &make_supply_panel},
          {"menu", "Меню", &placeholder},
          {"sales", "Продажи", &sales_history},
          {"tasks", "Задачи", &placeholder},
          {"services", "Услуги", &make_services_panel},
          {"orders", "Заказы", &placeholder},
          {"preorders", "Предзаказы", &placeholder},
          {"deals", "Сделки", &placeholder},
          {"tv", "Экран уведомлений (ТВ)", &placeholder}}},
        {"УПРАВЛЕНИЕ",
         {{"reports", "Отчеты", &placeholder},
          {"clients", "Клиенты", &make_clients_panel},
          {"expenses", "Расходы", &placeholder}}},
    };
    return sections;
}

const NavEntry& settings_entry() {
    static const NavEntry entry{kSettingsKey, kSettingsTitle, &placeholder};
    return entry;
}

// Settings is tested first because it sits in no section and the loops below would miss it.
const NavEntry* find_nav_entry(const QString& key) {
    if (key == QLatin1String(kSettingsKey)) {
        return &settings_entry();
    }
    for (const NavSection& section : nav_sections()) {
        for (const NavEntry& entry : section.entries) {
            if (key == QLatin1String(entry.key)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

Page* make_nav_page(const QString& key, QWidget* parent) {
    const NavEntry* entry = find_nav_entry(key);
    return entry ? entry->make_page(*entry, parent) : nullptr;
}

}  // namespace vendello::app
