#pragma once

// Buttons painted into one column of a table instead of a widget in every row. Presses on them
// come back as clicked(row, key); hovering one shows its tooltip.

#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace vendello::app {

struct CellButton {
    QString key;
    QString text;
    QString tooltip;
    // The look, by the style class a real button would carry: "whActBtn", "whActDanger",
    // "supplyAcceptBtn", "supplyActionBtn".
    QString style;
    int width = 28;
    int height = 28;
};

// "✎" (key "edit", "Изменить") and "×" (key "delete", "Удалить"): the row actions of the
// back office's list tables.
std::vector<CellButton> edit_delete_buttons();

// Paints `buttons` at `rects` in their looks; the one under `mouse` is hovered when `hover`.
void paint_cell_buttons(QPainter* painter, const QFont& font,
                        const std::vector<CellButton>& buttons, const std::vector<QRect>& rects,
                        const QPoint& mouse, bool hover);

class CellButtonsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kInset = 8;
    static constexpr int kSpacing = 6;

    using ButtonsOf = std::function<std::vector<CellButton>(int row)>;

    CellButtonsDelegate(int column, ButtonsOf buttons_of, QObject* parent = nullptr);

    int column() const { return m_column; }
    // Where each of the row's buttons sits in its cell, left to right.
    std::vector<QRect> button_rects(const QRect& cell, int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void clicked(int row, const QString& key);

protected:
    // The cell's own background (alternate rows) without its text.
    void paint_background(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;

private:
    int m_column;
    ButtonsOf m_buttons_of;
};

}  // namespace vendello::app
