#include "app/warehouse/cell_buttons_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/ui/theme.h"

namespace vendello::app {

std::vector<CellButton> edit_delete_buttons() {
    return {{QStringLiteral("edit"), QStringLiteral("✎"), QStringLiteral("Изменить"),
             QStringLiteral("whActBtn")},
            {QStringLiteral("delete"), QStringLiteral("×"), QStringLiteral("Удалить"),
             QStringLiteral("whActDanger")}};
}

namespace {

struct ButtonLook {
    QColor fill;
    QColor hover;
    QColor edge;
    QColor text;
};

ButtonLook look_of(const QString& style) {
    const bool dark = is_dark();
    const QColor plain = dark ? QColor(0x1C, 0x20, 0x30) : QColor(Qt::white);
    const QColor hover = dark ? QColor(0x2A, 0x24, 0x40) : QColor(0xED, 0xE9, 0xFE);
    const QColor edge = QColor(border());
    if (style == QLatin1String("supplyAcceptBtn")) {
        const QColor accent = dark ? QColor(0x8B, 0x72, 0xFF) : QColor(0x6E, 0x4B, 0xF8);
        return {accent, accent.darker(110), accent, QColor(Qt::white)};
    }
    if (style == QLatin1String("whActDanger")) {
        return {plain, dark ? QColor(0x3A, 0x24, 0x28) : QColor(0xFE, 0xE2, 0xE2), edge,
                QColor(0xE5, 0x48, 0x4D)};
    }
    return {plain, hover, edge, QColor(ink())};
}

}  // namespace

void paint_cell_buttons(QPainter* painter, const QFont& font,
                        const std::vector<CellButton>& buttons, const std::vector<QRect>& rects,
                        const QPoint& mouse, bool hover) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont bold = font;
    bold.setBold(true);
    painter->setFont(bold);
    for (std::size_t i = 0; i < buttons.size() && i < rects.size(); ++i) {
        const ButtonLook look = look_of(buttons[i].style);
        const bool hovered = hover && rects[i].contains(mouse);
        painter->setPen(QPen(look.edge, 1));
        painter->setBrush(hovered ? look.hover : look.fill);
        painter->drawRoundedRect(QRectF(rects[i]).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->setPen(look.text);
        painter->drawText(rects[i], Qt::AlignCenter, buttons[i].text);
    }
    painter->restore();
}

CellButtonsDelegate::CellButtonsDelegate(int column, ButtonsOf buttons_of, QObject* parent)
    : QStyledItemDelegate(parent), m_column(column), m_buttons_of(std::move(buttons_of)) {}

std::vector<QRect> CellButtonsDelegate::button_rects(const QRect& cell, int row) const {
    std::vector<QRect> out;
    int left = cell.left() + kInset;
    for (const CellButton& button : m_buttons_of(row)) {
        out.emplace_back(left, cell.center().y() - button.height / 2 + 1, button.width,
                         button.height);
        left += button.width + kSpacing;
    }
    return out;
}

void CellButtonsDelegate::paint_background(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    const QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &plain, painter, plain.widget);
}

void CellButtonsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() != m_column) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paint_background(painter, option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QPoint mouse = view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    paint_cell_buttons(painter, option.font, m_buttons_of(index.row()),
                       button_rects(option.rect, index.row()), mouse,
                       option.state.testFlag(QStyle::State_MouseOver));
}

bool CellButtonsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (index.column() != m_column || event->type() != QEvent::MouseButtonRelease) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const std::vector<CellButton> buttons = m_buttons_of(index.row());
    const std::vector<QRect> rects = button_rects(option.rect, index.row());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (rects[i].contains(mouse->position().toPoint())) {
            emit clicked(index.row(), buttons[i].key);
            return true;
        }
    }
    return false;
}

bool CellButtonsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (index.column() == m_column && event->type() == QEvent::ToolTip) {
        const std::vector<CellButton> buttons = m_buttons_of(index.row());
        const std::vector<QRect> rects = button_rects(option.rect, index.row());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (rects[i].contains(event->pos()) && !buttons[i].tooltip.isEmpty()) {
                QToolTip::showText(event->globalPos(), buttons[i].tooltip, view, rects[i]);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace vendello::app
