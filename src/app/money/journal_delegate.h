#pragma once

#include <QStyledItemDelegate>

namespace vendello::app {

// Paints the journal's entries: a day's bar with its badge, date, weekday and count; an
// operation with its title, detail, kind, account and time, and the signed amount at the right.
class JournalDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vendello::app
