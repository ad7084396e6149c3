#include "app/warehouse/warehouse_dialog_fields.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

#include "app/ui/accessible_name.h"
#include "app/ui/number_field.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QDoubleSpinBox* make_price_field(QWidget* parent) {
    auto* field = new NumberField(parent);
    field->setRange(0, 10000000);
    field->setDecimals(2);
    field->setSuffix(QStringLiteral(" ₽"));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

QSpinBox* make_count_field(int min, int max, const QString& unit, QWidget* parent) {
    auto* field = new CountField(parent);
    field->setRange(min, max);
    field->setSuffix(QLatin1Char(' ') + unit);
    return field;
}

// `field` must already exist, since the caption is tied to it here.
QLabel* make_form_label(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "dialogFormLabel");
    name_by_label(field, label);
    return label;
}

}  // namespace vendello::app
