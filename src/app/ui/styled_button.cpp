/*
 * Creates a push button and applies its class, cursor and names in one call. The parent owns the
 * button; with a null parent the caller does.
 */
#include "app/ui/styled_button.h"

#include <QPushButton>

#include "app/ui/accessible_name.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QPushButton* styled_button(const QString& text, const char* style_class, QWidget* parent,
                           const QString& object_name) {
    auto* button = new QPushButton(text, parent);
    if (!object_name.isEmpty()) {
        button->setObjectName(object_name);
    }
    set_style_class(button, style_class);
    button->setCursor(Qt::PointingHandCursor);
    name_by_text(button);
    return button;
}

}  // namespace vendello::app
