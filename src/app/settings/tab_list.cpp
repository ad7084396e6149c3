#include "app/settings/tab_list.h"

#include <nlohmann/json.hpp>

#include "app/api/settings_model.h"
#include "app/shell/nav_table.h"

namespace vendello::app {

std::vector<TabEntry> merge_tab_list(const std::string& stored,
                                     const std::vector<TabEntry>& defaults) {
    std::vector<TabEntry> merged = defaults;
    // With exceptions turned off, malformed text gives a discarded value; that is not an array, so
    // the check below returns the defaults.
    const nlohmann::json parsed = nlohmann::json::parse(stored, nullptr, false);
    if (!parsed.is_array() || parsed.empty()) {
        return merged;
    }
    for (TabEntry& entry : merged) {
        for (const nlohmann::json& item : parsed) {
            // The type checks come before get, which would throw on a key that is not a string.
            if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
                QString::fromStdString(item["key"].get<std::string>()) != entry.key) {
                continue;
            }
            if (const auto title = item.find("title"); title != item.end() && title->is_string()) {
                const QString text = QString::fromStdString(title->get<std::string>());
                if (!text.isEmpty()) {
                    entry.title = text;
                }
            }
            const auto enabled = item.find("enabled");
            // Only an explicit boolean false hides a tab; a value such as 0 or "false" leaves it
            // enabled.
            entry.enabled = enabled == item.end() || !enabled->is_boolean() || enabled->get<bool>();
            // The first stored object with a matching key wins, and later duplicates are ignored.
            break;
        }
    }
    return merged;
}

const std::vector<TabEntry>& sidebar_tab_defaults() {
    static const std::vector<TabEntry> defaults = [] {
        std::vector<TabEntry> out;
        for (const NavSection& section : nav_sections()) {
            for (const NavEntry& entry : section.entries) {
                const QString key = QLatin1String(entry.key);
                out.push_back({key, QString::fromUtf8(entry.title),
                               key != QLatin1String("menu") && key != QLatin1String("deals")});
            }
        }
        return out;
    }();
    return defaults;
}

namespace {

std::vector<TabEntry> load_tabs(const char* key, const std::vector<TabEntry>& defaults) {
    const auto& values = settings_model().values();
    const auto stored = values.find(key);
    return merge_tab_list(stored == values.end() ? std::string() : stored->second, defaults);
}

}  // namespace

std::vector<TabEntry> load_sidebar_tabs() {
    return load_tabs("sidebar_tabs", sidebar_tab_defaults());
}

std::string tab_list_text(const std::vector<TabEntry>& entries) {
    nlohmann::json out = nlohmann::json::array();
    for (const TabEntry& entry : entries) {
        out.push_back({{"key", entry.key.toStdString()},
                       {"title", entry.title.toStdString()},
                       {"enabled", entry.enabled}});
    }
    // dump() writes UTF-8 as it is unless asked to escape it.
    return out.dump();
}

const std::vector<TabEntry>& terminal_tab_defaults() {
    static const std::vector<TabEntry> defaults{
        {QStringLiteral("products"), QStringLiteral("Товары")},
        {QStringLiteral("services"), QStringLiteral("Услуги")},
        {QStringLiteral("dishes"), QStringLiteral("Блюда")},
        {QStringLiteral("tasks"), QStringLiteral("Задачи")},
        {QStringLiteral("preorders"), QStringLiteral("Предзаказы")}};
    return defaults;
}

std::vector<TabEntry> load_terminal_tabs() {
    return load_tabs("terminal_tabs", terminal_tab_defaults());
}

}  // namespace vendello::app
