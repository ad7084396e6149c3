#include "app/warehouse/inventory_fact_delegate.h"

#include <QLineEdit>

#include <cmath>

#include "app/warehouse/inventory_model.h"

namespace vendello::app {

namespace {

constexpr double kMaximum = 1000000;
constexpr int kMinimumWidth = 88;
// Set once the user changes the value of an open field.
constexpr const char* kEditedProperty = "factEdited";

}  // namespace

FactSpinBox::FactSpinBox(QWidget* parent) : NumberField(parent) {
    setObjectName(QStringLiteral("invFactField"));
    setAccessibleName(QStringLiteral("Факт"));
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMinimumWidth(kMinimumWidth);
    setDecimals(3);
    setRange(0, kMaximum);
    set_whole(true);
}

void FactSpinBox::set_whole(bool whole) {
    m_whole = whole;
    setSingleStep(whole ? 1.0 : 0.1);
    // The shown text follows the mode at once.
    setValue(value());
    lineEdit()->setText(textFromValue(value()));
}

QString FactSpinBox::textFromValue(double value) const {
    if (m_whole && std::fabs(value - std::round(value)) < 0.0005) {
        return QString::number(static_cast<long long>(std::llround(value)));
    }
    return QDoubleSpinBox::textFromValue(value);
}

QWidget* InventoryFactDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex&) const {
    auto* field = new FactSpinBox(parent);
    field->setFrame(false);
    // Every change counts at once, so the difference and the totals follow the typing.
    connect(field, &QDoubleSpinBox::valueChanged, this, [this, field] {
        field->setProperty(kEditedProperty, true);
        emit const_cast<InventoryFactDelegate*>(this)->commitData(field);
    });
    return field;
}

void InventoryFactDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = static_cast<FactSpinBox*>(editor);
    if (field->property(kEditedProperty).toBool()) {
        // Its own change coming back from the model: the user's text stays as typed.
        return;
    }
    const QSignalBlocker block(field);
    field->set_whole(!index.data(InventoryModel::kFractionalRole).toBool());
    field->setValue(index.data(Qt::EditRole).toDouble());
    field->selectAll();
}

void InventoryFactDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const {
    auto* field = static_cast<FactSpinBox*>(editor);
    if (!field->property(kEditedProperty).toBool()) {
        return;
    }
    model->setData(index, field->value(), Qt::EditRole);
}

void InventoryFactDelegate::updateEditorGeometry(QWidget* editor,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

}  // namespace vendello::app
