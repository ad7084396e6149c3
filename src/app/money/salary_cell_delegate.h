#pragma once

// Draws a salary cell's lines one under another, wrapped at the column's width, and asks for
// the height they take (at least the table's minimum row height).

#include <QStyledItemDelegate>

namespace vendello::app {

class SalaryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMinRowHeight = 110;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vendello::app
