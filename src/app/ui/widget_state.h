#pragma once

#include <QWidget>

namespace vendello::app {

// The dynamic property that names a widget's look for the stylesheet, which selects on it
// (`QPushButton[styleClass="primaryBtn"]`). Object names stay free to say which widget it is.
inline constexpr const char* kStyleClassProperty = "styleClass";

// Gives a widget the look of a stylesheet class; re-polishes it if it was already styled.
void set_style_class(QWidget* widget, const char* style_class);
QString style_class(const QWidget* widget);

// Sets a dynamic property the stylesheet selects on ("true"/"false") and re-polishes the widget
// so the matching rule applies at once.
void set_state_property(QWidget* widget, const char* name, bool value);
// Re-polishes after a property change.
void repolish(QWidget* widget);

}  // namespace vendello::app
