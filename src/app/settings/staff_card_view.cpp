#include "app/settings/staff_card_view.h"

#include <QResizeEvent>

#include <algorithm>

#include "app/settings/staff_card_delegate.h"

namespace vendello::app {

StaffCardView::StaffCardView(QWidget* parent)
    : QListView(parent), m_delegate(new StaffCardDelegate(this)) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    setItemDelegate(m_delegate);
    fit();
}

void StaffCardView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &StaffCardView::fit);
    fit();
}

void StaffCardView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        fit();
    }
}

void StaffCardView::fit() {
    // The last column's gap falls outside the view, so the cards end at its right edge.
    const int cell_width = std::max(StaffCardDelegate::kMinWidth + StaffCardDelegate::kGap,
                                    (width() + StaffCardDelegate::kGap) / kColumns);
    const QSize cell(cell_width, StaffCardDelegate::kHeight + StaffCardDelegate::kGap);
    m_delegate->set_cell_size(cell);
    setGridSize(cell);
    const int count = model() ? model()->rowCount() : 0;
    // Narrower than four cards the view wraps into fewer columns and more rows.
    const int columns = std::max(1, (width() + StaffCardDelegate::kGap) / cell_width);
    const int rows = (count + columns - 1) / columns;
    setFixedHeight(std::max(0, rows * cell.height()));
}

}  // namespace vendello::app
