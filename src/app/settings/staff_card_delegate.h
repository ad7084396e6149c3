#pragma once

// An employee's card on the staff tab, painted rather than built of widgets: the number and
// position, the name, five captioned lines and the fine, change and delete buttons. Presses on
// the buttons come back as clicked(row, key).

#include <QStyledItemDelegate>

#include <vector>

#include "app/warehouse/cell_buttons_delegate.h"

namespace vendello::app {

// "₽" (key "fine", "Штраф"), "✎" ("edit", "Изменить") and "×" ("delete",
// "Удалить").
std::vector<CellButton> staff_buttons(int size);

class StaffCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static constexpr int kMinWidth = 180;
    static constexpr int kHeight = 280;

    explicit StaffCardDelegate(QObject* parent = nullptr);

    // The size of one grid cell: a card and the gap to its right and below.
    void set_cell_size(const QSize& size) { m_cell = size; }
    static QRect card_rect(const QRect& cell);
    std::vector<QRect> button_rects(const QRect& cell) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void clicked(int row, const QString& key);

private:
    QSize m_cell{kMinWidth + kGap, kHeight + kGap};
    std::vector<CellButton> m_buttons;
};

}  // namespace vendello::app
