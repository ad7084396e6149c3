#pragma once

#include <QWidget>

namespace vendello::app {

// Sets a dynamic property the stylesheet selects on ("true"/"false") and re-polishes the widget
// so the matching rule applies at once.
void set_state_property(QWidget* widget, const char* name, bool value);
// Re-polishes after a property change.
void repolish(QWidget* widget);

}  // namespace vendello::app
