#pragma once

// A push button with the look of a stylesheet class, the pointing hand, and its text as its
// accessible name.

#include <QString>

class QPushButton;
class QWidget;

namespace vendello::app {

// `object_name` when the button is the one of its kind that tests and screens look up.
QPushButton* styled_button(const QString& text, const char* style_class, QWidget* parent,
                           const QString& object_name = QString());

}  // namespace vendello::app
