#include "app/ui/elided_combo.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vendello::app {

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent) {
    // Asks room for a few characters only; the layout gives it the rest.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
}

QString ElidedComboBox::shown_text() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, text_room());
}

int ElidedComboBox::text_room() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect room =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn a pixel in from each side of the field.
    return room.width() - 2;
}

bool ElidedComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The entry chosen now, however the list was filled.
        setToolTip(currentText());
    }
    return QComboBox::event(event);
}

void ElidedComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shown_text();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace vendello::app
