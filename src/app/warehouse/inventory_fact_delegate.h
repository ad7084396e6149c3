#pragma once

// The count's fact field: a number field without arrows, 0 to 1 000 000, whole numbers with
// step 1 on a line whose book and count are whole, else three decimals with step 0.1. It is
// drawn only on the cell being edited, so a count of any size keeps a single field alive.

#include <QStyledItemDelegate>

#include "app/ui/number_field.h"

namespace vendello::app {

class FactSpinBox : public NumberField {
    Q_OBJECT
public:
    explicit FactSpinBox(QWidget* parent = nullptr);

    // Whole numbers with step 1, or three decimals with step 0.1. A whole field still takes a
    // fraction typed into it (a weighed product counted as 2.5): it shows whole values whole.
    void set_whole(bool whole);
    bool whole() const { return m_whole; }

    QString textFromValue(double value) const override;

private:
    bool m_whole = true;
};

class InventoryFactDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Only a value the user changed goes back: opening and leaving a field changes nothing.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

}  // namespace vendello::app
