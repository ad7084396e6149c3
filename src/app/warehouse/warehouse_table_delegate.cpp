#include "app/warehouse/warehouse_table_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"
#include "app/warehouse/warehouse_table_model.h"
#include "app/warehouse/wh_check_box.h"

namespace vendello::app {

WarehouseTableDelegate::WarehouseTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// QRect::center() rounds down, so the + 1 restores true centring in a cell of even size. In a cell
// 40 wide starting at 0 the centre is 19, the box starts at 19 - 10 + 1 = 10 and leaves 10 pixels
// on either side.
QRect WarehouseTableDelegate::check_rect(const QRect& cell) {
    const int size = WhCheckBox::kSize;
    return {cell.center().x() - size / 2 + 1, cell.center().y() - size / 2 + 1, size, size};
}

QRect WarehouseTableDelegate::action_rect(const QRect& cell) {
    return {cell.left() + 12, cell.center().y() - kActionHeight / 2 + 1, kActionWidth,
            kActionHeight};
}

void WarehouseTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    if (index.column() == WarehouseTableModel::check ||
        index.column() == WarehouseTableModel::actions) {
        // The cell's own background (alternate rows), without text or the stock check mark.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &plain, painter, plain.widget);
    }
    if (index.column() == WarehouseTableModel::check) {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        paint_check_box(*painter, check_rect(option.rect).topLeft(), checked, hovered);
        return;
    }
    if (index.column() == WarehouseTableModel::actions) {
        const QRect button = action_rect(option.rect);
        // Cell rectangles are in the view's viewport.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const QPoint mouse =
            view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The stylesheet's small action button (whActBtn), drawn here for every row at once.
        const bool under_mouse = hovered && button.contains(mouse);
        painter->setPen(QPen(themed("#E5E7EB", "#2C3140"), 1));
        painter->setBrush(under_mouse ? themed("#EDE9FE", "#2A2440")
                                      : themed("#FFFFFF", "#1C2030"));
        painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->setPen(under_mouse ? themed("#6E4BF8", "#8B72FF") : themed("#374151", "#C5CAD6"));
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->drawText(button, Qt::AlignCenter, QStringLiteral("⋯"));
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

bool WarehouseTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint at = mouse->position().toPoint();
    if (index.column() == WarehouseTableModel::check && option.rect.contains(at)) {
        // The whole cell takes the press, so a slightly missed box still ticks.
        emit check_toggled(index.row());
        // True tells the view that the release has been dealt with.
        return true;
    }
    // Unlike the tick cell, only the button's own rectangle reacts here.
    if (index.column() == WarehouseTableModel::actions && action_rect(option.rect).contains(at)) {
        emit actions_requested(index.row());
        return true;
    }
    return false;
}

}  // namespace vendello::app
