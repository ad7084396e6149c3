/*
 * Draws the two columns of the supply table that plain text cannot show, the date over its time
 * and the coloured status badge, and hands the other cells to CellButtonsDelegate. The base class
 * is given the actions column and a callback that asks the model for a row's buttons. Texts and
 * the badge look are read through the index's roles.
 */
#include "app/warehouse/supply_table_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "app/ui/theme.h"
#include "app/warehouse/supply_table_model.h"

namespace vendello::app {

// The callback keeps the bare model pointer, so the model must live as long as the delegate can
// ask for buttons.
SupplyTableDelegate::SupplyTableDelegate(const SupplyTableModel* model, QObject* parent)
    : CellButtonsDelegate(
          SupplyTableModel::actions, [model](int row) { return model->row_buttons(row); }, parent) {
}

QSize SupplyTableDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QSize plain = CellButtonsDelegate::sizeHint(option, index);
    if (index.column() != SupplyTableModel::date) {
        return plain;
    }
    QFont font = option.font;
    font.setWeight(QFont::DemiBold);
    // Measured in the same DemiBold that paint() uses; measuring in the view's regular font could
    // leave the date cut off.
    const int text = QFontMetrics(font).horizontalAdvance(index.data().toString());
    return {std::max(plain.width(), text + 2 * kInset + 4), plain.height()};
}

void SupplyTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int column = index.column();
    if (column != SupplyTableModel::date && column != SupplyTableModel::status) {
        CellButtonsDelegate::paint(painter, option, index);
        return;
    }
    paint_background(painter, option, index);
    const QRect cell = option.rect.adjusted(8, 0, -8, 0);
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = option.font;
    if (column == SupplyTableModel::date) {
        // The date (supplyDate) over the time (supplyTime).
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(QColor(ink()));
        // In a 56 px row the date's box covers 8 to 28 and the time's starts at 29, so the two
        // lines meet around the middle without overlapping.
        const QRect top(cell.left(), cell.top() + 8, cell.width(), cell.height() / 2 - 8);
        painter->drawText(top, Qt::AlignLeft | Qt::AlignBottom, text);
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->setPen(QColor(muted()));
        const QRect bottom(cell.left(), cell.center().y() + 2, cell.width(), cell.height() / 2 - 8);
        painter->drawText(bottom, Qt::AlignLeft | Qt::AlignTop,
                          index.data(SupplyTableModel::kTimeRole).toString());
    } else {
        // The colour follows the badge role, not the shown caption, so rewording the caption
        // cannot change it.
        const bool pending = index.data(SupplyTableModel::kBadgeRole).toString() ==
                             QLatin1String("supplyBadgePending");
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        const int width = painter->fontMetrics().horizontalAdvance(text) + 24;
        // center() rounds down for an even height, hence the + 1: a 56 px row has its centre at
        // 27, and the badge starts at 14 with 14 px left on both sides.
        const QRect badge(cell.left(), cell.center().y() - 14 + 1, width, 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(pending ? QColor(0xFE, 0xF3, 0xC7) : QColor(0xE3, 0xF6, 0xEC));
        painter->drawRoundedRect(badge, 14, 14);
        painter->setPen(pending ? QColor(0xB4, 0x53, 0x09) : QColor(0x22, 0xA0, 0x6B));
        painter->drawText(badge, Qt::AlignCenter, text);
    }
    painter->restore();
}

}  // namespace vendello::app
