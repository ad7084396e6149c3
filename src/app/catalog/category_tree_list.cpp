#include "app/catalog/category_tree_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

namespace vendello::app {

namespace {

constexpr int kIndent = 8;
constexpr int kDepthStep = 14;
constexpr int kExpandSize = 20;
constexpr int kChevronSize = 14;
constexpr int kRightMargin = 10;
constexpr int kGap = 6;
const QColor kAccent(0x6E, 0x4B, 0xF8);
const QColor kChevronIdle(0x9C, 0xA3, 0xAF);

}  // namespace

QRect category_expand_rect(const QRect& row_rect, int depth) {
    return {row_rect.x() + kIndent + kDepthStep * depth,
            row_rect.y() + (row_rect.height() - kExpandSize) / 2, kExpandSize, kExpandSize};
}

void CategoryTreeModel::set_rows(std::vector<CategoryTreeRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const CategoryTreeRow* CategoryTreeModel::row_at(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(index.row())];
}

int CategoryTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CategoryTreeModel::data(const QModelIndex& index, int role) const {
    const CategoryTreeRow* row = row_at(index);
    if (!row) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row->name;
        case Qt::AccessibleDescriptionRole:
            if (!row->has_children) {
                return {};
            }
            return row->expanded ? QStringLiteral("Развёрнуто") : QStringLiteral("Свёрнуто");
        default:
            return {};
    }
}

void CategoryTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const CategoryTreeModel*>(index.model());
    const CategoryTreeRow* row = model ? model->row_at(index) : nullptr;
    if (!row) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool current = option.state & QStyle::State_HasFocus;
    if (row->selected || hovered || current) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), 5, 5);
        const QColor fill =
            row->selected ? QColor(is_dark() ? "#2A2440" : "#F1ECFF") : QColor(soft());
        painter->fillPath(shape, fill);
    }
    const QRect expand = category_expand_rect(rect, row->depth);
    if (row->has_children) {
        const QPixmap chevron =
            icon_chevron(kChevronSize, row->expanded, row->selected ? kAccent : kChevronIdle);
        painter->drawPixmap(expand.x() + (kExpandSize - kChevronSize) / 2,
                            expand.y() + (kExpandSize - kChevronSize) / 2, chevron);
    }
    const QRect text_rect(expand.right() + 1 + kGap, rect.y(),
                          rect.right() - kRightMargin - expand.right() - kGap, rect.height());
    QFont font = font_body(13, row->selected ? QFont::DemiBold : QFont::Normal);
    painter->setFont(font);
    painter->setPen(row->selected ? kAccent : QColor(ink()));
    const QString text =
        QFontMetrics(font).elidedText(row->name, Qt::ElideRight, text_rect.width());
    painter->drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
}

QSize CategoryTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kCategoryRowHeight};
}

CategoryTreeList::CategoryTreeList(QWidget* parent)
    : QListView(parent), m_model(new CategoryTreeModel(this)) {
    setModel(m_model);
    setItemDelegate(new CategoryTreeDelegate(this));
    // 1 px around each row: rows 2 px apart.
    setSpacing(1);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
}

void CategoryTreeList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const CategoryTreeRow* row = m_model->row_at(index);
    if (event->button() != Qt::LeftButton || !row) {
        QListView::mousePressEvent(event);
        return;
    }
    // Copied: the slots rebuild the model.
    const CategoryTreeRow pressed = *row;
    const bool on_expand =
        pressed.has_children && category_expand_rect(visualRect(index), pressed.depth)
                                    .contains(event->position().toPoint());
    if (on_expand) {
        emit expand_toggled(pressed.id);
    } else {
        emit row_picked(pressed);
    }
}

void CategoryTreeList::keyPressEvent(QKeyEvent* event) {
    const CategoryTreeRow* row = m_model->row_at(currentIndex());
    if (!row) {
        QListView::keyPressEvent(event);
        return;
    }
    const CategoryTreeRow current = *row;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit row_picked(current);
            return;
        case Qt::Key_Right:
        case Qt::Key_Left:
            if (current.has_children && current.expanded == (event->key() == Qt::Key_Left)) {
                emit expand_toggled(current.id);
            }
            return;
        default:
            QListView::keyPressEvent(event);
    }
}

}  // namespace vendello::app
