#pragma once

// The application's pages: keys, default titles and the sidebar sections they sit in.

#include <QString>
#include <vector>

namespace vendello::app {

struct NavEntry {
    const char* key;
    const char* title;
};

struct NavSection {
    const char* heading;
    std::vector<NavEntry> entries;
};

inline constexpr const char* kSettingsKey = "settings";
inline constexpr const char* kSettingsTitle = "Настройки";

// The three sidebar sections in display order (the settings entry sits in the footer).
const std::vector<NavSection>& nav_sections();
// The default title of any page key, settings included; empty for an unknown key.
QString page_title(const QString& key);
bool is_page_key(const QString& key);

}  // namespace vendello::app
