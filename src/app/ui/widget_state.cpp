/*
 * Sets the dynamic properties that stylesheet rules select on and re-polishes, since Qt does not
 * re-evaluate such selectors by itself when a property changes.
 */
#include "app/ui/widget_state.h"

#include <QStyle>

namespace vendello::app {

void set_style_class(QWidget* widget, const char* style_class) {
    widget->setProperty(kStyleClassProperty, QString::fromLatin1(style_class));
    // A widget not yet polished picks the property up at its first polish.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        repolish(widget);
    }
}

QString style_class(const QWidget* widget) {
    return widget->property(kStyleClassProperty).toString();
}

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
