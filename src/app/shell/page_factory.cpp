/*
 * Builds a placeholder widget for a page key, taking an empty title to mean that the key has no
 * page.
 */
#include "app/shell/page_factory.h"

#include "app/shell/nav_table.h"
#include "app/ui/placeholder_panel.h"

namespace vendello::app {

QWidget* create_page(const QString& key, QWidget* parent) {
    const QString title = page_title(key);
    if (title.isEmpty()) {
        return nullptr;
    }
    return new PlaceholderPanel(title, parent);
}

}  // namespace vendello::app
