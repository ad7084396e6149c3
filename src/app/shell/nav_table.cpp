#include "app/shell/nav_table.h"

#include "app/analytics/reports_panel.h"
#include "app/analytics/stats_panel.h"
#include "app/money/balance_panel.h"
#include "app/money/expenses_panel.h"
#include "app/orders/kiosk_panel.h"
#include "app/orders/menu_panel.h"
#include "app/orders/orders_panel.h"
#include "app/orders/preorders_panel.h"
#include "app/orders/tasks_panel.h"
#include "app/orders/tv_panel.h"
#include "app/settings/settings_panel.h"
#include "app/terminal/clients_panel.h"
#include "app/terminal/sales_history_panel.h"
#include "app/terminal/sales_panel.h"
#include "app/ui/placeholder_panel.h"
#include "app/warehouse/services_panel.h"
#include "app/warehouse/supply_panel.h"
#include "app/warehouse/warehouse_panel.h"

namespace vendello::app {

namespace {

// Every page is built from what it needs: its key, its title and its parent. Sections whose
// screens are not built yet show their title and a demo notice (PlaceholderPanel).
template <class P>
Page* make(const QString& key, const QString& title, QWidget* parent) {
    return new P(key, title, parent);
}

}  // namespace

const std::vector<NavSection>& nav_sections() {
    static const std::vector<NavSection> sections{
        {"ГЛАВНАЯ",
         {{"terminal", "Терминал", &make<SalesPanel>},
          {"kiosk", "Киоск", &make<KioskPanel>},
          {"stats", "Статистика", &make<StatsPanel>},
          {"balance", "Баланс", &make<BalancePanel>}}},
        {"ОПЕРАЦИОННЫЕ",
         {{"warehouse", "Склад", &make<WarehousePanel>},
          {"supply", "Поставка товара", &make<SupplyPanel>},
          {"menu", "Меню", &make<MenuPanel>},
          {"sales", "Продажи", &make<SalesHistoryPanel>},
          {"tasks", "Задачи", &make<TasksPanel>},
          {"services", "Услуги", &make<ServicesPanel>},
          {"orders", "Заказы", &make<OrdersPanel>},
          {"preorders", "Предзаказы", &make<PreordersPanel>},
          {"deals", "Сделки", &make<PlaceholderPanel>},
          {"tv", "Экран уведомлений (ТВ)", &make<TvPanel>}}},
        {"УПРАВЛЕНИЕ",
         {{"reports", "Отчеты", &make<ReportsPanel>},
          {"clients", "Клиенты", &make<ClientsPanel>},
          {"expenses", "Расходы", &make<ExpensesPanel>}}},
    };
    return sections;
}

const NavEntry& settings_entry() {
    static const NavEntry entry{kSettingsKey, kSettingsTitle, &make<SettingsPanel>};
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
    return entry ? entry->make_page(QLatin1String(entry->key), QString::fromUtf8(entry->title),
                                    parent)
                 : nullptr;
}

}  // namespace vendello::app
