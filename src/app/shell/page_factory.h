#pragma once

#include <QString>

class QWidget;

namespace vendello::app {

// Builds the page of a key; nullptr for a key that has no page. Sections whose screens are not
// built yet show a PlaceholderPanel with their title.
QWidget* create_page(const QString& key, QWidget* parent);

}  // namespace vendello::app
