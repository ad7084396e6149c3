#pragma once

// Paints the warehouse table's tick boxes and "⋯" buttons instead of placing a widget in every
// row, and turns presses on them into ticks and action requests.

#include <QStyledItemDelegate>

namespace vendello::app {

class WarehouseTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kActionWidth = 32;
    static constexpr int kActionHeight = 28;

    explicit WarehouseTableDelegate(QObject* parent = nullptr);

    // Where the tick box and the "⋯" button sit in their cells.
    static QRect check_rect(const QRect& cell);
    static QRect action_rect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void check_toggled(int row);
    // The "⋯" button of `row` was pressed.
    void actions_requested(int row);
};

}  // namespace vendello::app
