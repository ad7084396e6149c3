#include "app/shell/nav_table.h"

namespace vendello::app {

const std::vector<NavSection>& nav_sections() {
    static const std::vector<NavSection> sections{
        {"ГЛАВНАЯ",
         {{"terminal", "Терминал"},
          {"kiosk", "Киоск"},
          {"stats", "Статистика"},
          {"balance", "Баланс"}}},
        {"ОПЕРАЦИОННЫЕ",
         {{"warehouse", "Склад"},
          {"supply", "Поставка товара"},
          {"menu", "Меню"},
          {"sales", "Продажи"},
          {"tasks", "Задачи"},
          {"services", "Услуги"},
          {"orders", "Заказы"},
          {"preorders", "Предзаказы"},
          {"deals", "Сделки"},
          {"tv", "Экран уведомлений (ТВ)"}}},
        {"УПРАВЛЕНИЕ", {{"reports", "Отчеты"}, {"clients", "Клиенты"}, {"expenses", "Расходы"}}},
    };
    return sections;
}

QString page_title(const QString& key) {
    if (key == QLatin1String(kSettingsKey)) {
        return QString::fromUtf8(kSettingsTitle);
    }
    for (const NavSection& section : nav_sections()) {
        for (const NavEntry& entry : section.entries) {
            if (key == QLatin1String(entry.key)) {
                return QString::fromUtf8(entry.title);
            }
        }
    }
    return {};
}

bool is_page_key(const QString& key) {
    return !page_title(key).isEmpty();
}

}  // namespace vendello::app
