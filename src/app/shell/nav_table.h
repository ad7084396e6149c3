#pragma once

// The application's pages: keys, default titles, the sidebar sections they sit in and the
// factory that builds each page.

#include <QString>
#include <vector>

class QWidget;

namespace vendello::app {

class Page;

// Builds the page of an entry, with the entry's key and title, as a child of the window's page
// stack. Every page's factory is in the table; the pages themselves know nothing of it.
using PageFactory = Page* (*)(const QString& key, const QString& title, QWidget* parent);

struct NavEntry {
    const char* key;
    const char* title;
    PageFactory make_page;
};

struct NavSection {
    const char* heading;
    std::vector<NavEntry> entries;
};

inline constexpr const char* kSettingsKey = "settings";
// The page a kiosk sign-in opens, alone (MainWindow::enter_kiosk_mode).
inline constexpr const char* kKioskKey = "kiosk";
inline constexpr const char* kSettingsTitle = "Настройки";

// The three sidebar sections in display order.
const std::vector<NavSection>& nav_sections();
// The settings entry, which sits in the sidebar's footer rather than in a section.
const NavEntry& settings_entry();
// The entry of any page key, settings included; nullptr for a key not in the table.
const NavEntry* find_nav_entry(const QString& key);
// Builds the page of a key with its entry's factory; nullptr for a key not in the table.
Page* make_nav_page(const QString& key, QWidget* parent);

}  // namespace vendello::app
