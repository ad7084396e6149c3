#pragma once

// Paints the supply table's date over time, the status badge and the row's buttons.

#include "app/warehouse/cell_buttons_delegate.h"

namespace vendello::app {

class SupplyTableModel;

class SupplyTableDelegate : public CellButtonsDelegate {
    Q_OBJECT
public:
    explicit SupplyTableDelegate(const SupplyTableModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The date is painted bold with an inset, wider than the plain text the view would measure.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vendello::app
