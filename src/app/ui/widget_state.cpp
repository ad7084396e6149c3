#include "app/ui/widget_state.h"

#include <QStyle>

namespace vendello::app {

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void set_state_property(QWidget* widget, const char* name, bool value) {
    widget->setProperty(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    repolish(widget);
}

}  // namespace vendello::app
