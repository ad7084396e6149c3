#pragma once

// The first row of a back-office page: its title in large type and, on the right, the button
// that adds a new item.

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vendello::app {

// Adds the row to `layout` and hands back the add button (named by its text) for the page to
// connect.
QPushButton* add_page_header(QVBoxLayout* layout, QWidget* page, const QString& title,
                             const QString& add_text);

}  // namespace vendello::app
